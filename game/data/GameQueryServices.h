// The game's own query of the files shipped inside the application and its own name of their folder.
// The query answers from the same packaged index as the package services' (StreamingAssetsHelper),
// whose CRC comparison follows BuildinQueryServices::CompareFileCRC; its own switch is kept beside it.
// The packages ask BuildinQueryServices; nothing in the game reads these yet.
#pragma once
#include <string>

#include "delivery/StreamingAssetsHelper.h"
#include "engine/packages/IBuildinQueryServices.h"

class GameQueryServices : public engine::IBuildinQueryServices {
public:
    static inline bool CompareFileCRC = true;
    bool Query(const std::string& packageName, const std::string& fileName,
               const std::string& fileCRC) const override {
        return StreamingAssetsHelper::FileExists(packageName, fileName, fileCRC);
    }
};

namespace game {
// The folder of the shipped bundles inside the packaged files, as the game names it.
struct StreamingAssetsDefine {
    static constexpr const char* RootFolderName = ::StreamingAssetsDefine::RootFolderName;
};
} // namespace game
