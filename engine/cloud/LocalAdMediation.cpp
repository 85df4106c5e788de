/*
 * Simulates an advertisement platform with timers, template panels and a log of JSON events. A
 * request goes through a Unit record, kept by unit id: Load starts a timer, FinishLoad decides
 * fill or failure, and Show leads to StartDisplay, which fills the single _show record that Tick
 * then runs until ClosePanel. Banners bypass _show: they share one strip object and cycle through
 * ScheduleBannerRefresh and FinishLoad while visible. Delayed answers carry the generation, and
 * unit timers also an epoch, so that Reset and CancelTimer can void those still pending.
 */
#include "engine/cloud/LocalAdMediation.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/assets/TemplateLoader.h"
#include "engine/cloud/CloudCommon.h"
#include "engine/cloud/ServiceScreenTaps.h"
#include "engine/core/AppConfig.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

const char* AdFormatName(AdFormat format) {
    switch (format) {
    case AdFormat::Banner:
        return "banner";
    case AdFormat::Interstitial:
        return "interstitial";
    case AdFormat::Rewarded:
        return "rewarded";
    }
    // Reached only by a value outside the three enumerators, such as one cast from an integer.
    return "?";
}

namespace {
constexpr const char* kLog = "[AdMediation] ";

// Tick reads this on each frame of a showing, so a changed setting takes effect while the panel is
// open.
std::string Viewer() {
    return AppConfig::GetString("ads.viewer", "player");
}

// Gives null when the root, the child or its Text is missing, so a template may leave out a label
// and callers just skip it.
Text* TextAt(GameObject* root, const char* path) {
    Transform* t = root ? root->transform()->Find(path) : nullptr;
    return t ? t->gameObject()->GetComponent<Text>() : nullptr;
}

GameObject* Overlay(const std::string& settingKey, const std::string& def) {
    const std::string address = AppConfig::GetString(settingKey, def);
    GameObject* go = TemplateLoader::Instantiate(address);
    if (!go) {
        Debug::LogError(std::string(kLog) + "no template " + address);
        return nullptr;
    }
    // Keeps the panel or strip across a scene change, which may happen while it is on screen.
    GameObject::DontDestroyOnLoad(go);
    return go;
}
} // namespace

LocalAdMediation& LocalAdMediation::Instance() {
    static LocalAdMediation s;
    return s;
}

// Negative settings count as 0, so no delay or duration is below zero: -2 gives 0.
double LocalAdMediation::Setting(const char* key, double def) const {
    return std::max(0.0, AppConfig::GetDouble(key, def));
}

// Called by each method that may be the first one used. The system calls Tick on the singleton, so
// the hook holds no pointer of its own.
void LocalAdMediation::InstallHooks() {
    if (!_hooks.BeginInstall()) return;
    _hooks.Keep(Engine::Instance().AddSystem(
        FramePhase::Update, [] { Instance().Tick(); }, 60));
}

// The unit id is masked before it reaches the log, and the consent state is taken at the moment of
// the event.
void LocalAdMediation::Record(const std::string& event, AdFormat format, const std::string& unitId,
                              nlohmann::json extra) {
    nlohmann::json line = {
        {"time", cloud::NowMillis()},     {"t", Time::unscaledTime},       {"event", event},
        {"format", AdFormatName(format)}, {"unit", cloud::MaskId(unitId)}, {"personalised", _personalized},
    };
    // Extra fields go in last, so one with the name of a fixed field, such as "event", would
    // replace it.
    for (auto& [k, v] : extra.items())
        line[k] = v;
    cloud::AppendJsonLine(cloud::DataFile(EventsFile), line);
}

