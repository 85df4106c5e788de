#include "delivery/ProcedureGame.h"
#include "delivery/StartUpFixture.h"
#include "framework/core/Define.h"

using engine::LogCapture;

namespace {
const std::string kRoot = "Assets/VantorelleGame/Bundles/Root/Root.prefab";
}

struct ProcedureLauncherTest : StartUpFixture {
    std::vector<std::string> order;
    LogCapture log;

    // Subscribes to both launcher events (the host's bus exists once it woke) and notes the log line
    // of the initialisation where it falls between them.
    void Watch() {
        App::Event()->AddEvent(Define::Event::EnterLauncherProcedure,
                               EventDelegate<>([this] { Note("enter"); }));
        App::Event()->AddEvent(Define::Event::ExitLauncherProcedure,
                               EventDelegate<>([this] { Note("exit"); }));
    }
    void Note(const std::string& what) {
        if (log.Contains("初始化完成，耗时：") &&
            std::find(order.begin(), order.end(), "init log") == order.end())
            order.push_back("init log");
        order.push_back(what);
    }
    // The launcher dispatches its enter event while the host wakes, before a test could subscribe:
    // make the host with the launcher held back, subscribe, then start it as waking does.
    void StartWithWatch() {
        MakeHost(false);
        Watch();
        App::ChangeProcedure<ProcedureLauncher>({});
    }
    bool Stopped() const { return engine::Engine::Instance().QuitRequested(); }
};

TEST_F(ProcedureLauncherTest, OfflineStartUpFromTheBuildInitialisesThePackageAndEntersTheGameProcedure) {
    StartWithWatch();
    ASSERT_TRUE(StepUntil([] { return App::GetProcedure<ProcedureGame>() != nullptr; }, 200))
        << "the launcher did not hand over";
    EXPECT_EQ(order, (std::vector<std::string>{"enter", "init log", "exit"}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Log, "ms"));
    ASSERT_NE(App::Res()->DefaultPackage(), nullptr);
    EXPECT_EQ(App::Res()->DefaultPackage(), App::Res()->TryGetPackage("DefaultPackage"));
    EXPECT_EQ(App::Res()->DefaultPackage()->PlayMode(), engine::EPlayMode::OfflinePlayMode);
    EXPECT_EQ(App::Procedure()->GetCurrentState(), App::GetProcedure<ProcedureGame>());
    EXPECT_FALSE(Stopped());
    Steps(5);
    // The root template comes with the screens; until it is authored the game procedure says so by name.
    if (!App::Res()->DefaultPackage()->Has(kRoot))
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ProcedureGame: the game root template " + kRoot));
    else // building it needs the game's components, which only the full game links
        EXPECT_EQ(App::Res()->CachedHandleCount(ProcedureGame::Tag), 1u);
}

// Host mode with nothing downloaded yet: the package starts from the packaged manifest and reads
// the packaged bundles, so start-up goes on without the CDN.
TEST_F(ProcedureLauncherTest, HostStartUpReadsThePackagedBundlesUntilSomethingIsDownloaded) {
    UseTemporaryFolders();
    const std::filesystem::path build = std::string(VT_BINARY_DIR) + "/data";
    std::filesystem::copy(build / "yoo", packaged / "yoo", std::filesystem::copy_options::recursive);
    std::filesystem::copy_file(build / "BuildinFileManifest.json", packaged / "BuildinFileManifest.json");
    WriteSettings(2);
    StartWithWatch();
    ASSERT_TRUE(StepUntil([] { return App::GetProcedure<ProcedureGame>() != nullptr; }, 200))
        << "the launcher did not hand over";
    EXPECT_EQ(order, (std::vector<std::string>{"enter", "init log", "exit"}));
    auto package = App::Res()->DefaultPackage();
    ASSERT_NE(package, nullptr);
    EXPECT_EQ(package->PlayMode(), engine::EPlayMode::HostPlayMode);
    ASSERT_NE(package->ActiveManifest(), nullptr);
    for (auto& b : package->ActiveManifest()->bundles) {
        EXPECT_TRUE(package->IsBuildin(b)) << b.name;
        EXPECT_FALSE(package->IsCached(b)) << b.name;
    }
    EXPECT_TRUE(package->Has("Assets/VantorelleGame/Bundles/Configs/MainLevelDB.json"));
    EXPECT_FALSE(Stopped());
}

