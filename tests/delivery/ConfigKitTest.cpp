/*
 * Runs ConfigKit inside a host: it loads a config package, reads a JSON table from it and looks up
 * rows by type and id. Package loads go through RunLoad, a coroutine that collects callbacks,
 * progress and errors in a shared Outcome while the test steps frames. A package has to be loaded
 * before LoadConfig can read a table out of it. The tests cover the CDN tree served on loopback,
 * an address that cannot be reached, and editor simulation.
 */
#include "delivery/ConfigKit.h"
#include "delivery/HostCdnFixture.h"
#include "delivery/PackageDownloadMgr.h"

using engine::LogCapture;

namespace {

// The tests' own table type (the game defines none): rows of a name and a value by id.
struct SampleRow : TableItemBase {
    std::string name;
    int value = 0;
};
// A second row type without content, used to ask for an existing row under the wrong type.
struct OtherRow : TableItemBase {};
struct SampleTable : TableBase {
    // parse and at() throw on broken text or a missing field, so a malformed table fails the load
    // instead of giving half-filled rows. If an id appears twice, the later row replaces the
    // earlier one.
    void Deserialize(const std::string& jsonData) override {
        auto j = nlohmann::json::parse(jsonData);
        for (auto& r : j.at("rows")) {
            auto row = std::make_shared<SampleRow>();
            row->name = r.at("name").get<std::string>();
            row->value = r.at("value").get<int>();
            _dataDic[r.at("id").get<int>()] = row;
        }
    }
};
// Stands for a table that never gets stored: it is asked for before any load, and again after a
// load that fails.
struct UnloadedTable : TableBase {
    void Deserialize(const std::string&) override {}
};

constexpr const char* kTable = "Assets/VantorelleGame/ConfigTables/SampleTable.json";

} // namespace

// The configuration kit in a host with the resource kit, over the CDN tree the build publishes.
struct ConfigKitTest : HostCdnFixture {
    LogCapture log;
    struct Outcome {
        int success = 0, failure = 0;
        float progress = -1;
        bool finished = false;
        std::string error;
    };

    void SetUp() override {
        HostCdnFixture::SetUp();
        // The download manager is a single shared instance, so it is dropped before and after each
        // test to keep one test's package state out of the next.
        PackageDownloadMgr::DestroyInstance();
        ConfigKit::InstallIntoHost();
    }
    void TearDown() override {
        PackageDownloadMgr::DestroyInstance();
        HostCdnFixture::TearDown();
    }
    // The shipped settings asset, with the loopback server (serving `root`) as the CDN.
    void ServeBuildCdn() {
        // The server starts first because the settings need its address. Both the main and the
        // fallback address point at it, so no request leaves for the address in the shipped
        // settings.
        server = std::make_unique<vt_test::TestHttpServer>(std::string(VT_BINARY_DIR) + "/cdn");
        ASSERT_TRUE(server->ok());
        MakeHost(false);
        ASSERT_NE(GameSettingData::Setting(), nullptr) << "the build's settings asset";
        GameSettingData::Setting()->SetCdnUrl(server->Url(""));
        GameSettingData::Setting()->SetCdnUrlFallback(server->Url(""));
    }
    ConfigKit& Kit() { return *App::Config(); }
    // The arguments are taken by value so that they live in the coroutine's own frame, since the
    // caller does not keep the task. An exception from the load ends up in error, and finished is
    // set on both paths, so the waiting loop ends either way.
    engine::Task<void> RunLoad(std::shared_ptr<Outcome> o, std::string package, std::string generation) {
        try {
            std::function<void()> success = [o] { ++o->success; }, failure = [o] { ++o->failure; };
            std::function<void(float)> progress = [o](float p) { o->progress = p; };
            auto load = Kit().LoadPackage(package, generation, success, failure, progress);
            co_await load;
        } catch (const std::exception& e) {
            o->error = e.what();
        }
        o->finished = true;
    }
    // Starts the load and steps frames until it has ended, successfully or not. The callbacks hold
    // shared copies of the outcome, so it stays valid for as long as one of them can still run.
    std::shared_ptr<Outcome> LoadPackage(std::string package = ConfigKit::PackageName,
                                         std::string generation = "1") {
        auto o = std::make_shared<Outcome>();
        RunLoad(o, std::move(package), std::move(generation)).Forget();
        EXPECT_TRUE(StepUntil([&] { return o->finished; }));
        return o;
    }
    // Returns an empty string on success and "failed: " with the reason otherwise, so a test can
    // check for either without handling exceptions.
    template <class T> std::string LoadConfig(const std::string& path) {
        std::string error;
        bool done = false;
        auto run = [&]() -> engine::Task<void> {
            try {
                co_await Kit().LoadConfig<T>(path);
            } catch (const std::exception& e) {
                error = std::string("failed: ") + e.what();
            }
            done = true;
        };
        run().Forget();
        EXPECT_TRUE(StepUntil([&] { return done; }));
        return error;
    }
};