// The listener is replaced on every call, but start-up runs once until Reset: a second call swaps
// the listener and gets no further onInitialized if start-up is already over.
void LocalAdMediation::Initialize(const std::string& sdkKey, AdMediationListener listener) {
    InstallHooks();
    _listener = std::move(listener);
    if (!_seeded) {
        const EngineOptions& o = Engine::Instance().options();
        // With a seed in the engine options the fill draws repeat from run to run; otherwise they
        // differ. Seeding again on a later call would restart the sequence, hence the flag.
        _random.seed(o.hasSeed ? o.seed ^ 0xad5eedULL : std::random_device{}());
        _seeded = true;
    }
    if (_initializing) return;
    _initializing = true;
    cloud::AppendJsonLine(cloud::DataFile(EventsFile), nlohmann::json{{"t", Time::unscaledTime},
                                                                      {"event", "initialize"},
                                                                      {"sdk_key", cloud::MaskId(sdkKey)},
                                                                      {"personalised", _personalized}});
    Debug::Log(std::string(kLog) + "initialising with key " + cloud::MaskId(sdkKey));
    cloud::Later(
        [this, generation = _generation] {
            // Reset raises _generation, so a start-up begun before it cannot mark the cleared
            // object as initialised.
            if (generation != _generation) return;
            _initialized = true;
            cloud::AppendJsonLine(cloud::DataFile(EventsFile),
                                  nlohmann::json{{"t", Time::unscaledTime}, {"event", "initialized"}});
            if (_listener.onInitialized) _listener.onInitialized();
        },
        Setting("ads.initSeconds", DefaultInitSeconds));
}

// Read when an event is recorded or a panel is drawn, so a panel already open keeps its text.
void LocalAdMediation::SetPersonalizedAds(bool personalized) {
    _personalized = personalized;
}

// Starts a timed request that ends in FinishLoad. A request dropped because the unit is loading or
// already holds a full-screen advertisement gets no callback of its own, so callers should look at
// IsReady first.
void LocalAdMediation::Load(AdFormat format, const std::string& unitId) {
    InstallHooks();
    Unit& u = _units[unitId];
    u.format = format;
    if (!_initialized) {
        Record("load_failed", format, unitId, {{"error", "not initialised"}});
        // The failure is reported on a later frame to keep the interface's rule of no answers
        // inside the call. The unit is not marked as loading, so a Load after start-up goes
        // through.
        cloud::Later([this, format, unitId, generation = _generation] {
            if (generation == _generation && _listener.onLoadFailed)
                _listener.onLoadFailed(format, unitId, "not initialised");
        });
        return;
    }
    // One request at a time per unit; a full-screen unit that holds an advertisement keeps it.
    if (u.loading || (u.ready && format != AdFormat::Banner)) return;
    // Set before the timer starts, so that a second Load, HideBanner and ScheduleBannerRefresh see
    // the request as in progress.
    u.loading = true;
    Record("load", format, unitId,
           _keywords.empty() ? nlohmann::json::object() : nlohmann::json{{"keywords", _keywords}});
    After(unitId, Setting("ads.loadSeconds", DefaultLoadSeconds), [this, unitId] { FinishLoad(unitId); });
}

// Runs fn after the delay unless the unit was cancelled or everything was reset meanwhile. The
// epoch is captured now: if it is 3 here and CancelTimer makes it 4, the callback finds 3 != 4 and
// does nothing.
void LocalAdMediation::After(const std::string& unitId, double seconds, std::function<void()> fn) {
    Unit& u = _units[unitId];
    u.timer = true;
    cloud::Later(
        [this, unitId, epoch = u.epoch, generation = _generation, fn = std::move(fn)] {
            // Looked up afresh, because Reset empties _units and a reference kept from the call
            // would then dangle.
            auto it = _units.find(unitId);
            if (generation != _generation || it == _units.end() || it->second.epoch != epoch) return;
            // Cleared before fn runs, since fn may lead to ScheduleBannerRefresh, which returns at
            // once while a timer is marked as pending.
            it->second.timer = false;
            fn();
        },
        seconds);
}

// Ends a request from Load or from a banner refresh. A failure leaves ready as it was, so a banner
// whose refresh fails keeps its previous creative.
void LocalAdMediation::FinishLoad(const std::string& unitId) {
    auto it = _units.find(unitId);
    if (it == _units.end()) return;
    Unit& u = it->second;
    // Must come before ScheduleBannerRefresh below, which does nothing for a unit that is loading.
    u.loading = false;
    const AdFormat format = u.format;
    std::string error;
    // A forced failure is used up by one load of that format and takes no random draw.
    if (_failNextLoad[Index(format)]) {
        _failNextLoad[Index(format)] = false;
        error = "fail next load";
    } else {
        const double fill = std::clamp(AppConfig::GetDouble("ads.fillRate", 1.0), 0.0, 1.0);
        // Draws lie in [0, 1), so a rate of 1 always fills and 0 never does. At 0.25, a draw of
        // 0.2 loads and one of 0.3 gives "no fill".
        if (std::uniform_real_distribution<double>(0.0, 1.0)(_random) >= fill) error = "no fill";
    }
    if (!error.empty()) {
        Record("load_failed", format, unitId, {{"error", error}});
        // A failed banner load still books the next refresh, so a visible banner with automatic
        // refresh tries again by itself.
        if (format == AdFormat::Banner) ScheduleBannerRefresh(unitId);
        if (_listener.onLoadFailed) _listener.onLoadFailed(format, unitId, error);
        return;
    }
    u.ready = true;
    // The counter is shared by all units, so each loaded creative has its own number. It starts at
    // 1 after Reset, and ShowDebugger prints only numbers above 0.
    u.creative = _nextCreative++;
    Record("loaded", format, unitId, {{"creative", u.creative}});
    if (format == AdFormat::Banner) {
        if (u.visible) DrawBanner(unitId);
        ScheduleBannerRefresh(unitId);
    }
    if (_listener.onLoaded) _listener.onLoaded(format, unitId);
}

