// The SDK settings asset: identity, pages, store addresses, the maker's service ids, analytics and
// advertisement settings. Shipped values come from the settings "sdk.*" (keys, ids and tokens are
// settings, never compiled in); the services configuration overwrites them in memory at start.
#pragma once
#include <string>
#include <vector>

namespace Olvo {

struct AdjustEvent {
    std::string EventName, AndroidToken, IOSToken;
};

class OlvoSettings {
public:
    std::string CompanyName;
    std::string ProductName;
    std::string GameIdentifier;
    std::string SupportEmail;
    std::string PriacyUrl;
    std::string TermsUrl;
    std::string AndroidStoreUrl;
    std::string IOSStoreUrl;
    struct {
        std::string appID;
        int tokenValidTime = 604800;
        std::string bundleId, fbAppId, fbClientToken, cdnHost;
        bool usingUUID = false;
    } QZTSetting;
    struct {
        int levelEndSuccessNum = 50;
        bool enableFirebase = true, enableAdjust = true, enableFacebook = true;
        std::vector<AdjustEvent> adjustEventList;
    } AnalyticsSetting;
    struct {
        std::string SDK_KEY, Android_Banner_ID, Android_Interstitial_ID, Android_Rewarded_ID, IOS_Banner_ID,
            IOS_Interstitial_ID, IOS_Rewarded_ID;
    } ADSetting;
    struct {
        std::string androidAppToken, iOSAppToken;
    } AdjustSetting;

    static const OlvoSettings& Instance();
    // The same asset, for the services configuration's in-memory updates.
    static OlvoSettings& Mutable();
    // Reads the values again (tests change the settings).
    static void Reload();

    // Each token replaces its field only when not empty.
    void UpdateAdjustTokens(const std::string& androidToken, const std::string& iosToken);
    // "name,androidToken,iosToken" entries; a missing or empty list changes nothing, entries of fewer
    // than three parts are skipped.
    void UpdateAdjustEvents(const std::vector<std::string>& events);
    // Each text replaces its field only when not empty; `usingUUID` is always written.
    void UpdateAppSettings(const std::string& bundleId, const std::string& fbAppId,
                           const std::string& supportEmail, const std::string& privacyUrl,
                           const std::string& termsUrl, const std::string& androidStoreUrl,
                           const std::string& iosStoreUrl, bool usingUUID, const std::string& cdnHost);
};

} // namespace Olvo
