/*
 * Builds the SDK's settings object from the engine's application configuration and lets later code
 * overwrite parts of it in memory. Read fills a fresh object, Cached keeps the single shared one,
 * and Instance and Mutable hand out that same object, one const and one writable. The update
 * methods change only this object and store nothing, so Reload, which assigns a new Read over it,
 * drops what they wrote.
 */
#include "sdk/OlvoSettings.h"

#include "engine/core/AppConfig.h"

namespace Olvo {

namespace {
std::string S(const char* key, const char* def) {
    return engine::AppConfig::GetString(key, def);
}

// Fields not assigned here keep the defaults of their declaration: the three enable switches stay
// true, and the iOS advertisement ids and the event list start empty.
OlvoSettings Read() {
    OlvoSettings s;
    s.CompanyName = S("sdk.companyName", "Vantorelle Studio");
    s.ProductName = S("sdk.productName", "Vantorelle");
    s.GameIdentifier = S("sdk.gameIdentifier", "com.vantorelle.hiddenobjects");
    s.SupportEmail = S("sdk.supportEmail", "support@vantorelle.example");
    s.PriacyUrl = S("sdk.privacyUrl", "https://vantorelle.example/privacy");
    s.TermsUrl = S("sdk.termsUrl", "https://vantorelle.example/terms");
    s.AndroidStoreUrl = S("sdk.androidStoreUrl",
                          "https://play.google.com/store/apps/details?id=com.vantorelle.hiddenobjects");
    s.IOSStoreUrl = S("sdk.iosStoreUrl", "");
    s.QZTSetting.appID = S("sdk.appId", "");
    s.QZTSetting.tokenValidTime = engine::AppConfig::GetInt("sdk.tokenValidTime", 604800);
    s.QZTSetting.bundleId = S("sdk.bundleId", "com.vantorelle.hiddenobjects");
    s.QZTSetting.fbAppId = S("sdk.fbAppId", "");
    s.QZTSetting.fbClientToken = S("sdk.fbClientToken", "");
    s.QZTSetting.cdnHost = S("sdk.cdnHost", "");
    s.QZTSetting.usingUUID = engine::AppConfig::GetBool("sdk.usingUUID", false);
    s.AnalyticsSetting.levelEndSuccessNum = engine::AppConfig::GetInt("sdk.levelEndSuccessNum", 50);
    s.ADSetting.SDK_KEY = S("sdk.adSdkKey", "");
    s.ADSetting.Android_Banner_ID = S("sdk.androidBannerId", "");
    s.ADSetting.Android_Interstitial_ID = S("sdk.androidInterstitialId", "");
    s.ADSetting.Android_Rewarded_ID = S("sdk.androidRewardedId", "");
    s.AdjustSetting.androidAppToken = S("sdk.adjustAndroidToken", "");
    s.AdjustSetting.iOSAppToken = S("sdk.adjustIosToken", "");
    return s;
}
// Read runs at the first call, so a configuration value changed after that shows only after
// Reload.
OlvoSettings& Cached() {
    static OlvoSettings s = Read();
    return s;
}
void Replace(std::string& field, const std::string& value) {
    if (!value.empty()) field = value;
}
} // namespace

const OlvoSettings& OlvoSettings::Instance() {
    return Cached();
}
OlvoSettings& OlvoSettings::Mutable() {
    return Cached();
}
void OlvoSettings::Reload() {
    // Assigns into the existing object, so references from Instance and Mutable stay valid and see
    // the new values.
    Cached() = Read();
}

void OlvoSettings::UpdateAdjustTokens(const std::string& androidToken, const std::string& iosToken) {
    Replace(AdjustSetting.androidAppToken, androidToken);
    Replace(AdjustSetting.iOSAppToken, iosToken);
}

void OlvoSettings::UpdateAdjustEvents(const std::vector<std::string>& events) {
    if (events.empty()) return;
    std::vector<AdjustEvent> list;
    for (const std::string& e : events) {
        std::vector<std::string> parts;
        size_t start = 0;
        for (;;) {
            // Empty parts are kept: "win,abc," gives "win", "abc" and "" and is accepted, while
            // "win,abc" gives two parts and is skipped. Parts after the third are ignored and
            // spaces are not trimmed.
            size_t at = e.find(',', start);
            parts.push_back(e.substr(start, at == std::string::npos ? std::string::npos : at - start));
            if (at == std::string::npos) break;
            start = at + 1;
        }
        if (parts.size() < 3) continue;
        list.push_back({parts[0], parts[1], parts[2]});
    }
    // The new list replaces the old one whole, so an earlier event that is not named again is
    // gone.
    AnalyticsSetting.adjustEventList = std::move(list);
}

void OlvoSettings::UpdateAppSettings(const std::string& bundleId, const std::string& fbAppId,
                                     const std::string& supportEmail, const std::string& privacyUrl,
                                     const std::string& termsUrl, const std::string& androidStoreUrl,
                                     const std::string& iosStoreUrl, bool usingUUID,
                                     const std::string& cdnHost) {
    Replace(QZTSetting.bundleId, bundleId);
    Replace(QZTSetting.fbAppId, fbAppId);
    Replace(SupportEmail, supportEmail);
    Replace(PriacyUrl, privacyUrl);
    Replace(TermsUrl, termsUrl);
    Replace(AndroidStoreUrl, androidStoreUrl);
    Replace(IOSStoreUrl, iosStoreUrl);
    // A bool has no empty state that could mean "not given", so a caller that wants to keep the
    // flag must pass its current value.
    QZTSetting.usingUUID = usingUUID;
    Replace(QZTSetting.cdnHost, cdnHost);
}

} // namespace Olvo