// The format has to match too: a unit loaded as rewarded is not ready as an interstitial.
bool LocalAdMediation::IsReady(AdFormat format, const std::string& unitId) const {
    auto it = _units.find(unitId);
    return _initialized && it != _units.end() && it->second.format == format && it->second.ready;
}

// Only notes the request; StartDisplay decides on a later frame. Two quick calls for one loaded
// unit give one display, with the placement of the second call, and then one "no advertisement
// loaded" failure.
void LocalAdMediation::Show(AdFormat format, const std::string& unitId, const std::string& placement) {
    InstallHooks();
    Unit& u = _units[unitId];
    // A unit that holds an advertisement keeps the format it was loaded with, whatever the caller
    // passes.
    if (u.format != format && !u.ready) u.format = format;
    u.placement = placement;
    Record("show", format, unitId, {{"placement", placement}});
    cloud::Later([this, unitId, generation = _generation] {
        if (generation == _generation) StartDisplay(unitId);
    });
}

// Checks the request, draws the panel and fills _show. Every refusal ends in onDisplayFailed, and
// the panel is created only after the other checks pass, so a refused request leaves no object
// behind.
void LocalAdMediation::StartDisplay(const std::string& unitId) {
    Unit& u = _units[unitId];
    const AdFormat format = u.format;
    std::string error;
    if (format == AdFormat::Banner)
        error = "a banner is not shown full screen";
    else if (_failNextDisplay[Index(format)]) {
        // Tested ahead of readiness, so the forced failure is used up even when nothing was
        // loaded.
        _failNextDisplay[Index(format)] = false;
        u.ready = false; // the advertisement is spent, as a real one that failed to show
        error = "fail next display";
    } else if (!u.ready)
        error = "no advertisement loaded";
    else if (_show.active)
        error = "another advertisement is showing";
    GameObject* panel = nullptr;
    if (error.empty()) {
        panel = Overlay("ads.panelTemplate", DefaultPanelTemplate);
        // Without a template the unit stays ready, since ready is cleared only further down, and
        // Show can be tried again.
        if (!panel) error = "the advertisement could not be drawn";
    }
    if (!error.empty()) {
        Record("display_failed", format, unitId, {{"placement", u.placement}, {"error", error}});
        if (_listener.onDisplayFailed) _listener.onDisplayFailed(format, unitId, error);
        return;
    }
    // An advertisement is good for one showing; the unit needs a new Load after this.
    u.ready = false;
    _show = Showing{};
    _show.active = true;
    _show.format = format;
    _show.unitId = unitId;
    _show.placement = u.placement;
    _show.creative = u.creative;
    _show.duration = format == AdFormat::Rewarded
                         ? Setting("ads.rewardedSeconds", DefaultRewardedSeconds)
                         : Setting("ads.interstitialSeconds", DefaultInterstitialSeconds);
    _show.panel = panel;
    _show.countdown = TextAt(panel, "txt_countdown");
    if (Transform* close = panel->transform()->Find("btn_close")) _show.closeButton = close->gameObject();
    if (Text* t = TextAt(panel, "creative/txt_format"))
        t->SetText(format == AdFormat::Rewarded ? "Rewarded video" : "Interstitial");
    if (Text* t = TextAt(panel, "creative/txt_body"))
        t->SetText("Creative #" + std::to_string(u.creative) + (_personalized ? "" : " (not personalised)"));
    // Sets the text and the close button at once, so the template's own defaults are not seen
    // until the next Tick.
    RefreshCountdown();
    Record("displayed", format, unitId, {{"placement", _show.placement}, {"creative", _show.creative}});
    // The advertisement's own screen covers the game: the game loses focus and pauses.
    Engine::Instance().SendApplicationFocus(false);
    // Focus goes first and pause second; ClosePanel undoes them in the reverse order. The listener
    // is told after both.
    Engine::Instance().SendApplicationPause(true);
    if (_listener.onDisplayed) _listener.onDisplayed(format, unitId);
}

