/*
 * Supplies the builder entry point and turns the start options into a framed block of text, one
 * line per option, which Init writes to the log.
 */
#include "sdk/OlvoSDKInitConfig.h"

namespace Olvo {

namespace {
const char* B(bool v) {
    return v ? "True" : "False";
}
} // namespace

OlvoSDKInitConfigBuilder OlvoSDKInitConfig::Builder() {
    return {};
}

// EnableDebugLogEvent and the deeplink callback have no line here; a new option appears only when
// one is added.
std::string OlvoSDKInitConfig::ToString() const {
    const std::string edge = "------- Custom InitConfig -------";
    std::string s = edge + "\n";
    s += std::string("\t  UseCustomConsent: ") + B(UseCustomConsent) + "\n";
    s += std::string("\t  AutoLoadWhenAdsReady: ") + B(AutoLoadWhenAdsReady) + "\n";
    s += std::string("\t  AutoNotificationPermission: ") + B(AutoNotificationPermission) + "\n";
    s += std::string("\t  AutoRecordFinishedLevels: ") + B(AutoRecordFinishedLevels) + "\n";
    s += "\t  CustomServiceKey: " + CustomServiceKey + "\n";
    s += "\t  BannerBackgroundColor: " + BannerBackgroundColor + "\n";
    s += std::string("\t  DebugMode: ") + B(DebugMode) + "\n";
    // Only the number of entries is printed: three default values give "Count: 3".
    s += "\t  DefaultRemote: Count: " + std::to_string(_defaultRemoteData.size()) + "\n";
    s += edge;
    return s;
}

} // namespace Olvo