TEST_F(ConfigKitTest, TheTableIsLoadedFromTheHostPackageTheBuildPublishes) {
    ServeBuildCdn();
    auto o = LoadPackage();
    EXPECT_EQ(o->error, "");
    EXPECT_EQ(o->success, 1);
    EXPECT_EQ(o->failure, 0);
    EXPECT_FLOAT_EQ(o->progress, 1.f);
    EXPECT_TRUE(Kit().IsInitialized());
    EXPECT_TRUE(log.Contains("加载成功"));
    EXPECT_TRUE(log.Contains("获取本地版本号：1.0.0, 1, ConfigPackage")) << "the settings element's version";
    // The version is stored under a key made from the generation, here the default "1" of
    // LoadPackage.
    EXPECT_EQ(App::LocalStorage()->GetData(PackageDownloadMgr::VersionKey("1"), ""), "1.0.0");
    auto package = App::Res()->TryGetPackage(ConfigKit::PackageName);
    ASSERT_NE(package, nullptr);
    EXPECT_EQ(package->PlayMode(), engine::EPlayMode::HostPlayMode);

    ASSERT_EQ(LoadConfig<SampleTable>(kTable), "");
    auto row = Kit().GetTableItem<SampleTable, SampleRow>(2);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->name, "lantern");
    EXPECT_EQ(row->value, 25);
    EXPECT_EQ(Kit().GetTable<SampleTable>()->GetDataDic().size(), 3u);
    EXPECT_EQ(App::Res()->CachedHandleCount(kTable), 0u) << "the text is released once read";
    // Releasing the text also lets go of the bundle it came from; the table lives on in its own
    // rows.
    EXPECT_EQ(package->LoadedBundleCount(), 0u);
}

TEST_F(ConfigKitTest, MissingTablesAndRowsAreLoggedAndGiveNone) {
    ServeBuildCdn();
    LoadPackage();
    EXPECT_EQ(Kit().GetTable<UnloadedTable>(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "不存在配置：(anonymous namespace)::UnloadedTable"));
    ASSERT_EQ(LoadConfig<SampleTable>(kTable), "");
    EXPECT_EQ((Kit().GetTableItem<SampleTable, SampleRow>(9)), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "不存在该id：id = 9,table = (anonymous namespace)::SampleTable"));
    // The log is emptied so that the count below covers the next call alone. Asking for a row
    // under the wrong type gives none without a line, unlike an unknown id, which is logged as an
    // error.
    log.Clear();
    EXPECT_EQ((Kit().GetTableItem<SampleTable, OtherRow>(1)), nullptr) << "a row of another type";
    EXPECT_EQ(log.Lines().size(), 0u);
    // A second load replaces the first table.
    SampleTable* first = Kit().GetTable<SampleTable>();
    ASSERT_EQ(LoadConfig<SampleTable>(kTable), "");
    EXPECT_NE(Kit().GetTable<SampleTable>(), first);
    // A text that is not there fails the load, stores nothing and keeps its tag.
    const std::string missing = "Assets/VantorelleGame/ConfigTables/Missing.json";
    EXPECT_NE(LoadConfig<UnloadedTable>(missing).find("failed"), std::string::npos);
    // A load that succeeds leaves no handle behind, but this failed one still counts 1.
    EXPECT_EQ(App::Res()->CachedHandleCount(missing), 1u);
    EXPECT_EQ(Kit().GetTable<UnloadedTable>(), nullptr);
}

TEST_F(ConfigKitTest, AFailedDownloadCallsTheFailureCallbackAndFailsTheTask) {
    MakeHost(false);
    ASSERT_NE(GameSettingData::Setting(), nullptr) << "the build's settings asset";
    GameSettingData::Setting()->SetCdnUrl("http://127.0.0.1:9");
    // The fallback must be unreachable too, otherwise the download could still succeed through it.
    GameSettingData::Setting()->SetCdnUrlFallback("http://127.0.0.1:9");
    auto o = LoadPackage();
    EXPECT_EQ(o->success, 0);
    EXPECT_EQ(o->failure, 1);
    // The failure shows up twice, once through the callback and once as an exception with this
    // text, so a caller may rely on either.
    EXPECT_EQ(o->error, "Fail");
    EXPECT_FALSE(Kit().IsInitialized());
}

// Editor simulation initialises the package that was asked for and reports how that went.
TEST_F(ConfigKitTest, SimulationInitialisesTheNamedPackageAndReportsItsResult) {
    UseTemporaryFolders();
    WriteHostSettings("Tables", 0);
    MakeHost(false);
    auto o = LoadPackage("Tables", "1");
    EXPECT_EQ(o->success, 1);
    EXPECT_EQ(o->failure, 0);
    EXPECT_EQ(o->error, "");
    EXPECT_TRUE(Kit().IsInitialized());
    ASSERT_NE(App::Res()->TryGetPackage("Tables"), nullptr);
    // The default package was not created along the way, which shows that the name passed in
    // decides and not the constant.
    EXPECT_EQ(App::Res()->TryGetPackage(ConfigKit::PackageName), nullptr);
    // A second load of the initialised package reports success again.
    EXPECT_EQ(LoadPackage("Tables", "1")->success, 1);
    // A package the manager cannot make is a failure, not a silent end.
    App::Res()->Destroy();
    auto failed = LoadPackage("Tables", "1");
    EXPECT_EQ(failed->failure, 1);
    EXPECT_EQ(failed->success, 0);
}
