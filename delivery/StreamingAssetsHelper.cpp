/*
 * Fills a map from package name to file name to element on the first FileExists call and answers
 * from memory afterwards. The map and _isInit are static and unlocked, so calls must not overlap
 * across threads.
 */
#include "delivery/StreamingAssetsHelper.h"

#include <nlohmann/json.hpp>

#include "delivery/FileUtil.h"
#include "engine/core/Debug.h"
#include "engine/platform/Platform.h"

bool StreamingAssetsHelper::_isInit = false;
std::map<std::string, std::map<std::string, BuildinFileManifestElement>> StreamingAssetsHelper::_packages;
bool BuildinQueryServices::CompareFileCRC = true;

void StreamingAssetsHelper::Init() {
    // Set before the read, so a missing or broken manifest is not read again on every query;
    // FileExists retries only after Reset.
    _isInit = true;
    auto bytes = FileUtil::ReadFile(engine::Platform::StreamingAssetsPath() + "/BuildinFileManifest.json");
    if (!bytes) return;
    auto j = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    // A failed parse gives a non-object, and [] adds a missing list as null, so both end here
    // without an exception.
    if (!j.is_object() || !j["BuildinFiles"].is_array()) {
        engine::Debug::LogError("BuildinFileManifest is not readable; no file counts as packaged");
        return;
    }
    for (auto& e : j["BuildinFiles"]) {
        if (!e.is_object()) continue;
        BuildinFileManifestElement el{e.value("PackageName", ""), e.value("FileName", ""),
                                      e.value("FileCRC32", "")};
        // A repeated package and file name keeps the later element.
        _packages[el.PackageName][el.FileName] = el;
    }
}

bool StreamingAssetsHelper::FileExists(const std::string& packageName, const std::string& fileName,
                                       const std::string& fileCRC32) {
    if (!_isInit) Init();
    auto p = _packages.find(packageName);
    if (p == _packages.end()) return false;
    auto f = p->second.find(fileName);
    if (f == p->second.end()) return false;
    // The CRC is compared as text, so "0a1b" and "0A1B" do not match.
    return !BuildinQueryServices::CompareFileCRC || f->second.FileCRC32 == fileCRC32;
}

void StreamingAssetsHelper::Reset() {
    _isInit = false;
    _packages.clear();
}
