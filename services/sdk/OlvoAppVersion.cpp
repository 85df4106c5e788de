/*
 * Splits build text on its first two dashes, falling back to ApplicationVersion when the text is
 * empty.
 */
#include "services/sdk/OlvoAppVersion.h"

#include "engine/core/AppConfig.h"

namespace Olvo {

OlvoAppVersion OlvoAppVersion::Load() {
    return Parse(engine::AppConfig::GetString("sdk.buildInfo", ""));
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
        // "1.2.0-45-abc" gives version "1.2.0" and code "45"; without a dash, code stays unset.
        v.code = text.substr(dash + 1, next == std::string::npos ? std::string::npos : next - dash - 1);
    }
    return v;
}

} // namespace Olvo