GameObject* LocalAdMediation::FullScreenPanel() const {
    return _show.active ? _show.panel.Get() : nullptr;
}

// A rewarded advertisement can be closed at any time, at the cost of the reward if it is too
// early. An interstitial has to run its full duration first.
bool LocalAdMediation::CanClose() const {
    if (!_show.active || _show.closing) return false;
    return _show.format == AdFormat::Rewarded || _show.elapsed >= _show.duration;
}

void LocalAdMediation::RefreshCountdown() {
    if (!_show.active) return;
    // Rounds up so that 1.8 seconds left reads 2 and 0 appears only at the end. The tiny
    // subtraction stops a rounding error such as 2.0000000001 from showing as 3.
    const int left = static_cast<int>(std::ceil(SecondsLeft() - 1e-9));
    std::string text;
    if (_show.format == AdFormat::Rewarded)
        text = _show.rewarded ? "Reward earned" : "Reward in " + std::to_string(left) + " s";
    else
        text = left > 0 ? "Close in " + std::to_string(left) + " s" : "";
    if (Text* t = _show.countdown.Get()) t->SetText(text);
    if (GameObject* close = _show.closeButton.Get())
        if (close->activeSelf() != CanClose()) close->SetActive(CanClose());
}

// Runs the open panel for one frame: taps, time, reward, countdown, then the simulated viewer. The
// reward is handled before the viewer's close, so "watch" gets its reward before onHidden.
void LocalAdMediation::Tick() {
    if (!_show.active || _show.closing) return;
    // The panel takes its own taps: the game has no focus while it shows.
    if (TappedThisFrame(_show.panel.Get(), "btn_close")) {
        // Handled before this frame's time is added, so a tap is judged by the time shown so far.
        // PressClose may refuse, in which case the frame goes on.
        PressClose();
        if (!_show.active) return;
    }
    if (TappedThisFrame(_show.panel.Get(), "creative/btn_cta")) PressCallToAction();
    // Unscaled time keeps the countdown running when the game sets its time scale to 0.
    _show.elapsed += Time::unscaledDeltaTime;
    if (_show.format == AdFormat::Rewarded && !_show.rewarded && _show.elapsed >= _show.duration) {
        // Set before the listener is called, and tested above, so a showing pays out at most once.
        _show.rewarded = true;
        Record("reward", _show.format, _show.unitId, {{"placement", _show.placement}});
        if (_listener.onRewardReceived) _listener.onRewardReceived(_show.unitId);
    }
    RefreshCountdown();
    // "watch" closes once the duration is reached. "close" leaves as soon as allowed: a rewarded
    // panel on its first tick, before a longer duration can pay out, an interstitial at its
    // duration. Any other value waits for taps.
    const std::string viewer = Viewer();
    if ((viewer == "watch" && _show.elapsed >= _show.duration) || (viewer == "close" && CanClose()))
        PressClose();
}

void LocalAdMediation::PressClose() {
    if (!CanClose()) return;
    ClosePanel();
}

// The panel stays open and the countdown goes on; each tap is recorded as a click of its own.
void LocalAdMediation::PressCallToAction() {
    if (!_show.active || _show.closing) return;
    Record("clicked", _show.format, _show.unitId, {{"placement", _show.placement}});
    if (_listener.onClicked) _listener.onClicked(_show.format, _show.unitId);
}

void LocalAdMediation::ClosePanel() {
    // From here CanClose and PressCallToAction refuse, so the panel cannot be closed or clicked a
    // second time.
    _show.closing = true;
    if (GameObject* p = _show.panel.Get()) Object::Destroy(p);
    // Copied out because _show is emptied before the listener needs them.
    const AdFormat format = _show.format;
    const std::string unitId = _show.unitId;
    Record("hidden", format, unitId,
           {{"placement", _show.placement},
            {"watched", _show.elapsed >= _show.duration},
            {"rewarded", _show.rewarded}});
    // Emptied before the game resumes and onHidden runs, so code called from there sees no
    // advertisement showing.
    _show = Showing{};
    Engine::Instance().SendApplicationPause(false);
    Engine::Instance().SendApplicationFocus(true);
    if (_listener.onHidden) _listener.onHidden(format, unitId);
}

