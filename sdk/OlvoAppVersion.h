// The application's build record: the raw "version-code" text of the build-info resource, split
// into version and code. Without the resource: the application's own version and code "unknown".
#pragma once
#include <string>

namespace Olvo {

class OlvoAppVersion {
public:
    std::string raw;
    std::string version;
    std::string code = "unknown";

    // Reads the build-info text "Resources/build_info.txt" the build writes beside the packaged
    // settings; the setting "sdk.buildInfo", when given, stands in for it.
    static OlvoAppVersion Load();
    static OlvoAppVersion Parse(const std::string& text);
    std::string ToString() const { return version + "-" + code; }

    static inline const std::string ApplicationVersion = "1.0.0";
};

} // namespace Olvo
