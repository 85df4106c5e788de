#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/PrefsStore.h"
#include "framework/core/App.h"
#include "framework/core/DefaultLogger.h"
#include "framework/support/EngineFixture.h"

using engine::LogCapture;

namespace {

std::vector<std::string>* gLog = nullptr;
void Note(const std::string& s) {
    if (gLog) gLog->push_back(s);
}

// What a kit sees of the host when it is made: which kits already exist.
std::string Present() {
    // The letters come in this fixed sequence and not in order of creation. "LPOE" means that
    // local storage, procedure, pool and event exist, whichever was made first.
    std::string s;
    if (App::LocalStorage()) s += "L";
    if (App::Procedure()) s += "P";
    if (App::Pool()) s += "O";
    if (App::Event()) s += "E";
    if (App::Res()) s += "R";
    if (App::Config()) s += "C";
    if (App::Audio()) s += "A";
    if (App::UI()) s += "U";
    if (App::Http()) s += "H";
    return s;
}

struct StandInKit {
    std::string name;
    // The name member is initialised before the body runs, so the line can use it. The host's
    // accessor for the new kit is still null here, which is why "make Pool" sees "LP" without an
    // O.
    explicit StandInKit(std::string n) : name(std::move(n)) { Note("make " + name + " sees " + Present()); }
    void Update() { Note("tick " + name); }
    void Destroy() { Note("destroy " + name); }
};

// Gives each of the six slots both an update and a destroy hook, though the host does not call
// them all. The expected logs show ticks for Audio and UI, and destroy calls for Audio, Pool,
// Config and Res. A host that starts calling another hook changes those lists.
void InstallStandIns() {
    const std::pair<AppKitSlot, const char*> slots[] = {
        {AppKitSlot::Pool, "Pool"},   {AppKitSlot::Res, "Res"}, {AppKitSlot::Config, "Config"},
        {AppKitSlot::Audio, "Audio"}, {AppKitSlot::UI, "UI"},   {AppKitSlot::Http, "Http"}};
    for (auto [slot, name] : slots) {
        // A lambda cannot capture a structured binding before C++20, and the factory runs long
        // after this loop has ended, so each one holds its own copy of the name.
        std::string n = name;
        App::InstallKit<StandInKit>(
            slot, [n](App&) { return std::make_unique<StandInKit>(n); }, [](StandInKit& k) { k.Update(); },
            [](StandInKit& k) { k.Destroy(); });
    }
}

struct Subscriber {
    void OnDeferred() { Note("deferred event"); }
};

// The start-up procedure stand-in: defers an event from its update hook.
class StandInLauncher : public FsmState<App> {
public:
    // The delegate added in OnEnter holds the address of this member, so the subscriber has to
    // live as long as the launcher does.
    Subscriber sub;
    void OnEnter(const FsmArgs& args) override {
        Note("enter launcher sees " + Present() + " args " + std::to_string(args.size()));
        App::Event()->AddEvent("Deferred", EventDelegate<>(&sub, &Subscriber::OnDeferred));
    }
    void OnUpdate() override {
        Note("tick procedure");
        App::Event()->DispatchEvent("Deferred", true);
    }
    // Records whether settings were still unsaved at the moment of leaving. The teardown test
    // expects "no", which pins the flush to a point before the procedure is left.
    void OnLeave() override {
        Note(std::string("leave launcher, unsaved settings: ") +
             (engine::PrefsStore::HasUnsavedChanges() ? "yes" : "no"));
    }
    void OnDestroy() override { Note("destroy launcher"); }
};

class AppTest : public EngineFixture {
protected:
    // The registrations are saved before the registry is cleared. Each test then starts with no
    // kit factories and installs just those it needs.
    void SetUp() override {
        EngineFixture::SetUp();
        gLog = &log;
        saved = App::SaveKitRegistry();
        App::ClearKitRegistry();
    }
    // The order matters: kits destroyed with the host still write through gLog, so the pointer is
    // cleared last, and the real registrations return only when no host is left that was built
    // from the others.
    void TearDown() override {
        EngineFixture::TearDown(); // destroys the host
        App::RestoreKitRegistry(std::move(saved));
        gLog = nullptr;
    }
    App::SavedKitRegistry saved;
    // Adds the component while the object is inactive, so startUpAppName is already set when
    // SetActive(true) wakes the host. On an active object the host would wake inside AddComponent.
    App* MakeHost() {
        auto* go = engine::GameObject::Create("App");
        go->SetActive(false);
        App* app = go->AddComponent<App>();
        app->startUpAppName = "VantorelleGame";
        go->SetActive(true);
        return app;
    }
    std::vector<std::string> log;
};

TEST_F(AppTest, WakeBuildsTheKitsInOrderAndEntersTheStartUpProcedure) {
    InstallStandIns();
    App::SetStartUpProcedure<StandInLauncher>();
    App* app = MakeHost();
    EXPECT_EQ(App::Instance(), app);
    EXPECT_EQ(engine::Application::targetFrameRate, 60);
    EXPECT_EQ(app->gameObject()->scene(), engine::SceneManager::DontDestroyScene());
    EXPECT_NE(std::dynamic_pointer_cast<DefaultLogger>(LogKit::Logger()), nullptr);
    EXPECT_EQ(LogKit::Logger(), app->Logger()) << "one logger for the facade and the resource kit";
    EXPECT_EQ(log, (std::vector<std::string>{
                       "make Pool sees LP",
                       "make Res sees LPOE",
                       "make Config sees LPOER",
                       "make Audio sees LPOERC",
                       "make UI sees LPOERCA",
                       "make Http sees LPOERCAU",
                       "enter launcher sees LPOERCAUH args 0",
                   }));
    // No factory is installed for these two slots, so their accessors stay null while the host
    // runs.
    EXPECT_EQ(App::Net(), nullptr);
    EXPECT_EQ(App::SubNet(), nullptr);
    EXPECT_NE(App::GetProcedure<StandInLauncher>(), nullptr);
}

TEST_F(AppTest, TickOrderRunsAnEventDeferredByTheProcedureBeforeTheUI) {
    InstallStandIns();
    App::SetStartUpProcedure<StandInLauncher>();
    MakeHost();
    // Drops the lines written during wake, leaving those of the single frame below.
    log.clear();
    engine::Engine::Instance().RunFrame();
    // The event queued by the procedure runs in the same frame, ahead of the UI tick, so the UI
    // already sees its effects.
    EXPECT_EQ(log, (std::vector<std::string>{"tick Audio", "tick procedure", "deferred event", "tick UI"}));
}

// With an empty registry the host still makes local storage, events and a pool by itself. A
// missing start-up procedure is logged and does not stop the wake.
TEST_F(AppTest, WithoutHigherLayersTheHostStillRunsItsOwnKits) {
    LogCapture capture;
    MakeHost();
    EXPECT_TRUE(capture.Contains("App: no start-up procedure is installed"));
    ASSERT_NE(App::Event(), nullptr);
    ASSERT_NE(App::LocalStorage(), nullptr);
    EXPECT_NE(App::Pool(), nullptr) << "the pools live in the host's own layer";
    EXPECT_EQ(App::UI(), nullptr);
    // Nothing is compared afterwards: the frame just has to get through with the UI and other kits
    // null.
    engine::Engine::Instance().RunFrame();
}

TEST_F(AppTest, PauseFlushesStoredSettingsAndResumeDoesNot) {
    MakeHost();
    App::LocalStorage()->SetData("k", 1);
    ASSERT_TRUE(engine::PrefsStore::HasUnsavedChanges());
    engine::Engine::Instance().SendApplicationPause(true);
    EXPECT_FALSE(engine::PrefsStore::HasUnsavedChanges());
    // This second value stays in memory. Resuming does not flush it, so reopening the file brings
    // back the 1 that was written at the pause.
    App::LocalStorage()->SetData("k", 2);
    engine::Engine::Instance().SendApplicationPause(false);
    EXPECT_TRUE(engine::PrefsStore::HasUnsavedChanges());
    // A restart sees the paused value only.
    std::string file = engine::PrefsStore::FilePath();
    engine::PrefsStore::Open(file);
    EXPECT_EQ(App::LocalStorage()->GetData("k", 0), 1);
}

TEST_F(AppTest, DestroyTearsDownInOrderFlushesAndReleasesTheKits) {
    InstallStandIns();
    App::SetStartUpProcedure<StandInLauncher>();
    App* app = MakeHost();
    App::LocalStorage()->SetData("coins", 5);
    log.clear();
    // Destroys the host at once, without waiting for a frame, so the log can be read on the next
    // line.
    engine::Object::DestroyImmediate(app->gameObject());
    // The 5 stored under "coins" was unsaved before the teardown, yet the launcher reports "no"
    // when it is left. Config and Res outlast the procedure, so its leave and destroy hooks can
    // still use them.
    EXPECT_EQ(log, (std::vector<std::string>{"destroy Audio", "destroy Pool",
                                             "leave launcher, unsaved settings: no", "destroy launcher",
                                             "destroy Config", "destroy Res"}));
    EXPECT_EQ(App::Instance(), nullptr);
    EXPECT_EQ(App::Event(), nullptr);
    EXPECT_EQ(App::UI(), nullptr);
    EXPECT_FALSE(engine::PrefsStore::HasUnsavedChanges());
}

TEST_F(AppTest, ClosingTheEngineLikeAPlayerFlushesOnce) {
    MakeHost();
    App::LocalStorage()->SetData("level", 3);
    // The path is fetched before Shutdown and the file is opened again afterwards, so the values
    // below come from disk and not from memory.
    std::string file = engine::PrefsStore::FilePath();
    engine::Engine::Instance().Shutdown();
    engine::PrefsStore::Open(file);
    // The registry is unscoped; the value is under the player id.
    EXPECT_EQ(engine::PrefsStore::GetString("STORAGE_ALL_KEYS_KEY"), R"({"level":0})");
    EXPECT_EQ(engine::PrefsStore::GetInt(engine::Platform::DeviceUniqueIdentifier() + "_level"), 3);
}

TEST_F(AppTest, NotificationPermissionByAndroidVersion) {
    const std::string cls = "com.olvo.androidplugin.AndroidPlugins";
    const std::string perm = "android.permission.POST_NOTIFICATIONS";
    // The permission is looked at from version 33 on. Version 32 logs no permission line and asks
    // for nothing, 33 with the permission granted logs True without a request, and 33 or 34
    // without it logs False and asks once.
    struct Case {
        int sdk;
        bool granted;
        bool logsHas;
        int requests;
    } cases[] = {{32, false, false, 0}, {33, true, true, 0}, {33, false, true, 1}, {34, false, true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sdk);
        // Clears the request count, which would otherwise carry over from the case before.
        engine::AndroidBridge::Reset();
        // Describes the pretended device: what the plugin's static call returns and whether the
        // permission is held. The host asks while it wakes, so this has to be set before MakeHost.
        engine::AppConfig::Set("deviceProfile",
                               {{"staticCalls", {{cls, {{"GetAndroidSystemVersion", c.sdk}}}}},
                                {"permissions", {{perm, c.granted}}}});
        App::SetStartUpProcedure<StandInLauncher>();
        LogCapture capture;
        App* app = MakeHost();
        EXPECT_TRUE(capture.Contains("sdkInt = " + std::to_string(c.sdk)));
        EXPECT_EQ(capture.Contains(std::string("hasPermission = ") + (c.granted ? "True" : "False")),
                  c.logsHas);
        EXPECT_EQ(engine::AndroidBridge::RequestCount(perm), c.requests);
        EXPECT_NE(App::GetProcedure<StandInLauncher>(), nullptr);
        // Each case needs a host that wakes afresh, so the current one goes before the next is
        // made.
        engine::Object::DestroyImmediate(app->gameObject());
    }
}

TEST_F(AppTest, ABridgeFailureIsSilentAndStartUpGoesOn) {
    App::SetStartUpProcedure<StandInLauncher>();
    LogCapture capture;
    MakeHost(); // no device profile: the plugin class does not exist
    EXPECT_FALSE(capture.Contains("sdkInt"));
    EXPECT_FALSE(capture.Contains("hasPermission"));
    EXPECT_NE(App::GetProcedure<StandInLauncher>(), nullptr);
}

TEST_F(AppTest, SavedRegistrationsComeBack) {
    // SetUp has already cleared the registry, so this snapshot is an empty one.
    App::SavedKitRegistry none = App::SaveKitRegistry();
    // Passes a copy, since saved is needed again below and in TearDown.
    App::RestoreKitRegistry(saved); // the real registrations of the linked layers
    // Whether an audio factory exists depends on the layers linked into the test program, so the
    // answer is remembered and compared later, not assumed.
    bool hadAudio = App::HasKitFactory(AppKitSlot::Audio);
    App::RestoreKitRegistry(std::move(none));
    EXPECT_FALSE(App::HasKitFactory(AppKitSlot::Audio));
    App::RestoreKitRegistry(saved);
    EXPECT_EQ(App::HasKitFactory(AppKitSlot::Audio), hadAudio);
    App::ClearKitRegistry();
}

TEST_F(AppTest, ProcedureDataStore) {
    MakeHost();
    // The type is spelled out because a bare literal would not be deduced as std::string, the type
    // the value is read back with.
    App::SetData<std::string>("name", "v");
    App::SetData("count", 3);
    EXPECT_EQ(App::GetData<std::string>("name"), "v");
    EXPECT_EQ(App::GetData<int>("count"), 3);
    // A missing key yields the type's zero value and no error.
    EXPECT_EQ(App::GetData<int>("absent"), 0);
    EXPECT_EQ(App::GetProcedure<StandInLauncher>(), nullptr) << "never entered";
}

TEST_F(AppTest, AFailingKitTickDoesNotStopTheOthers) {
    InstallStandIns();
    App::InstallKit<StandInKit>(
        AppKitSlot::Audio, [](App&) { return std::make_unique<StandInKit>("Audio"); },
        [](StandInKit&) { throw std::runtime_error("audio broke"); });
    App::SetStartUpProcedure<StandInLauncher>();
    MakeHost();
    log.clear();
    LogCapture capture;
    engine::Engine::Instance().RunFrame();
    EXPECT_TRUE(capture.Contains("audio broke"));
    EXPECT_EQ(log, (std::vector<std::string>{"tick procedure", "deferred event", "tick UI"}));
}

} // namespace