// Marks the unit visible and draws what it has, or requests a creative. Before start-up is over
// nothing is requested; a later Load then draws the banner in FinishLoad, because visible is
// already set.
void LocalAdMediation::ShowBanner(const std::string& unitId, const std::string& placement) {
    InstallHooks();
    Unit& u = _units[unitId];
    u.format = AdFormat::Banner;
    u.placement = placement;
    if (!u.visible) Record("banner_show", AdFormat::Banner, unitId, {{"placement", placement}});
    u.visible = true;
    if (u.ready)
        DrawBanner(unitId);
    else if (!u.loading && _initialized)
        Load(AdFormat::Banner, unitId);
    ScheduleBannerRefresh(unitId);
}

// Hides the strip without destroying it, so the next DrawBanner can use it again.
void LocalAdMediation::HideBanner(const std::string& unitId) {
    auto it = _units.find(unitId);
    if (it == _units.end()) return;
    Unit& u = it->second;
    if (u.visible) Record("banner_hide", AdFormat::Banner, unitId);
    u.visible = false;
    // A pending refresh is cancelled, but a load in progress may finish: FinishLoad then marks the
    // creative ready without drawing it or booking a refresh.
    if (!u.loading) CancelTimer(u);
    if (GameObject* b = _banner.Get()) b->SetActive(false);
}

bool LocalAdMediation::IsBannerVisible(const std::string& unitId) const {
    auto it = _units.find(unitId);
    return it != _units.end() && it->second.visible;
}

void LocalAdMediation::SetBannerAutoRefresh(const std::string& unitId, bool enabled) {
    Unit& u = _units[unitId];
    u.format = AdFormat::Banner;
    if (u.autoRefresh == enabled) return;
    u.autoRefresh = enabled;
    Record(enabled ? "banner_refresh_on" : "banner_refresh_off", AdFormat::Banner, unitId);
    // With a load in progress, switching off leaves it to finish. The refresh it would book next
    // is stopped by the autoRefresh check in ScheduleBannerRefresh.
    if (!enabled && !u.loading)
        CancelTimer(u);
    else
        ScheduleBannerRefresh(unitId);
}

// Books one wait followed by one load, and FinishLoad calls back here for the next round. With 30
// seconds of refresh and 1 of loading, creatives come about 31 seconds apart. The checks make
// repeated calls harmless: a pending timer or load is not doubled.
void LocalAdMediation::ScheduleBannerRefresh(const std::string& unitId) {
    Unit& u = _units[unitId];
    if (!u.visible || !u.autoRefresh || u.loading || u.timer || !_initialized) return;
    After(unitId, Setting("ads.bannerRefreshSeconds", DefaultBannerRefreshSeconds), [this, unitId] {
        // Marks the second stage, so that hiding the banner now lets the load finish instead of
        // cancelling it.
        _units[unitId].loading = true;
        Record("load", AdFormat::Banner, unitId, {{"refresh", true}});
        After(unitId, Setting("ads.loadSeconds", DefaultLoadSeconds), [this, unitId] { FinishLoad(unitId); });
    });
}

// The callback itself still fires, but After finds a newer epoch and drops it. loading is cleared
// as well, since a cancelled load would never reach FinishLoad to do so.
void LocalAdMediation::CancelTimer(Unit& u) {
    ++u.epoch;
    u.timer = false;
    u.loading = false;
}

void LocalAdMediation::DrawBanner(const std::string& unitId) {
    Unit& u = _units[unitId];
    GameObject* banner = _banner.Get();
    if (!banner) {
        banner = Overlay("ads.bannerTemplate", DefaultBannerTemplate);
        if (!banner) return;
        _banner = banner;
        // Camera and layer are chosen only when the strip is created; a camera that appears later
        // is not picked up by an existing strip.
        PlaceBanner(banner);
    }
    banner->SetActive(true);
    // Repeated at each draw, so a safe area changed by rotation is followed from the next creative
    // on.
    KeepAboveBottomInset(banner);
    if (Transform* strip = banner->transform()->Find("strip"))
        if (auto* img = strip->gameObject()->GetComponent<Image>()) img->SetColor(_bannerBackground);
    if (Text* t = TextAt(banner, "strip/card/txt_title"))
        t->SetText("Test banner - creative #" + std::to_string(u.creative));
}

