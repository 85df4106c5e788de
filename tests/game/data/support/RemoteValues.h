// Test helper: makes the remote-configuration stand-in serve the given key values, as if they had
// been fetched and activated, and clears the game's registry so the next GetConfig re-reads them.
#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/cloud/RemoteConfigService.h"
#include "game/data/RemoteConfig.h"

namespace testsupport {

inline std::filesystem::path TempDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() /
               ("vt_" + name + "_" + std::to_string(::getpid()) + "_" + std::to_string(std::rand()));
    std::filesystem::create_directories(dir);
    return dir;
}

// Serves `values` (an object of key to JSON value or string) as the active remote values.
inline void SetRemoteValues(const nlohmann::json& values) {
    static const auto dir = TempDir("remote");
    auto file = dir / "remote.json";
    std::ofstream(file) << values.dump();
    auto& s = engine::RemoteConfigService::Instance();
    s.SetSource(file.string());
    bool ok = false;
    s.Fetch(0, [&](bool r) { ok = r; });
    if (ok) s.Activate();
}

inline void ResetRemote() {
    engine::RemoteConfigService::Instance().Reset();
    engine::RemoteConfigService::Instance().SetCacheFile(""); // no cache outside the test's own folder
    RemoteConfig::Reset();
}

} // namespace testsupport
