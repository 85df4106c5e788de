/*
 * Turns a module, an id and a suffix into one storage path, letting the id in only after it passes
 * the character check.
 */
#include "delivery/PathUtil.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Debug.h"
#include "engine/platform/Platform.h"

const char* TaskModuleName(TaskModule m) {
    switch (m) {
    case TaskModule::LevelDB:
        return "LevelDB";
    case TaskModule::MainLevelBundle:
        return "MainLevelBundle";
    }
    // Reached only by a value outside the listed enumerators, so the name is never null.
    return "Unknown";
}

const char* SuffixExtension(Suffix s) {
    switch (s) {
    case Suffix::None:
        return "none";
    case Suffix::Json:
        return "json";
    case Suffix::Bundle:
        return "bundle";
    case Suffix::Png:
        return "png";
    case Suffix::Jpg:
        return "jpg";
    }
    return "none";
}

bool PathUtil::IsSafeId(const std::string& id) {
    // The lambda takes unsigned char because std::isalnum is undefined for negative values. Dots
    // and slashes fail the test, so "../x" is refused.
    return !id.empty() && id.size() <= 128 && std::all_of(id.begin(), id.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '-';
    });
}

std::string PathUtil::GetDownloadPath(TaskModule module, const std::string& id, Suffix suffix) {
    if (!IsSafeId(id)) {
        engine::Debug::LogError("PathUtil.GetDownloadPath: refused id '" + id + "'");
        return "";
    }
    // LevelDB, "lv_01" and Json give "<persistent data>/Download/LevelDB/lv_01.json"; Suffix::None
    // still adds ".none".
    return engine::Platform::PersistentDataPath() + "/Download/" + TaskModuleName(module) + "/" + id + "." +
           SuffixExtension(suffix);
}