TEST_F(ProcedureLauncherTest, TheLauncherIsTheHostsStartUpProcedure) {
    MakeHost(true);
    EXPECT_NE(App::GetProcedure<ProcedureLauncher>(), nullptr);
    EXPECT_TRUE(StepUntil([] { return App::GetProcedure<ProcedureGame>() != nullptr; }, 200));
}

TEST_F(ProcedureLauncherTest, SimulatedStartUpInstantiatesTheRootTemplateAndKeepsItCached) {
    UseTemporaryFolders();
    WriteSettings(0);
    WriteAsset(kRoot, R"({"objects":[{"name":"GameRoot","children":[{"name":"Splash"}]}]})");
    StartWithWatch();
    ASSERT_TRUE(StepUntil(
        [] {
            auto* g = App::GetProcedure<ProcedureGame>();
            return g && g->GameRoot();
        },
        200));
    EXPECT_EQ(order, (std::vector<std::string>{"enter", "init log", "exit"}));
    engine::GameObject* root = App::GetProcedure<ProcedureGame>()->GameRoot();
    EXPECT_EQ(root->name, "GameRoot");
    EXPECT_EQ(root->transform()->parent(), nullptr);
    EXPECT_EQ(App::Res()->CachedHandleCount(ProcedureGame::Tag), 1u);
    EXPECT_EQ(App::Res()->DefaultPackage()->PlayMode(), engine::EPlayMode::EditorSimulateMode);
}

// Start-up cannot go on: the reason is logged and the application closes with a non-zero code, and
// neither the exit event nor the game procedure follows.
TEST_F(ProcedureLauncherTest, AStartUpThatCannotGoOnIsLoggedAndExitsNonZero) {
    struct Case {
        const char* name;
        int playMode; // -1: no settings asset at all
        bool packaged;
        const char* logged;
    } cases[] = {
        {"web play mode", 3, false, "暂不支持..."},
        {"unknown play mode", 9, false, "暂不支持..."},
        {"no packaged package", 1, false,
         "启动失败：package DefaultPackage did not initialise: no packaged version file"},
        {"no settings", -1, false, "需要在Resources创建GameSetting文件"},
        {"no element for the default package", -2, false, "lists no package named \"DefaultPackage\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        UseTemporaryFolders();
        if (c.playMode >= 0) WriteSettings(c.playMode);
        if (c.playMode == -2) WriteSettings(0, "OtherPackage");
        order.clear();
        log.Clear();
        StartWithWatch();
        Steps(10);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.logged));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "启动失败："));
        EXPECT_EQ(order, (std::vector<std::string>{"enter"}));
        EXPECT_EQ(App::GetProcedure<ProcedureGame>(), nullptr);
        EXPECT_NE(App::GetProcedure<ProcedureLauncher>(), nullptr);
        EXPECT_TRUE(Stopped());
        EXPECT_EQ(engine::Engine::Instance().ExitCode(), ProcedureLauncher::StartUpFailedExitCode);
    }
}

TEST_F(ProcedureLauncherTest, AMissingRootTemplateIsNamedAndEndsTheStartUp) {
    UseTemporaryFolders();
    WriteSettings(0);
    MakeHost(true);
    Steps(10);
    ASSERT_NE(App::GetProcedure<ProcedureGame>(), nullptr);
    EXPECT_EQ(App::GetProcedure<ProcedureGame>()->GameRoot(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "启动失败：ProcedureGame: the game root template " +
                                                          kRoot + " cannot be loaded; no game root is made"));
    EXPECT_TRUE(Stopped()) << "no empty screen that runs on";
    EXPECT_EQ(engine::Engine::Instance().ExitCode(), ProcedureLauncher::StartUpFailedExitCode);
}
