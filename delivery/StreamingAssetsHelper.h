// The index of bundle files shipped inside the application, read once from the packaged
// "BuildinFileManifest.json" (written by the content pipeline). A host-mode package asks it whether
// a file ships with the application, by package, name and CRC text; a missing index answers false.
#pragma once
#include <map>
#include <string>

#include "engine/packages/IBuildinQueryServices.h"

struct BuildinFileManifestElement {
    std::string PackageName;
    std::string FileName;
    std::string FileCRC32;
};

class StreamingAssetsHelper {
public:
    static void Init();
    static bool FileExists(const std::string& packageName, const std::string& fileName,
                           const std::string& fileCRC32);
    static void Reset(); // tests and a new data folder

private:
    static bool _isInit;
    static std::map<std::string, std::map<std::string, BuildinFileManifestElement>> _packages;
};

class BuildinQueryServices : public engine::IBuildinQueryServices {
public:
    static bool CompareFileCRC;
    bool Query(const std::string& packageName, const std::string& fileName,
               const std::string& fileCRC) const override {
        return StreamingAssetsHelper::FileExists(packageName, fileName, fileCRC);
    }
};

struct StreamingAssetsDefine {
    static constexpr const char* RootFolderName = "yoo";
};