void LocalAdMediation::PlaceBanner(GameObject* banner) {
    // Drawn by the game's interface camera, in its sorting layer: over the screens of that layer
    // (which leave room for it), under the popups that open above them. Without that camera the strip
    // lies over everything, as a native banner would.
    GameObject* camera = GameObject::Find(AppConfig::GetString("ads.bannerCamera", "UIRoot/UICamera"));
    Camera* cam = camera ? camera->GetComponent<Camera>() : nullptr;
    Canvas* canvas = banner->GetComponent<Canvas>();
    if (!cam || !canvas) return;
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = cam;
    canvas->SetSortingLayerName(AppConfig::GetString("ads.bannerSortingLayer", "BaseLayer"));
}

void LocalAdMediation::KeepAboveBottomInset(GameObject* banner) {
    // A phone's home bar or rounded corners take the bottom of the screen: the strip stands on the
    // safe area's bottom edge, as the screens' own edge content does, and leaves that inset to them.
    // As a fraction of the screen, the inset needs no canvas scale.
    auto* strip = banner ? dynamic_cast<RectTransform*>(banner->transform()->Find("strip")) : nullptr;
    // The height is checked before the division below. With a safe area starting at 100 on a
    // screen 2000 high, both vertical anchors become 0.05; the horizontal ones stay as they are.
    const float height = static_cast<float>(Screen::height());
    if (!strip || height <= 0) return;
    const float bottom = std::clamp(Screen::safeArea().y / height, 0.f, 1.f);
    strip->SetAnchors({strip->anchorMin().x, bottom}, {strip->anchorMax().x, bottom});
}

GameObject* LocalAdMediation::BannerStrip() const {
    GameObject* b = _banner.Get();
    return b && b->activeSelf() ? b : nullptr;
}

// Stored as well as applied, so a strip created later gets the colour in DrawBanner.
void LocalAdMediation::SetBannerBackgroundColor(const Color& color) {
    _bannerBackground = color;
    if (GameObject* b = _banner.Get())
        if (Transform* strip = b->transform()->Find("strip"))
            if (auto* img = strip->gameObject()->GetComponent<Image>()) img->SetColor(color);
}

void LocalAdMediation::ShowDebugger() {
    std::string text = std::string(kLog) + "units:";
    std::vector<ServicePage::Row> rows = {
        {"Network", _initialized ? "initialised" : "not initialised", false, nullptr},
        {"Ads", _personalized ? "personalised" : "non-personalised", false, nullptr},
    };
    for (const auto& [id, u] : _units) {
        // Ready wins over loading: a banner that holds a creative while its refresh loads is
        // listed as "ready".
        std::string state = u.ready ? "ready" : u.loading ? "loading" : "empty";
        if (u.format == AdFormat::Banner) state += u.visible ? ", visible" : ", hidden";
        if (u.creative > 0) state += ", creative #" + std::to_string(u.creative);
        rows.push_back(
            {std::string(AdFormatName(u.format)) + " " + cloud::MaskId(id), state, false, nullptr});
        text += std::string(" ") + AdFormatName(u.format) + " " + cloud::MaskId(id) + " " + state;
    }
    Debug::Log(text);
    _debugger.Show("Ad network debugger", {{"", std::move(rows)}}, 0, nullptr);
}

// Returns the object to its state before Initialize, without telling the listener. Consent is
// cleared too and has to be set again.
void LocalAdMediation::Reset() {
    ++_generation; // answers still on their way are dropped
    _debugger.Discard();
    _keywords.clear();
    if (GameObject* p = _show.panel.Get()) Object::DestroyImmediate(p);
    if (GameObject* b = _banner.Get()) Object::DestroyImmediate(b);
    _units.clear();
    _show = Showing{};
    _banner = Ref<GameObject>{};
    _listener = {};
    _initialized = _initializing = _personalized = false;
    // One pair of flags for each of the three AdFormat values.
    for (int i = 0; i < 3; ++i)
        _failNextLoad[i] = _failNextDisplay[i] = false;
    _bannerBackground = Color::FromHex("#00000040");
    // The next Initialize seeds again, so with a fixed engine seed the same fill draws come back.
    _seeded = false;
    _nextCreative = 1;
}

} // namespace engine
