#include "sdk/OlvoSDK.h"

#include <chrono>
#include <fstream>
#include <sstream>

#include "engine/async/Task.h"
#include "engine/cloud/CloudCommon.h"
#include "engine/cloud/CloudServices.h"
#include "engine/cloud/RemoteConfigService.h"
#include "engine/core/AppConfig.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PrefsStore.h"
#include "sdk/ABTestManager.h"
#include "sdk/Analytics.h"
#include "sdk/KeywordsManager.h"
#include "sdk/Log.h"
#include "sdk/OlvoAppVersion.h"
#include "sdk/OlvoDebugger.h"
#include "sdk/OlvoSDKModel.h"
#include "sdk/OlvoSettings.h"
#include "sdk/QZTConfig.h"
#include "sdk/RemoteConfigManager.h"

namespace Olvo {

namespace {
engine::Ref<OlvoSDK>& InstanceRef() {
    static engine::Ref<OlvoSDK> r;
    return r;
}

// The action queue other threads reach, behind its own lock (the facade object is main-thread only).
struct MainQueue {
    std::mutex mutex;
    std::weak_ptr<ThreadHandler> handler;
};
MainQueue& Queue() {
    static MainQueue q;
    return q;
}

int64_t NowMillis() {
    return engine::cloud::NowMillis();
}

const char* B(bool v) {
    return v ? "True" : "False";
}

// Reads a text resource beside the packaged settings; `setting` names a file that stands in for it.
std::string ReadResource(const std::string& setting, const std::string& name) {
    std::string path = engine::AppConfig::GetString(setting, "");
    if (path.empty()) path = engine::Platform::StreamingAssetsPath() + "/Resources/" + name;
    std::ifstream in(path, std::ios::binary);
    if (!in) return "";
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Checks the network every CHECK_STATUS_INTERVAL_SECOND seconds: a change becomes the "network"
// property, and the first offline status of a day sends "olvo_offline" with the status before it.
class NetworkMonitorUpdater : public IUpdater {
public:
    UpdaterState State() const override { return _state; }
    void Start() override {
        _state = UpdaterState::Running;
        std::string saved = engine::PrefsStore::GetString(NetworkStatusMonitor::SaveKey, "");
        size_t bar = saved.find('|');
        _lastReportDate = bar == std::string::npos ? "not_set" : saved.substr(0, bar);
        _lastStatus = bar == std::string::npos ? "not_set" : saved.substr(bar + 1);
        Check();
    }
    void OnUpdate() override {
        if (engine::Time::unscaledTime < _nextCheck) return;
        Check();
    }

private:
    static std::string Today() {
        std::time_t t = std::time(nullptr);
        std::tm tm{};
        gmtime_r(&t, &tm);
        char buf[16];
        std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
        return buf;
    }
    void Check() {
        _nextCheck = engine::Time::unscaledTime + NetworkStatusMonitor::CHECK_STATUS_INTERVAL_SECOND;
        std::string status = NetworkStatusMonitor::GetNetworkStatus();
        std::string previous = _lastStatus;
        if (status != previous) Analytics::SetUserProperty("network", status);
        if (status == "none" && _lastReportDate != Today()) {
            engine::Debug::Log(NetworkStatusMonitor::Tag + " --- Report Offline: " + previous);
            OlvoSDK::LogEvent("olvo_offline", {{"from", previous}}, -1);
            _lastReportDate = Today();
        }
        _lastStatus = status;
        engine::PrefsStore::SetString(NetworkStatusMonitor::SaveKey, _lastReportDate + "|" + _lastStatus);
    }
    UpdaterState _state = UpdaterState::Prepare;
    double _nextCheck = 0;
    std::string _lastReportDate, _lastStatus;
};
} // namespace

// ---------------------------------------------------------------- thread handler

void ThreadHandler::AddAction(std::function<void()> action) {
    if (!action) return;
    std::lock_guard lock(_mutex);
    _actions.push_back(std::move(action));
}

void ThreadHandler::OnUpdate() {
    for (;;) {
        std::function<void()> action;
        {
            std::lock_guard lock(_mutex);
            if (_actions.empty()) return;
            action = std::move(_actions.front());
            _actions.pop_front();
        }
        if (action) action();
    }
}

// ---------------------------------------------------------------- creation

OlvoSDK::OlvoSDK() {
    SetExecutionOrder(engine::ExecutionOrders::SdkFacade);
}

OlvoSDK* OlvoSDK::Instance() {
    auto& ref = InstanceRef();
    if (OlvoSDK* sdk = ref.Get(); sdk && !sdk->IsDestroyPending()) return sdk;
    auto* go = engine::GameObject::Create("OlvoSDK");
    engine::GameObject::DontDestroyOnLoad(go);
    OlvoSDK* sdk = go->AddComponent<OlvoSDK>();
    ref = sdk;
    return sdk;
}

bool OlvoSDK::HasInstance() {
    OlvoSDK* sdk = InstanceRef().Get();
    return sdk && !sdk->IsDestroyPending();
}

const OlvoSDKInitConfig& OlvoSDK::InitConfig() {
    return Instance()->_initConfig;
}

std::shared_ptr<engine::CloudUser> OlvoSDK::FirebaseUser() {
    return HasInstance() ? InstanceRef().Get()->_firebaseUser : nullptr;
}

void OlvoSDK::OnDestroy() {
    std::lock_guard lock(Queue().mutex);
    if (Queue().handler.lock() == _threadHandler) Queue().handler.reset();
}

// ---------------------------------------------------------------- start-up chain

void OlvoSDK::Init(std::function<void(bool)> onComplete) {
    Init(OlvoSDKInitConfig::Builder().Build(), std::move(onComplete));
}

void OlvoSDK::Init(const OlvoSDKInitConfig& config, std::function<void(bool)> onComplete) {
    if (!_resetHooked) {
        // A new engine (tests) starts the SDK from nothing, as a new process would.
        _resetHooked = true;
        engine::Engine::Instance().AddShutdownHook([] { ResetForTests(); }, -1500);
    }
    _initTimeMillis = NowMillis();
    LogI("#1 ---- Olvo SDK [" + Version + "] ----\n" + config.ToString());
    StartWithConfig(Instance(), config, std::move(onComplete));
}

void OlvoSDK::StartWithConfig(OlvoSDK* sdk, const OlvoSDKInitConfig& config,
                              std::function<void(bool)> onComplete) {
    _isInitialSuccess = false;
    sdk->_initConfig = config;
    _isDebugEnabled = config.DebugMode;
    ++sdk->_generation;
    if (config.EnableDebugLogEvent) Analytics::EnableDebugAnalytics = true;
    // InitUpdaters
    sdk->_updaterRunningList.clear();
    sdk->_updaterRunningList.reserve(20);
    sdk->_updaterRemoveList.clear();
    sdk->_updaterRemoveList.reserve(20);
    // InitThreadHandler
    sdk->_threadHandler = std::make_shared<ThreadHandler>();
    {
        std::lock_guard lock(Queue().mutex);
        Queue().handler = sdk->_threadHandler;
    }
    RegisterUpdater(sdk->_threadHandler);
    sdk->InitServices();
    sdk->InitNetworkMonitor();
    if (onComplete) onComplete(true);
}

void OlvoSDK::InitServices() {
    LogI("#1.1 ---- Init Analytics ----");
    Analytics::Init();
    Analytics::SetUserProperty("first_open_time", QZTConfig::FIRST_OPEN_TIME());

    LogI("#2 --- InitFirebase ---");
    engine::Ref<OlvoSDK> self(this);
    uint64_t generation = _generation;
    auto live = [self, generation]() -> OlvoSDK* {
        OlvoSDK* sdk = self.Get();
        return sdk && sdk->_generation == generation ? sdk : nullptr;
    };
    engine::ICloudSuite::Handlers h;
    h.onDependencies = [live](bool ok) {
        if (OlvoSDK* sdk = live()) sdk->OnFirebaseDepsCheckResult(ok);
    };
    h.onInstallationId = [live](std::string fid) {
        if (OlvoSDK* sdk = live()) sdk->OnGetFirebaseId(fid);
    };
    h.onUserSignIn = [live](bool ok) {
        if (OlvoSDK* sdk = live()) sdk->OnGetOlvoUID(ok);
    };
    h.onLogin = [live](bool ok, std::shared_ptr<engine::CloudUser> user) {
        if (OlvoSDK* sdk = live()) sdk->OnFirebaseLoginResult(ok, std::move(user));
    };
    engine::CloudServices::Suite().Start(std::move(h));

    LogI("#2.1 --- InitFacebook ---");
    const OlvoSettings& settings = Settings();
    engine::CloudServices::Social().Initialize(settings.QZTSetting.fbAppId, settings.QZTSetting.fbClientToken,
                                               [live] {
                                                   if (live()) Analytics::OnSocialInitCompleted();
                                               });
    _isInitialSuccess = true;
}

void OlvoSDK::InitNetworkMonitor() {
    _networkStatusMonitor = std::make_shared<NetworkMonitorUpdater>();
    RegisterUpdater(_networkStatusMonitor);
}

void OlvoSDK::OnFirebaseDepsCheckResult(bool success) {
    LogI(std::string("#3 --- On FirebaseDeps: ") + B(success) + " ---");
    _isFirebaseReady = success;
    Callbacks::SDK::InvokeOnFirebaseReady(success);
    Analytics::OnFirebaseInitCompleted(success);

    LogI("#3.5 --- Call InitRemoteConfig ---");
    std::map<std::string, nlohmann::json> defaults = _initConfig.DefaultRemoteData();
    std::string services = LoadDefaultOlvoServiceJson();
    if (!services.empty()) defaults[ServicesConfigKey] = services;
    auto& remote = RemoteConfigManager::Instance();
    RemoteConfigManager::OnFetchCompleted.Unsubscribe(&OlvoSDK::OnFetchRemoteCallback);
    RemoteConfigManager::OnFetchCompleted.Subscribe(&OlvoSDK::OnFetchRemoteCallback);
    remote.Init(defaults, RemoteConfigManager::DefaultUpdateHours, false, success);

    LogI("#4 --- Apply remote services config ---");
    InitAllOlvoServices();
}

void OlvoSDK::InitAllOlvoServices() {
    SetSDKEventPriority();
    InitNotiPermission();
    if (auto config = GetRemoteServicesConfig()) {
        _appServicesConfig = config;
        Try([&] { ApplyServicesConfig(*_appServicesConfig); },
            [](const std::exception& e) { LogE(std::string("--- ERROR on apply services: ") + e.what()); });
        if (_appServicesConfig->KeywordsEnabled()) {
            Try(
                [] {
                    LogI("#4.4 --- Start Keywords ---");
                    KeywordsManager::Install(Model().BLevel());
                },
                [](const std::exception& e) { LogE(std::string("--- ERROR on Keywords: ") + e.what()); });
        }
    }
    if (!_initConfig.UseCustomConsent) {
        LogI("#4.6 --- Start Consent Flow ---");
        Try([] { StartConsentFlow(); },
            [](const std::exception& e) { LogE(std::string("--- ERROR on StartConsentFlow: ") + e.what()); });
    }
    LogI("#5.1 --- Android StartAndroidDebug Cmd lines---");
    StartAndroidDebugCmds();
    _isServiceReady = true;
    Callbacks::SDK::InvokeOnOlvoServiceReady();
}

void OlvoSDK::OnGetFirebaseId(const std::string& fid) {
    QZTConfig::SetFIREBASE_ID(fid);
    InitAdjustService(fid);
    Analytics::InitOlvoAnalyticService(fid);
    LogI("#6.0 --- SDK is ready, report Info ---");
    LogSDKInfo(static_cast<double>(NowMillis() - _initTimeMillis) / 1000.0);
}

void OlvoSDK::InitAdjustService(const std::string& firebaseId) {
    const OlvoSettings& settings = Settings();
    engine::AttributionStart start{settings.AdjustSetting.androidAppToken, settings.QZTSetting.fbAppId,
                                   firebaseId, DeviceId()};
    engine::Ref<OlvoSDK> self(this);
    uint64_t generation = _generation;
    auto live = [self, generation]() -> OlvoSDK* {
        OlvoSDK* sdk = self.Get();
        return sdk && sdk->_generation == generation ? sdk : nullptr;
    };
    engine::AttributionHandlers h;
    h.onStarted = [live](std::string adjustId, std::string idfv, std::string idfa) {
        if (!live()) return;
        for (std::string* id : {&adjustId, &idfv, &idfa})
            if (id->empty()) *id = "not_set";
        // Ids appear masked in the log; the stored and reported values are whole.
        auto shown = [](const std::string& id) { return id == "not_set" ? id : engine::cloud::MaskId(id); };
        engine::Debug::Log("[Olvo] --- OnAdjustInitComplete:  adjustId:" + shown(adjustId) +
                           "  idfv:" + shown(idfv) + "  idfa:" + shown(idfa));
        QZTConfig::SetAdjustIds(adjustId, idfv, idfa);
        Analytics::SetUserProperty("adjust_id", adjustId);
        Analytics::SetUserProperty("idfv", idfv);
        Analytics::SetUserProperty("idfa", idfa);
        Analytics::OnAttributionStarted();
    };
    h.onAdvertisingId = [live](std::string id) {
        if (!live()) return;
        engine::Debug::Log("[Olvo] --- OnGetGoogleAdId: " + engine::cloud::MaskId(id));
        QZTConfig::SetADJUST_ADID(id);
        Analytics::SetUserProperty("ad_id", id);
    };
    h.onDeeplink = [live](std::string deeplink) {
        OlvoSDK* sdk = live();
        if (!sdk) return;
        if (sdk->_initConfig.OnAdjustDeeplinkCallback) sdk->_initConfig.OnAdjustDeeplinkCallback(deeplink);
        OnDeeplinkCallback(deeplink);
    };
    engine::CloudServices::Attribution().Start(start, std::move(h));
}

void OlvoSDK::OnGetOlvoUID(bool success) {
    if (success) {
        std::string uid = engine::CloudServices::Suite().UserId();
        QZTConfig::SetQZT_UID(uid);
        Model().SetUserId(uid);
        SetUID(UID());
        engine::CloudServices::Crash().SetUserId(UID());
        Analytics::ShouldFlushOlvoEvents();
    }
    Callbacks::SDK::InvokeOnOlvoUserAuthResult(success);
}

void OlvoSDK::OnFirebaseLoginResult(bool success, std::shared_ptr<engine::CloudUser> user) {
    _firebaseUser = user;
    Callbacks::SDK::InvokeOnFirebaseAuthResult(success, std::move(user));
}

void OlvoSDK::OnFetchRemoteCallback(bool success) {
    LogI(std::string("#6 --- Remote fetch complete: ") + B(success) + " ---");
    ABTestManager::Init();
    Callbacks::Remote::InvokeOnRemoteFetchComplete(success);
}

void OlvoSDK::OnDeeplinkCallback(const std::string& deeplink) {
    Callbacks::SDK::InvokeDeeplinkCallback(deeplink);
}

void OlvoSDK::SetSDKEventPriority() {
    SetEventPriority(static_cast<int>(EventPriority::Emergence),
                     {"tch_ad_rev_roas_001", "tch_ad_rev_roas_02", "level_start", "level_end"});
}

void OlvoSDK::StartAndroidDebugCmds() {
    if (_appBundleId.empty()) {
        engine::Debug::LogError("--- App Bundle Id is empty, please set it first. ---");
        return;
    }
    // The debug switches are system properties named by settings; on the desktop they are answered
    // from the device profile.
    auto prop = [](const char* setting, const char* def) {
        return engine::AndroidBridge::GetSystemProperty(engine::AppConfig::GetString(setting, def));
    };
    // The status view once the services are ready, which is at the end of this step.
    if (prop("sdk.debuggerProperty", "debug.olvo.dbg") == _appBundleId) Delay(0, [] { ShowAdStatus(); });
    (void)(prop("sdk.watermarkProperty", "debug.olvo.wm") == _appBundleId);
    (void)(prop("sdk.consoleProperty", "debug.olvo.con") == _appBundleId);
}

// ---------------------------------------------------------------- services configuration

std::string OlvoSDK::LoadDefaultOlvoServiceJson() {
    return ReadResource("sdk.servicesResource", "olvo_services.json");
}

std::optional<OlvoServicesConfig> OlvoSDK::GetRemoteServicesConfig() {
    std::string base = GetRemoteString(ServicesConfigKey, "");
    const std::string& custom =
        HasInstance() ? InstanceRef().Get()->_initConfig.CustomServiceKey : std::string();
    std::string key = custom.empty() ? ServicesConfigKey : custom;
    std::string json = GetRemoteString(key, "");
    if (!custom.empty() && json.empty() && !base.empty()) {
        engine::Debug::Log("[Olvo] --- No remote data found with: " + key +
                           "  -> Using default key olvo_services and local data!!!");
        json = base;
    }
    if (json.empty()) return std::nullopt;
    std::string error;
    auto config = OlvoServicesConfig::Parse(json, &error);
    if (!config) engine::Debug::LogError("[Olvo] the services configuration is unreadable: " + error);
    return config;
}

void OlvoSDK::ApplyServicesConfig(const OlvoServicesConfig& config) {
    LogI("#4.1 --- Start apply services ---");
    OlvoSettings& settings = OlvoSettings::Mutable();
    if (config.adjust_settings) {
        settings.UpdateAdjustTokens(config.adjust_settings->AndroidToken(),
                                    config.adjust_settings->iOSToken());
        settings.UpdateAdjustEvents(config.adjust_settings->events);
    }
    LogI("#4.2 --- Start OlvoSettings ---");
    if (!config.app_settings) return;
    if (config.Tch02Value() > 0) {
        Analytics::EnableTch02Event = true;
        Analytics::Tch02Target = config.Tch02Value();
    }
    if (config.UseUUID()) QZTConfig::UsingUUID = true;
    const OlvoAppSettings& a = *config.app_settings;
    settings.UpdateAppSettings(a.bundle_id, config.fb_settings ? config.fb_settings->fb_app_id : "",
                               a.support_email, a.privacy_url, a.terms_url, a.android_store, a.ios_store,
                               config.UseUUID(), config.CdnHost());
    _appBundleId = a.bundle_id;
}

// ---------------------------------------------------------------- per-frame machinery

void OlvoSDK::RegisterUpdater(const std::shared_ptr<IUpdater>& updater) {
    Instance()->AddUpdater(updater);
    if (updater) updater->Start();
}

void OlvoSDK::AddUpdater(const std::shared_ptr<IUpdater>& updater) {
    if (_updaterRunningList.capacity() == 0) _updaterRunningList.reserve(20);
    _updaterRunningList.push_back(updater);
}

void OlvoSDK::RemoveUpdater(const std::shared_ptr<IUpdater>& updater) {
    if (!updater) return;
    for (auto it = _updaterRunningList.begin(); it != _updaterRunningList.end(); ++it)
        if (*it == updater) {
            _updaterRunningList.erase(it);
            return;
        }
}

void OlvoSDK::UpdateAllUpdates() {
    for (size_t i = 0; i < _updaterRunningList.size();) {
        std::shared_ptr<IUpdater> u = _updaterRunningList[i];
        if (!u) {
            _updaterRunningList.erase(_updaterRunningList.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        switch (u->State()) {
        case UpdaterState::Running:
            u->OnUpdate();
            break;
        case UpdaterState::Kill:
            _updaterRemoveList.push_back(u);
            break;
        default:
            break;
        }
        ++i;
    }
    if (_updaterRemoveList.empty()) return;
    for (auto& u : _updaterRemoveList)
        RemoveUpdater(u);
    _updaterRemoveList.clear();
}

void OlvoSDK::RunOnMainThread(std::function<void()> action) {
    std::shared_ptr<ThreadHandler> handler;
    {
        std::lock_guard lock(Queue().mutex);
        handler = Queue().handler.lock();
    }
    if (handler) handler->AddAction(std::move(action));
}

void OlvoSDK::AddActionToMainThread(std::function<void()> action) {
    if (_threadHandler) _threadHandler->AddAction(std::move(action));
}

uint64_t OlvoSDK::Delay(float seconds, std::function<void()> callback) {
    if (!HasInstance()) return 0;
    OlvoSDK* sdk = InstanceRef().Get();
    uint64_t id = _nextDelayId++;
    // Between frames the frame counter already names the coming frame.
    const bool betweenFrames = engine::Engine::Instance().CurrentPhase() == engine::FramePhase::Count;
    const int64_t frame = betweenFrames ? engine::Time::frameCount - 1 : engine::Time::frameCount;
    sdk->_delayed.push_back({id, seconds <= 0, engine::Time::time + seconds, frame + 1, std::move(callback)});
    return id;
}

uint64_t OlvoSDK::DoCoroutine(Routine routine) {
    if (!routine || !HasInstance()) return 0;
    OlvoSDK* sdk = InstanceRef().Get();
    const uint64_t id = _nextDelayId++;
    auto source = engine::CancellationTokenSource::ForOwner(sdk->gameObject());
    engine::Task<void> task = routine(source.Token());
    if (task.IsCompleted())
        task.Forget();
    else
        sdk->_routines.emplace(id, std::make_shared<RunningRoutine>(RunningRoutine{source, std::move(task)}));
    return id;
}

void OlvoSDK::KillCoroutine(uint64_t handle) {
    if (handle == 0 || !HasInstance()) return;
    OlvoSDK* sdk = InstanceRef().Get();
    if (auto r = sdk->_routines.find(handle); r != sdk->_routines.end()) {
        r->second->source.Cancel();
        return;
    }
    auto& list = sdk->_delayed;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->id == handle) {
            list.erase(it);
            return;
        }
}

void OlvoSDK::RunDelayedCalls() {
    if (_delayed.empty()) return;
    std::vector<DelayedCall> due;
    for (auto it = _delayed.begin(); it != _delayed.end();) {
        bool ready =
            it->byFrame ? engine::Time::frameCount >= it->dueFrame : engine::Time::time >= it->dueTime;
        if (ready) {
            due.push_back(std::move(*it));
            it = _delayed.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& d : due)
        if (d.callback) d.callback();
}

void OlvoSDK::Update() {
    UpdateAllUpdates();
    RunDelayedCalls();
    // Ended routines leave; a fault nobody awaited is logged as the task's own.
    for (auto it = _routines.begin(); it != _routines.end();)
        if (it->second->task.IsCompleted()) {
            it->second->task.Forget();
            it = _routines.erase(it);
        } else {
            ++it;
        }
}

// ---------------------------------------------------------------- guarded call and log

void OlvoSDK::Try(const std::function<void()>& method,
                  const std::function<void(const std::exception&)>& onException,
                  const std::function<void()>& onFinal) {
    if (!method) return;
    try {
        method();
    } catch (const std::exception& e) {
        LogEx(e);
        if (onException) {
            try {
                onException(e);
            } catch (...) {
                if (onFinal) onFinal();
                throw;
            }
        }
    }
    if (onFinal) onFinal();
}

void OlvoSDK::LogI(const std::string& message) {
    engine::Debug::Log(Tag + " " + message);
    Log::WriteFile("I", Tag + " " + message);
}

void OlvoSDK::LogW(const std::string& message) {
    engine::Debug::LogWarning(Tag + " " + message);
    Log::WriteFile("W", Tag + " " + message);
}

void OlvoSDK::LogE(const std::string& message) {
    engine::Debug::LogError(Tag + " " + message);
    Log::WriteFile("E", Tag + " " + message);
}

void OlvoSDK::LogEx(const std::exception& e) {
    engine::Debug::LogException(e.what());
    Log::WriteFile("X", e.what());
}

void OlvoSDK::LogEx(const std::string& message) {
    engine::Debug::LogException(Tag + " " + message);
    Log::WriteFile("X", Tag + " " + message);
}

// ---------------------------------------------------------------- lifecycle

void OlvoSDK::OnAppPauseHandler(bool paused) {
    if (paused) Model().Save(true);
    Callbacks::App::InvokeOnAppPaused(paused);
}

void OlvoSDK::OnApplicationQuit() {
    Model().Save(true);
    Callbacks::App::InvokeOnAppQuit();
}

void OlvoSDK::ResetForTests() {
    if (HasInstance()) engine::Object::DestroyImmediate(InstanceRef().Get()->gameObject());
    InstanceRef() = nullptr;
    {
        std::lock_guard lock(Queue().mutex);
        Queue().handler.reset();
    }
    _eventPriorities.clear();
    _appServicesConfig.reset();
    _initTimeMillis = 0;
    _isDebugEnabled = _isInitialSuccess = _isFirebaseReady = _isServiceReady = false;
    _appBundleId.clear();
    _currentScreen.clear();
    _ratingRequests = 0;
    ResetAdsForTests();
    _resetHooked = false;
    Analytics::Reset();
    RemoteConfigManager::Instance().Reset();
    OlvoSDKModel::ResetForTests();
    OlvoSDKCallbacks::ClearAll();
    OlvoDebugger::ResetForTests();
    KeywordsManager::ResetForTests();
    ABTestManager::ResetForTests();
    engine::CloudServices::Reset();
    QZTConfig::UsingUUID = false;
    QZTConfig::ResetForTests();
}

void OlvoSDKCallbacks::ClearAll() {
    App::OnAppPaused.Clear();
    App::OnAppQuit.Clear();
    ConsentFlow::OnConsentResult.Clear();
    ConsentFlow::OnAttResult.Clear();
    for (auto* e : {&Ads::OnAdsInitComplete, &Ads::OnBannerADLoaded, &Ads::OnInterstitialADLoaded,
                    &Ads::OnInterstitialADFailed, &Ads::OnInterstitialADClosed, &Ads::OnRewardedADLoaded,
                    &Ads::OnRewardADFailed, &Ads::OnRewardADClosed, &SDK::OnOlvoServiceReady})
        e->Clear();
    Ads::OnBannerADStartLoad.Clear();
    Ads::OnInterstitialADStartLoad.Clear();
    Ads::OnRewardedADStartLoad.Clear();
    Remote::OnRemoteFetchComplete.Clear();
    SDK::OnFirebaseReady.Clear();
    SDK::OnOlvoUserAuthResult.Clear();
    SDK::OnFirebaseUserAuthResult.Clear();
    SDK::OnDebuggerDisplayed.Clear();
    SDK::OnDeeplinkCallback.Clear();
}

// ---------------------------------------------------------------- configuration and identity

OlvoSDKModel& OlvoSDK::Model() {
    return OlvoSDKModel::Instance();
}

const OlvoSettings& OlvoSDK::Settings() {
    return OlvoSettings::Instance();
}

int OlvoSDK::BLevel() {
    return Model().BLevel();
}
void OlvoSDK::SetBLevel(int level) {
    Model().SetBLevel(level);
}
int OlvoSDK::BPlay() {
    return Model().BPlay();
}
void OlvoSDK::SetBPlay(int play) {
    Model().SetBPlay(play);
}

void OlvoSDK::SetUserBLevel(int level) {
    Analytics::SetUserProperty("b_level", std::to_string(level));
    Model().SetBLevel(level);
}

void OlvoSDK::SetUserBPlay(int play) {
    Analytics::SetUserProperty("b_play", std::to_string(play));
    Model().SetBPlay(play);
}

std::string OlvoSDK::UID() {
    const std::string& uid = Model().UserId();
    return uid.empty() ? QZTConfig::QZT_UID() : uid;
}

std::string OlvoSDK::UUID() {
    return QZTConfig::QZT_UUID();
}
std::string OlvoSDK::DeviceId() {
    return QZTConfig::QZT_DEVICE_ID();
}
std::string OlvoSDK::PushToken() {
    return QZTConfig::QZT_PUSH_TOKEN();
}
std::string OlvoSDK::AuthToken() {
    return QZTConfig::QZT_TOKEN();
}
std::string OlvoSDK::FirebaseId() {
    return QZTConfig::FIREBASE_ID();
}
std::string OlvoSDK::AdjustId() {
    return QZTConfig::ADJUST_ID();
}
std::string OlvoSDK::IDFA() {
    return QZTConfig::ADJUST_IDFA();
}
std::string OlvoSDK::GSADID() {
    return QZTConfig::ADJUST_ADID();
}
bool OlvoSDK::IsNewUser() {
    return QZTConfig::QZT_NEWUSER();
}

std::string OlvoSDK::CdnHost() {
    return _appServicesConfig ? _appServicesConfig->CdnHost() : "";
}

void OlvoSDK::ClearData() {
    Model().ClearData();
    engine::PrefsStore::DeleteAll();
    engine::PrefsStore::Save();
}

// ---------------------------------------------------------------- analytics

void OlvoSDK::LogEvent(const std::string& name, const nlohmann::json& parameters, int priority) {
    engine::Debug::Log(Tag + " LogEvent: " + name + " " +
                       (parameters.is_null() ? "{}" : Analytics::ForLog(parameters).dump()));
    if (priority < 0) priority = GetEventPriority(name);
    Analytics::Track(name, parameters, nullptr, priority);
}

void OlvoSDK::SetEventPriority(int priority, const std::vector<std::string>& eventNames) {
    for (const auto& n : eventNames)
        if (!n.empty()) _eventPriorities[n] = priority;
}

void OlvoSDK::SetEventPriority(int priority, const std::string& eventName) {
    SetEventPriority(priority, std::vector<std::string>{eventName});
}

int OlvoSDK::GetEventPriority(const std::string& eventName) {
    auto it = _eventPriorities.find(eventName);
    return it == _eventPriorities.end() ? static_cast<int>(EventPriority::Default) : it->second;
}

void OlvoSDK::SetUserProperty(const std::string& key, const std::string& value) {
    Analytics::SetUserProperty(key, value);
}

void OlvoSDK::SetUID(const std::string& uid) {
    Analytics::SetUserProperty("user_id", uid);
}

void OlvoSDK::SetScreen(const std::string& screen, const std::string& extra) {
    _currentScreen = screen;
    if (!_isInitialSuccess) {
        engine::Debug::LogWarning("[Olvo] :: SetScreen " + screen + " can not be set before SDK init!");
        return;
    }
    Analytics::SetCurrentScreen(screen, extra);
}

std::string OlvoSDK::GetNetworkStatus() {
    return NetworkStatusMonitor::GetNetworkStatus();
}

void OlvoSDK::LogSDKInfo(double seconds) {
    char boost[64];
    std::snprintf(boost, sizeof boost, "%.6f", seconds);
    EventSetting s;
    s.EnableFirebaseAnalytics = true;
    Analytics::Track("sdk_info",
                     {{"boost_time", boost},
                      {"device_id", DeviceId()},
                      {"version", Version},
                      {"network", GetNetworkStatus()}},
                     &s, -1);
}

// ---------------------------------------------------------------- crash reports

void OlvoSDK::CrashLog(const std::string& message) {
    engine::Debug::Log(Tag + " CrashLog: " + message);
    if (_isFirebaseReady) engine::CloudServices::Crash().Log(message);
}

void OlvoSDK::CrashLogException(const std::string& message) {
    engine::Debug::Log(Tag + " CrashLogException: " + message);
    if (_isFirebaseReady) engine::CloudServices::Crash().RecordNonFatal(message);
}

void OlvoSDK::CrashException(const std::exception& e) {
    if (_isFirebaseReady) engine::CloudServices::Crash().RecordNonFatal(e.what());
}

void OlvoSDK::CrashSetCustomKeys(const std::string& key, const std::string& value) {
    engine::Debug::Log(Tag + " CrashSetCustomKeys: " + key + "=" + value);
    if (_isFirebaseReady) engine::CloudServices::Crash().SetCustomKey(key, value);
}

// ---------------------------------------------------------------- remote configuration

void OlvoSDK::FetchAllRemote(bool immediately) {
    RemoteConfigManager::Instance().FetchAll(immediately);
}
std::string OlvoSDK::GetRemoteString(const std::string& key, const std::string& defaultValue) {
    return RemoteConfigManager::Instance().GetString(key, defaultValue);
}
int OlvoSDK::GetRemoteInt(const std::string& key, int defaultValue) {
    return RemoteConfigManager::Instance().GetInt(key, defaultValue);
}
long long OlvoSDK::GetRemoteLong(const std::string& key, long long defaultValue) {
    return RemoteConfigManager::Instance().GetLong(key, defaultValue);
}
double OlvoSDK::GetRemoteDouble(const std::string& key, double defaultValue) {
    return RemoteConfigManager::Instance().GetDouble(key, defaultValue);
}
float OlvoSDK::GetRemoteFloat(const std::string& key, float defaultValue) {
    return RemoteConfigManager::Instance().GetFloat(key, defaultValue);
}
bool OlvoSDK::GetRemoteBool(const std::string& key, bool defaultValue) {
    return RemoteConfigManager::Instance().GetBool(key, defaultValue);
}
std::map<std::string, std::string> OlvoSDK::GetRemoteAllValues() {
    return RemoteConfigManager::Instance().GetAllValues();
}

// ---------------------------------------------------------------- application information and pages

std::string OlvoSDK::SupportEmail() {
    return Settings().SupportEmail;
}
std::string OlvoSDK::PrivacyUrl() {
    return Settings().PriacyUrl;
}
std::string OlvoSDK::TermsUrl() {
    return Settings().TermsUrl;
}
std::string OlvoSDK::StoreUrl() {
    return Settings().AndroidStoreUrl;
}

const OlvoAppVersion& OlvoSDK::AppVersionRecord() {
    static const OlvoAppVersion v = OlvoAppVersion::Load();
    return v;
}
std::string OlvoSDK::AppVersion() {
    return AppVersionRecord().version;
}
std::string OlvoSDK::AppVersionCode() {
    return AppVersionRecord().code;
}
std::string OlvoSDK::AppVersionString() {
    return AppVersionRecord().ToString();
}

bool OlvoSDK::OpenURL(const std::string& url) {
    engine::Debug::Log("---- Olvo Open Url: " + url);
    return engine::CloudServices::Web().OpenPage(url);
}

bool OlvoSDK::OpenPrivacyPage() {
    if (PrivacyUrl().empty()) {
        LogE("PrivacyUrl is null");
        return false;
    }
    return OpenURL(PrivacyUrl());
}

bool OlvoSDK::OpenTermsPage() {
    if (TermsUrl().empty()) {
        LogE("TermsUrl is null");
        return false;
    }
    return OpenURL(TermsUrl());
}

void OlvoSDK::ShowRating() {
    ++_ratingRequests;
    LogI("ShowRating");
    engine::CloudServices::Web().RequestStoreRating(StoreUrl());
}

bool OlvoSDK::SetEmailFeedback(const std::string& email, const std::string& subject,
                               const std::string& body) {
    return engine::CloudServices::Web().SendMail(email, subject, body);
}

bool OlvoSDK::ShowDebugger() {
    if (!_isServiceReady) return false;
    OlvoDebugger::Instance().Show(false);
    return true;
}

bool OlvoSDK::ShowAdStatus() {
    if (!_isServiceReady) return false;
    OlvoDebugger::Instance().Show(true);
    return true;
}

} // namespace Olvo
