#include "sdk/OlvoAppVersion.h"

#include <fstream>
#include <sstream>

#include "engine/core/AppConfig.h"
#include "engine/platform/Platform.h"

namespace Olvo {

OlvoAppVersion OlvoAppVersion::Load() {
    if (engine::AppConfig::Has("sdk.buildInfo"))
        return Parse(engine::AppConfig::GetString("sdk.buildInfo", ""));
    std::ifstream in(engine::Platform::StreamingAssetsPath() + "/Resources/build_info.txt", std::ios::binary);
    if (!in) return Parse("");
    std::ostringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    // One line; an editor's trailing newline is not part of the code.
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' '))
        s.pop_back();
    return Parse(s);
}

OlvoAppVersion OlvoAppVersion::Parse(const std::string& text) {
    OlvoAppVersion v;
    v.version = ApplicationVersion;
    if (text.empty()) return v;
    v.raw = text;
    size_t dash = text.find('-');
    v.version = text.substr(0, dash);
    if (dash != std::string::npos) {
        size_t next = text.find('-', dash + 1);
        v.code = text.substr(dash + 1, next == std::string::npos ? std::string::npos : next - dash - 1);
    }
    return v;
}

} // namespace Olvo
