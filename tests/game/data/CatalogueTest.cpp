/*
 * Runs the level catalogue through its whole life: loading a packaged or downloaded table,
 * skipping bad records, replacing the table over HTTP, and caching or deleting level bundles.
 * Tests put a table at PersistentPath, create the singleton through Catalogue, and read the number
 * of records to learn which table won: six for the packaged one, eight for the CDN one. Hot
 * updates start from FetchCompletes, which publishes remote values and then the event, and need
 * frames to run before anything arrives. A loopback server serves a copy of the CDN file and
 * counts requests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

#include "delivery/DownloadUtil.h"
#include "delivery/PathUtil.h"
#include "delivery/ResKit.h"
#include "engine/core/Debug.h"
#include "engine/web/TestHttpServer.h"
#include "engine/web/WebRequest.h"
#include "framework/core/EventKit.h"
#include "game/data/GameConst.h"
#include "game/data/GameInterADRemoteConfig.h"
#include "game/data/MainLevelDBJsonConfig.h"
#include "support/GameFixture.h"
#include "support/RealTimeWait.h"
#include "support/RemoteValues.h"

namespace fs = std::filesystem;

namespace {
const std::string kCdnCopy =
    std::string(VT_SOURCE_DIR) + "/content/cdn/level-configs/main_level_db_release.json";

// A file that cannot be opened gives an empty string, not an error.
std::string ReadText(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}
// Creates missing parent folders first, since opening a stream does not, and replaces any earlier
// content.
void WriteText(const fs::path& p, const std::string& s) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << s;
}

class CatalogueTest : public GameFixture {
protected:
    fs::path served;
    std::unique_ptr<vt_test::TestHttpServer> server;

    // The base set-up comes first because the served folder lies under dataDir. Serving a copy
    // lets a test add broken files without touching the content in the source tree.
    void SetUp() override {
        GameFixture::SetUp();
        served = fs::path(dataDir) / "served";
        fs::create_directories(served / "level-configs");
        fs::copy_file(kCdnCopy, served / "level-configs" / "main_level_db_release.json");
    }
    // Reverse order of set-up: the server stops before the base fixture is torn down.
    void TearDown() override {
        server.reset();
        GameFixture::TearDown();
    }
    void StartServer() {
        server = std::make_unique<vt_test::TestHttpServer>(served.string());
        ASSERT_TRUE(server->ok());
    }
    std::string ReleaseUrl() const { return server->Url("/level-configs/main_level_db_release.json"); }
    // The table is chosen when the instance is created. A test must therefore write its file
    // before the first call, and call DestroyInstance before it tries another file.
    static MainLevelDBJsonConfig& Catalogue() {
        auto& c = MainLevelDBJsonConfig::Instance();
        c.Touch();
        return c;
    }
    // The place the catalogue loads from at creation and the place a successful hot update writes
    // to, so tests can both plant a table and inspect the result here.
    static std::string PersistentPath() {
        return PathUtil::GetDownloadPath(TaskModule::LevelDB, "MainLevelDBJsonConfig", Suffix::Json);
    }
    // The first remote fetch of the run completes with these values.
    static void FetchCompletes(const nlohmann::json& values) {
        // The values must be in place before the event goes out, because the event is what makes
        // listeners act on them.
        testsupport::SetRemoteValues(values);
        App::Event()->DispatchEvent(GameConst::Event_FirebaseRemoteConfigFetchComplete, false);
    }
    // Steps until `done` holds, for at most `maxFrames` frames: for work the frame loop does itself.
    template <class F> bool StepUntil(F done, int maxFrames) {
        // The condition is tested before each frame and once more after the last, so one that
        // already holds costs no frame and one met by the final frame still counts.
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            engine::Engine::Instance().RunFrame();
            usleep(1000);
        }
        return done();
    }
    // Steps until `done` holds, for waits on the loopback server: the ceiling is wall time.
    template <class F> bool StepUntil(F done) {
        return vt_test::StepUntilInTime([] { engine::Engine::Instance().RunFrame(); }, done);
    }
    // Asks the server for its request list and counts the entries that begin with the path, so an
    // entry with a query string counts too. The reply arrives through the frame loop, hence the
    // wait before returning, and the callback writes to locals of this method.
    int RequestsFor(const std::string& path) {
        bool done = false;
        int n = 0;
        auto r = engine::WebRequest::Get(server->Url("/__stats"));
        r->Send([&](engine::WebRequest& req) {
            // The last argument turns off exceptions: text that is not JSON gives a discarded
            // value, which is_object rejects, leaving the count at zero.
            auto j = nlohmann::json::parse(req.text(), nullptr, false);
            if (j.is_object())
                for (auto& p : j["requests"])
                    if (p.template get<std::string>().rfind(path, 0) == 0) ++n;
            done = true;
        });
        StepUntil([&] { return done; });
        return n;
    }
    // Both parts are needed: an empty queue alone does not say that the running download has
    // ended.
    bool DownloadsIdle() { return DownloadUtil::QueueCount() == 0 && !DownloadUtil::IsDownloading(); }
};
} // namespace

TEST_F(CatalogueTest, PackagedCopyWhenNothingWasDownloaded) {
    auto& c = Catalogue();
    ASSERT_EQ(c.datas.size(), 6u);
    EXPECT_EQ(c.GetLevelData(0)->id, "l01_kitchen_normal");
    EXPECT_EQ(c.GetLevelData(5)->id, "l06_workshop_normal");
    // Six records have indices 0 to 5, so 6 is the first one past the end. Both it and -1 give
    // null instead of reading outside the table.
    EXPECT_EQ(c.GetLevelData(6), nullptr);
    EXPECT_EQ(c.GetLevelData(-1), nullptr);
    EXPECT_EQ(c.GetLevelData("l03_harbour_theme")->level_play_type, LevelPlayType::StageDisplay);
    EXPECT_EQ(c.GetLevelData("nope"), nullptr);
    // The content the game ships: every display mode, time and life limits, the tutorial level plain.
    std::set<int> types;
    bool anyTime = false, anyLife = false;
    for (auto& d : c.datas) {
        types.insert(static_cast<int>(d->level_play_type));
        anyTime |= d->time > 0;
        anyLife |= d->life > 0;
    }
    // A set drops repeats, so six records spread over four modes still compare equal, while a
    // missing or additional mode fails.
    EXPECT_EQ(types, (std::set<int>{1, 2, 3, 4}));
    EXPECT_TRUE(anyTime && anyLife);
    EXPECT_EQ(c.datas[0]->time, 0);
    EXPECT_EQ(c.datas[0]->life, 0);
}

TEST_F(CatalogueTest, DownloadedCopyIsPreferredAndABrokenOneFallsBack) {
    WriteText(PersistentPath(), ReadText(kCdnCopy));
    EXPECT_EQ(Catalogue().datas.size(), 8u);

    // The live instance keeps the table it loaded, so it has to go before the cut-off file can be
    // tried. The parse error is then logged, and the packaged six records take over from the
    // eight.
    MainLevelDBJsonConfig::DestroyInstance();
    WriteText(PersistentPath(), "{\"datas\": [ {\"id\": ");
    engine::LogCapture log;
    EXPECT_EQ(Catalogue().datas.size(), 6u);
    EXPECT_TRUE(log.Contains("LoadConfigFromPersistent Exception: "));
}

TEST_F(CatalogueTest, RecordsOutsideTheAllowListAreSkipped) {
    // The second record fails on its id and the third on its a_g. The two others stay, and the
    // last of them moves up to index 1.
    WriteText(PersistentPath(),
              R"({"datas":[{"id":"l01_kitchen_normal","a_g":"1","level_play_type":1,"level_type_param":"16"},
        {"id":"../evil","a_g":"1","level_play_type":1,"level_type_param":"16"},
        {"id":"l02_garden_normal","a_g":"1?x=2","level_play_type":1,"level_type_param":"16"},
        {"id":"l03_harbour_theme","a_g":"3","level_play_type":2,"level_type_param":"3*2#4*1"}]})");
    engine::LogCapture log;
    auto& c = Catalogue();
    ASSERT_EQ(c.datas.size(), 2u);
    EXPECT_EQ(c.datas[1]->id, "l03_harbour_theme");
    EXPECT_EQ(log.Count("MainLevelDB: skipped record"), 2);
}

TEST_F(CatalogueTest, RecordsNoDisplayModeCanPlayAreSkippedWithTheirReason) {
    struct Case {
        int type;
        const char* param;
        const char* why; // empty: the record is kept
    };
    // The reasons are matched as parts of the log line, so a row may hold just the telling piece.
    // "99999" is a number and is still refused, so the item count has an upper limit too. Mode 4
    // takes both a plain count and a count followed by "#" and more text.
    const Case cases[] = {
        {1, "16", ""},
        {2, "3*2#4*1", ""},
        {3, "4#10#1", ""},
        {4, "12", ""},
        {4, "1#t05", ""},
        {0, "16", "level_play_type 0 is not a display mode"},
        {7, "16", "level_play_type 7 is not a display mode"},
        {-1, "16", "level_play_type -1 is not a display mode"},
        {1, "", "level_type_param \"\" is not a number of items"},
        {1, "-3", "level_type_param \"-3\" is not a number of items"},
        {1, "lots", "level_type_param \"lots\" is not a number of items"},
        {1, "99999", "level_type_param \"99999\" is not a number of items"},
        {2, "3*2#4", "has a stage \"4\" that is not <types>*<shown each>"},
        {2, "3*0", "has a stage \"3*0\""},
        {3, "4#10", "is not <cells>#<types>#<shown each>"},
        {3, "4#x#1", "is not <cells>#<types>#<shown each>"},
        {4, "#t05", "does not start with a number of items"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.param);
        MainLevelDBJsonConfig::DestroyInstance();
        // The record under test sits between two good ones. Three records mean it was kept. Two,
        // with l10_after at index 1, mean it was dropped and loading went on behind it.
        nlohmann::json doc = {
            {"datas",
             {{{"id", "l01_kitchen_normal"}, {"level_play_type", 1}, {"level_type_param", "16"}},
              {{"id", "l09_odd"}, {"level_play_type", c.type}, {"level_type_param", c.param}},
              {{"id", "l10_after"}, {"level_play_type", 1}, {"level_type_param", "8"}}}}};
        WriteText(PersistentPath(), doc.dump());
        engine::LogCapture log;
        auto& catalogue = Catalogue();
        // Tests the first character: an empty reason starts with the terminating zero and so
        // selects the branch for kept records.
        if (*c.why) {
            ASSERT_EQ(catalogue.datas.size(), 2u);
            EXPECT_EQ(catalogue.datas[1]->id, "l10_after");
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "MainLevelDB: skipped record 'l09_odd': "));
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.why));
        } else {
            EXPECT_EQ(catalogue.datas.size(), 3u);
            EXPECT_EQ(log.Count("skipped record"), 0);
        }
    }
    // A negative time or life allowance is no level either.
    for (const char* member : {"time", "life"}) {
        MainLevelDBJsonConfig::DestroyInstance();
        // Mode and parameter are valid here, so the negative member is the sole ground for the
        // skip.
        nlohmann::json doc = {
            {"datas",
             {{{"id", "l09_odd"}, {"level_play_type", 1}, {"level_type_param", "16"}, {member, -5}},
              {{"id", "l10_after"}, {"level_play_type", 1}, {"level_type_param", "8"}}}}};
        WriteText(PersistentPath(), doc.dump());
        engine::LogCapture log;
        ASSERT_EQ(Catalogue().datas.size(), 1u) << member;
        EXPECT_EQ(Catalogue().datas[0]->id, "l10_after") << member;
        EXPECT_TRUE(log.Contains(std::string(member) + " -5 is negative")) << member;
    }
}

TEST_F(CatalogueTest, HotUpdateAgainstALoopbackServer) {
    StartServer();
    auto& c = Catalogue();
    ASSERT_EQ(c.datas.size(), 6u);
    // The served folder has no debug.json, so reaching eight records shows that the release
    // address was used.
    FetchCompletes({{"main_level_db",
                     {{"debug", server->Url("/level-configs/debug.json")}, {"release", ReleaseUrl()}}}});
    // The reference c stays valid throughout: the update exchanges the records inside the living
    // instance and does not create a new one.
    ASSERT_TRUE(StepUntil([&] { return c.datas.size() == 8u; }));
    // The new table can be visible before the queue has emptied, so this is a separate wait.
    ASSERT_TRUE(StepUntil([&] { return DownloadsIdle(); }));
    EXPECT_EQ(RequestsFor("/level-configs/main_level_db_release.json"), 1);
    EXPECT_EQ(ReadText(PersistentPath()), ReadText(kCdnCopy))
        << "the file is written where the next start reads";

    // The stored address reached the disk: a crash now and a relaunch see it.
    Restart();
    EXPECT_EQ(App::LocalStorage()->GetData("main_level_db_release", std::string()), ReleaseUrl());
    auto& again = Catalogue();
    EXPECT_EQ(again.datas.size(), 8u) << "the next start loads the downloaded copy";
    // The address equals the stored one, so nothing is fetched. The thirty frames give an unwanted
    // request time to show up, and the server, which outlives the restart, still counts one.
    FetchCompletes({{"main_level_db", {{"debug", ""}, {"release", ReleaseUrl()}}}});
    Frames(30);
    EXPECT_TRUE(DownloadsIdle()) << "same address: no second request";
    EXPECT_EQ(RequestsFor("/level-configs/main_level_db_release.json"), 1);
}

TEST_F(CatalogueTest, FailingOrBrokenHotUpdateLeavesEverythingAsItWas) {
    StartServer();
    WriteText(PersistentPath(), ReadText(kCdnCopy)); // an earlier good download
    auto& c = Catalogue();
    ASSERT_EQ(c.datas.size(), 8u);
    // The fallback value tells a key that was never stored from one that was, so the later
    // comparisons also catch an address stored for the first time.
    const std::string before = App::LocalStorage()->GetData("main_level_db_release", std::string("unset"));

    // The server answers with status 500, so the download itself fails and there is no table to
    // look at.
    FetchCompletes({{"main_level_db", {{"release", server->Url("/__status/500")}}}});
    ASSERT_TRUE(StepUntil([&] { return DownloadsIdle(); }));
    EXPECT_EQ(c.datas.size(), 8u);
    EXPECT_EQ(ReadText(PersistentPath()), ReadText(kCdnCopy));
    EXPECT_EQ(App::LocalStorage()->GetData("main_level_db_release", std::string("unset")), before);

    // A copy that arrives but does not parse: the earlier copy and the stored address stay.
    WriteText(served / "level-configs" / "broken.json", "{\"datas\": [ {\"id\": \"l01");
    engine::LogCapture log;
    c.HotUpdate(server->Url("/level-configs/broken.json"), false, nullptr);
    ASSERT_TRUE(StepUntil([&] { return DownloadsIdle(); }));
    // Two more frames let work that follows the end of the download run before the log is read.
    Frames(2);
    EXPECT_TRUE(log.Contains("no usable table; the earlier copy stays"));
    EXPECT_EQ(c.datas.size(), 8u);
    EXPECT_EQ(ReadText(PersistentPath()), ReadText(kCdnCopy));
    EXPECT_EQ(App::LocalStorage()->GetData("main_level_db_release", std::string("unset")), before);
    // The download has a file name of its own, apart from the table in use. That is how a broken
    // copy can be thrown away without harm to the earlier one, and no remains of it may stay
    // behind.
    EXPECT_FALSE(
        fs::exists(fs::path(PersistentPath()).parent_path() / "MainLevelDBJsonConfig_download.json"));
}

TEST_F(CatalogueTest, CreatedAfterTheFirstFetchReceivesItsHotUpdateWithoutRecursion) {
    StartServer();
    // The fetch completes before anything asked for the catalogue-address configuration (the registry
    // is in use already: the advertisement gate read its configuration).
    RemoteConfig::GetConfig<GameInterADRemoteConfig>();
    FetchCompletes({{"main_level_db", {{"release", ReleaseUrl()}}}});
    auto& c = Catalogue(); // its constructor reads the configuration, which asks for a hot update
    // The hot update asked for during construction must not lead to a second instance.
    EXPECT_EQ(&c, &MainLevelDBJsonConfig::Instance());
    // Still the packaged six: creation just queues the download, and the exchange needs later
    // frames.
    EXPECT_EQ(c.datas.size(), 6u);
    EXPECT_NE(DownloadUtil::GetTask("MainLevelDBJsonConfig_download"), nullptr) << "queued after creation";
    ASSERT_TRUE(StepUntil([&] { return c.datas.size() == 8u; }));
}

TEST_F(CatalogueTest, DefaultAddressWithNothingStoredDownloadsNothing) {
    auto& c = Catalogue();
    // The expected address is read from a fresh built-in configuration, so the test does not
    // repeat it. Announcing that same address counts as no change and queues nothing.
    MainLevelDBRemoteConfig builtIn;
    builtIn.InitConfig();
    EXPECT_EQ(c.RemoteConfigAtCreation()->release, builtIn.release);
    FetchCompletes({{"main_level_db", {{"release", builtIn.release}}}});
    EXPECT_EQ(DownloadUtil::QueueCount(), 0u);
}

TEST_F(CatalogueTest, CacheNextLevelAndPassedLevelCleanUp) {
    LoadRecords();
    WriteText(PersistentPath(), ReadText(kCdnCopy));
    auto& c = Catalogue();
    ASSERT_EQ(c.datas.size(), 8u);
    auto& p = PlayerData::Instance();

    // Indices start at zero, and CacheNextLevel(2) looks at the two levels after b_level: from 0
    // these are 1 and 2, and index 2 is l03_harbour_theme.
    p.b_level = 0;
    c.CacheNextLevel(2); // level 1 ships packaged; level 2 is queued
    EXPECT_EQ(DownloadUtil::QueueCount(), 1u);
    auto queued = DownloadUtil::GetTask("l03_harbour_theme");
    ASSERT_NE(queued, nullptr);
    EXPECT_EQ(c.GetLevelData(2)->GetDownloadTask(), queued) << "the queued record, not a new one";
    // Empties the queue so that the next count starts from zero.
    DownloadUtil::Reset();

    // A file at the download path is enough to count as cached, whatever it holds. From b_level 4
    // the levels looked at are 5 and 6, and index 6 is l07_station_normal.
    WriteText(c.GetLevelData(5)->GetDownloadAssetPath(), "bundle");
    p.b_level = 4;
    c.CacheNextLevel(2); // level 5 is on disk, level 6 is queued
    EXPECT_EQ(DownloadUtil::QueueCount(), 1u);
    EXPECT_NE(DownloadUtil::GetTask("l07_station_normal"), nullptr);
    DownloadUtil::Reset();
    // Index 7 is the last of eight records, so neither 8 nor 9 exists.
    p.b_level = 7;
    c.CacheNextLevel(2); // past the end: nothing
    EXPECT_EQ(DownloadUtil::QueueCount(), 0u);

    // Winning level index 1 (packaged) deletes nothing; winning index 5 deletes its bundle.
    WriteText(c.GetLevelData(1)->GetDownloadAssetPath(), "bundle");
    p.b_level = 1;
    p.LevelSuccess();
    EXPECT_TRUE(fs::exists(c.GetLevelData(1)->GetDownloadAssetPath()));
    // Set by hand before each win, so the result does not depend on how LevelSuccess moves it.
    p.b_level = 5;
    p.LevelSuccess();
    EXPECT_FALSE(fs::exists(c.GetLevelData(5)->GetDownloadAssetPath()));
}

TEST_F(CatalogueTest, PackagedCopyAndPropIconsComeThroughTheResourceKit) {
    // Installing comes before the restart because the host that starts next is the one that must
    // have the kit.
    ResKit::InstallIntoHost();
    Restart(); // a host with its resource kit
    ResKit* res = App::Res();
    ASSERT_NE(res, nullptr);
    auto op = res->InitSimulatePackage("DefaultPackage");
    ASSERT_NE(op, nullptr);
    // Uses the limit in frames, as no server is involved. The package must be ready and made the
    // default before the catalogue loads through it.
    ASSERT_TRUE(StepUntil([&] { return op->IsDone(); }, 100));
    res->SetDefaultPackage(res->TryGetPackage("DefaultPackage"));

    EXPECT_EQ(Catalogue().datas.size(), 6u);
    EXPECT_EQ(res->CachedHandleCount(GameConst::ResTag_Config), 1u) << "held under the Config tag";

    LoadRecords();
    auto coin = PlayerData::Instance().GetPropSprite(EPropId::Coin);
    EXPECT_NE(coin, nullptr);
    EXPECT_NE(PlayerData::Instance().GetPropSprite(EPropId::Hint), nullptr);
    EXPECT_EQ(PlayerData::Instance().GetPropSprite(EPropId::Life), nullptr);
    // Three icons were asked for, but Life has none, so two handles are held under this tag.
    EXPECT_EQ(res->CachedHandleCount(GameConst::ResTag_Props), 2u);
}
