#include "sdk/OlvoDebugger.h"

#include <memory>

#include "engine/cloud/CloudCommon.h"
#include "engine/input/Screen.h"
#include "sdk/ADService.h"
#include "sdk/OlvoAppVersion.h"
#include "sdk/OlvoSDK.h"
#include "sdk/OlvoSettings.h"

namespace Olvo {

namespace {
std::unique_ptr<OlvoDebugger>& Slot() {
    static std::unique_ptr<OlvoDebugger> d;
    return d;
}
std::string OrNull(const std::string& s) {
    return s.empty() ? "NULL" : s;
}
// A token shown without revealing it: its length only.
std::string MaskedToken(const std::string& token) {
    return token.empty() ? "NULL" : "****** (" + std::to_string(token.size()) + " characters)";
}
void ClosedHandler() {
    OlvoDebugger::OnClosed.Unsubscribe(&ClosedHandler);
    OlvoSDKCallbacks::SDK::InvokeOnDebuggerDisplayed(false);
}
} // namespace

OlvoDebugger& OlvoDebugger::Instance() {
    auto& d = Slot();
    if (!d) {
        d = std::make_unique<OlvoDebugger>();
        if (UseBaseOptions) d->AddBaseOptions();
    }
    return *d;
}

void OlvoDebugger::ResetForTests() {
    if (auto& d = Slot()) d->_page.Discard();
    Slot().reset();
    UseBaseOptions = true;
    OnClosed.Clear();
}

OptionLayout& OlvoDebugger::AddOption(const std::string& uri, const std::string& content,
                                      std::function<void()> clickHandler) {
    std::string tab = "Tab", name = "Opt";
    size_t slash = uri.find('/');
    if (slash != std::string::npos) {
        tab = uri.substr(0, slash);
        name = uri.substr(slash + 1);
    }
    Tab* t = nullptr;
    for (auto& existing : _tabs)
        if (existing.name == tab) t = &existing;
    if (!t) {
        _tabs.push_back({tab, {}});
        t = &_tabs.back();
        t->options.reserve(10);
    }
    t->options.push_back({tab, name, content, std::move(clickHandler), false});
    return t->options.back();
}

const OptionLayout* OlvoDebugger::Find(const std::string& uri) const {
    size_t slash = uri.find('/');
    std::string tab = slash == std::string::npos ? "Tab" : uri.substr(0, slash);
    std::string name = slash == std::string::npos ? "Opt" : uri.substr(slash + 1);
    for (const auto& t : _tabs)
        if (t.name == tab)
            for (const auto& o : t.options)
                if (o.name == name) return &o;
    return nullptr;
}

void OlvoDebugger::AddBaseOptions() {
    const OlvoSettings& s = OlvoSettings::Instance();
    const OlvoAppVersion& v = OlvoSDK::AppVersionRecord();
    AddOption("Info/Olvo SDK", OlvoSDK::Version);
    AddOption("Info/Engine", "Vantorelle engine");
    AddOption("Info/Name", s.ProductName);
    AddOption("Info/Bundle Id", s.GameIdentifier);
    AddOption("Info/Version", v.version + "  (" + v.code + ")");
    AddOption("Info/Uid", OrNull(OlvoSDK::UID())).copyButton = true;
    AddOption("Info/Device ID", OrNull(OlvoSDK::DeviceId())).copyButton = true;
    AddOption("Info/Push Token", OrNull(OlvoSDK::PushToken())).copyButton = true;
    AddOption("Info/Auth Token", MaskedToken(OlvoSDK::AuthToken()));
    AddOption("Info/Firebase Id", OrNull(OlvoSDK::FirebaseId())).copyButton = true;
    AddOption("Info/Adjust Id", OrNull(OlvoSDK::AdjustId())).copyButton = true;
    AddOption("Info/IDFA", OrNull(OlvoSDK::IDFA())).copyButton = true;
    AddOption("Info/GSADID", OrNull(OlvoSDK::GSADID())).copyButton = true;
    AddOption("Info/Debug Mode", OlvoSDK::IsDebugMode() ? "true" : "false");
    AddOption("Info/Screen size",
              std::to_string(engine::Screen::width()) + " x " + std::to_string(engine::Screen::height()));
    // The mediation's own page once the service has started; before that only the log says why not.
    AddOption("Ads/Show Ads Debug Panel", "", [] { OlvoSDK::ShowMaxDebugPanel(); });
    AddOption("Ads/Banner Id", s.ADSetting.Android_Banner_ID);
    AddOption("Ads/Interstitial Id", s.ADSetting.Android_Interstitial_ID);
    AddOption("Ads/Rewarded Id", s.ADSetting.Android_Rewarded_ID);
}

std::vector<OptionLayout> OlvoDebugger::AdStatusRows() {
    ADService& ads = ADService::Instance();
    engine::IAdMediation& m = ads.Mediation();
    auto row = [](const std::string& name, const std::string& content) {
        return OptionLayout{"Ads", name, content, nullptr, false};
    };
    std::vector<OptionLayout> rows;
    rows.push_back(row("Service", !OlvoSDK::IsAdsReady() ? "not started"
                                  : ads.IsInitialized()  ? "started"
                                                         : "starting"));
    rows.push_back(row("Consent", m.PersonalizedAds() ? "personalised ads" : "non-personalised ads"));
    struct Unit {
        const char* name;
        engine::AdFormat format;
        std::string id;
    };
    const Unit units[] = {{"Banner", engine::AdFormat::Banner, ads.GetBannerID()},
                          {"Interstitial", engine::AdFormat::Interstitial, ads.GetInterstitialID()},
                          {"Rewarded", engine::AdFormat::Rewarded, ads.GetRewardedID()}};
    for (const Unit& u : units) {
        std::string state = u.id.empty() ? "no unit id" : engine::cloud::MaskId(u.id);
        if (!u.id.empty() && ads.IsInitialized()) {
            state += m.IsReady(u.format, u.id) ? "  ready" : "  not loaded";
            if (u.format == engine::AdFormat::Banner) state += ads.IsBannerVisible() ? ", shown" : ", hidden";
            if (u.format == engine::AdFormat::Interstitial && ads.InterstitialRetries() > 0)
                state += ", retry " + std::to_string(ads.InterstitialRetries());
            if (u.format == engine::AdFormat::Rewarded && ads.RewardedRetries() > 0)
                state += ", retry " + std::to_string(ads.RewardedRetries());
        }
        rows.push_back(row(u.name, state));
    }
    rows.push_back(row("Full screen", ads.IsShowingFullScreen() ? "showing" : "none"));
    const std::string& placement = OlvoSDK::LastRewardPlacement();
    rows.push_back(row("Last video", placement.empty() ? "none" : placement));
    rows.push_back({"Ads", "Mediation page", "", [] { OlvoSDK::ShowMaxDebugPanel(); }, false});
    return rows;
}

void OlvoDebugger::Show(bool adStatus) {
    _shown = true;
    _adStatus = adStatus;
    OnClosed.Unsubscribe(&ClosedHandler);
    OnClosed.Subscribe(&ClosedHandler);
    auto toRows = [](const std::vector<OptionLayout>& options) {
        std::vector<engine::ServicePage::Row> rows;
        for (const auto& o : options)
            rows.push_back({o.name, o.content, o.copyButton, o.onClick});
        return rows;
    };
    std::vector<engine::ServicePage::Tab> tabs;
    if (adStatus) {
        tabs.push_back({"", toRows(AdStatusRows())});
    } else {
        for (const auto& t : _tabs)
            tabs.push_back({t.name, toRows(t.options)});
    }
    _page.Show(adStatus ? "Advertisement status" : "Olvo SDK " + OlvoSDK::Version + " debugger",
               std::move(tabs), 0, [this] { Closed(); });
    OlvoSDKCallbacks::SDK::InvokeOnDebuggerDisplayed(true);
}

void OlvoDebugger::Close() {
    if (!_shown) return;
    if (_page.IsShown())
        _page.Close(); // which reports the close
    else
        Closed();
}

void OlvoDebugger::Closed() {
    if (!_shown) return;
    _shown = false;
    _adStatus = false;
    OnClosed.Invoke();
}

} // namespace Olvo
