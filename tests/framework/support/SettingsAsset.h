// The settings asset the start-up and settings tests write into a packaged-files folder: one package
// element with the given play mode, the default package "DefaultPackage", and test hosts.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace vt_test {

inline nlohmann::json SettingsAsset(int playMode, const std::string& packageName = "DefaultPackage") {
    return {{"buildPipeline", "BuiltinBuildPipeline"},
            {"builtinPackageList",
             {{{"packageName", packageName},
               {"playMode", playMode},
               {"generation", "1"},
               {"yooVersion", "1.0.0"}}}},
            {"defaultPackageName", "DefaultPackage"},
            {"hostUrl", "https://api.test"},
            {"cdnUrl", "https://cdn.test"},
            {"cdnUrlFallback", "https://fallback.test"}};
}

} // namespace vt_test
