// The advertisement-mediation stand-in: a simulated network on the engine's clock and the run's seed.
// Loads take "ads.loadSeconds" and fill with the chance "ads.fillRate"; FailNextLoad and
// FailNextDisplay make the next attempt of a format fail. A shown banner is a strip along the bottom
// of the screen, above the safe area's bottom inset, that takes a new creative every
// "ads.bannerRefreshSeconds" while it refreshes;
// it is drawn by the interface camera ("ads.bannerCamera") in its sorting layer ("ads.bannerSortingLayer",
// "BaseLayer"), so popups open over it; interstitial and rewarded advertisements are full-screen panels drawn
// with the UI (templates named by "ads.panelTemplate" and "ads.bannerTemplate") with a countdown
// ("ads.interstitialSeconds", "ads.rewardedSeconds") and a close button. A rewarded panel may be closed at
// any time and rewards only a countdown run to its end; an interstitial offers its close button once the
// countdown is over. While a panel covers the game the application loses focus and pauses, and resumes when
// it closes, as a real full-screen advertisement causes. "ads.viewer" plays the viewer in unattended runs:
// "player" (default: someone taps), "watch" (closes once the countdown is over) or "close" (closes
// as soon as the close button shows). ShowDebugger draws the network's own page (ServicePage) of its units.
// Every event is appended to "Ads/ad_events.jsonl" in the data folder with unit ids masked; load requests
// carry the targeting keywords when there are any.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>

#include "engine/cloud/IAdMediation.h"
#include "engine/cloud/ServicePage.h"
#include "engine/core/EngineHooks.h"
#include "engine/core/GameObject.h"

#include <nlohmann/json.hpp>

namespace engine {

class GameObject;
class Text;

class LocalAdMediation : public IAdMediation {
public:
    static LocalAdMediation& Instance();
    static inline const std::string EventsFile = "Ads/ad_events.jsonl";
    static inline const std::string DefaultPanelTemplate =
        "Assets/VantorelleGame/Bundles/Prefab/Services/AdFullScreenPanel.prefab";
    static inline const std::string DefaultBannerTemplate =
        "Assets/VantorelleGame/Bundles/Prefab/Services/AdBanner.prefab";

    // Defaults of the tuning settings.
    static constexpr double DefaultInitSeconds = 0.5;
    static constexpr double DefaultLoadSeconds = 1.0;
    static constexpr double DefaultInterstitialSeconds = 5.0;
    static constexpr double DefaultRewardedSeconds = 5.0;
    static constexpr double DefaultBannerRefreshSeconds = 30.0;

    void Initialize(const std::string& sdkKey, AdMediationListener listener) override;
    bool IsInitialized() const override { return _initialized; }
    void SetPersonalizedAds(bool personalized) override;
    bool PersonalizedAds() const override { return _personalized; }
    void Load(AdFormat format, const std::string& unitId) override;
    bool IsReady(AdFormat format, const std::string& unitId) const override;
    void Show(AdFormat format, const std::string& unitId, const std::string& placement) override;
    void ShowBanner(const std::string& unitId, const std::string& placement) override;
    void HideBanner(const std::string& unitId) override;
    bool IsBannerVisible(const std::string& unitId) const override;
    void SetBannerAutoRefresh(const std::string& unitId, bool enabled) override;
    void SetBannerBackgroundColor(const Color& color) override;
    void SetTargetingKeywords(const std::vector<std::string>& keywords) override { _keywords = keywords; }
    const std::vector<std::string>& TargetingKeywords() const { return _keywords; }
    // The mediation's own page: whether it started, consent, and each unit's state.
    void ShowDebugger() override;
    ServicePage& DebuggerPage() { return _debugger; }

    void FailNextLoad(AdFormat format) { _failNextLoad[Index(format)] = true; }
    void FailNextDisplay(AdFormat format) { _failNextDisplay[Index(format)] = true; }

    // The full-screen panel on screen, if any, and what it shows.
    bool IsShowingFullScreen() const { return _show.active; }
    GameObject* FullScreenPanel() const;
    double SecondsLeft() const { return _show.active ? std::max(0.0, _show.duration - _show.elapsed) : 0.0; }
    bool CanClose() const;
    // The panel's close and call-to-action buttons (a tap on them calls these; so may tests).
    void PressClose();
    void PressCallToAction();
    GameObject* BannerStrip() const;

    // Forgets units, panels, timers and test switches; the next Initialize starts afresh.
    void Reset();

private:
    LocalAdMediation() = default;
    struct Unit {
        AdFormat format = AdFormat::Banner;
        bool loading = false;
        bool ready = false;
        int creative = 0;
        bool timer = false; // a load or refresh is scheduled
        int epoch = 0;      // bumped to drop what is scheduled
        bool visible = false;
        bool autoRefresh = true;
        std::string placement;
    };
    struct Showing {
        bool active = false;
        AdFormat format = AdFormat::Interstitial;
        std::string unitId, placement;
        double elapsed = 0, duration = 0;
        bool rewarded = false, closing = false;
        int creative = 0;
        Ref<GameObject> panel;
        Ref<Text> countdown;
        Ref<GameObject> closeButton;
    };
    static int Index(AdFormat f) { return static_cast<int>(f); }
    void InstallHooks();
    void Tick();
    void Record(const std::string& event, AdFormat format, const std::string& unitId,
                nlohmann::json extra = nlohmann::json::object());
    void FinishLoad(const std::string& unitId);
    void StartDisplay(const std::string& unitId);
    void RefreshCountdown();
    void ClosePanel();
    void DrawBanner(const std::string& unitId);
    void PlaceBanner(GameObject* banner);
    static void KeepAboveBottomInset(GameObject* banner);
    void ScheduleBannerRefresh(const std::string& unitId);
    void CancelTimer(Unit& u);
    // Runs `fn` later unless the unit's schedule was cancelled or the service reset meanwhile.
    void After(const std::string& unitId, double seconds, std::function<void()> fn);
    double Setting(const char* key, double def) const;

    AdMediationListener _listener;
    bool _initialized = false;
    bool _initializing = false;
    bool _personalized = false;
    bool _failNextLoad[3] = {false, false, false};
    bool _failNextDisplay[3] = {false, false, false};
    std::map<std::string, Unit> _units;
    Showing _show;
    Ref<GameObject> _banner;
    Color _bannerBackground = Color::FromHex("#00000040");
    std::mt19937_64 _random;
    bool _seeded = false;
    int _nextCreative = 1;
    int _generation = 0;
    EngineHooks _hooks;
    ServicePage _debugger;
    std::vector<std::string> _keywords;
};

} // namespace engine
