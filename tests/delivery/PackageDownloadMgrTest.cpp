/*
 * Runs PackageDownloadMgr end to end: bundles are published to a loopback server, a coroutine
 * awaits DownLoadPackage, and the test steps the engine until that coroutine records its end.
 * Callback counts, progress values and a thrown error land in one shared Outcome, which tests read
 * together with log lines, stored versions and the server's request counts. The manager is a
 * singleton, so the fixture destroys its instance before and after a test. The last test asks
 * ResourcePackageExtension whether a package is fully cached, using the state that a download
 * leaves behind.
 */
#include "delivery/PackageDownloadMgr.h"
#include "delivery/ConfigKit.h"
#include "delivery/HostCdnFixture.h"
#include "delivery/ResourcePackageExtension.h"

using engine::LogCapture;

namespace {
constexpr const char* kPackage = "Patch";
} // namespace

// The download manager on a host package served by the loopback CDN, in a host with the resource kit.
struct PackageDownloadMgrTest : HostCdnFixture {
    LogCapture log;
    // Shared by the coroutine, its callbacks and the test, so it is held by shared_ptr and
    // outlives whichever of them ends first. The callback counts are kept apart from `error`,
    // because a request can call fail while its await still completes normally.
    struct Outcome {
        int success = 0, fail = 0;
        std::vector<float> progress;
        bool finished = false;
        std::string error;
    };

    void SetUp() override {
        HostCdnFixture::SetUp();
        // An instance left by an earlier test would bring its operations along, so it goes before
        // the new host is made.
        PackageDownloadMgr::DestroyInstance();
        StartServer();
        UseTemporaryFolders();
        // The 2 selects host play mode, the one that downloads; the simulated test below rewrites
        // the settings with 0.
        WriteHostSettings(kPackage, 2);
        MakeHost(false);
    }
    void TearDown() override {
        // The manager goes first, while the host and server it works with have not yet been taken
        // down by the base fixture.
        PackageDownloadMgr::DestroyInstance();
        HostCdnFixture::TearDown();
    }
    // The strings are taken by value because the coroutine goes on after Start has returned;
    // references to Start's parameters would dangle at the first resume.
    engine::Task<void> Run(std::shared_ptr<Outcome> o, std::string generation,
                           std::optional<std::string> version) {
        try {
            std::function<void()> success = [o] { ++o->success; }, fail = [o] { ++o->fail; };
            std::function<void(float)> progress = [o](float p) { o->progress.push_back(p); };
            auto download = PackageDownloadMgr::Instance().DownLoadPackage(kPackage, generation, version,
                                                                           success, fail, progress);
            // A failed operation throws here, and the catch turns it into text, since nobody
            // awaits this detached task and could see the exception.
            co_await download;
        } catch (const std::exception& e) {
            o->error = e.what();
        }
        // Set last and on both paths: waiting tests take it as the sign that the counts and the
        // error are final.
        o->finished = true;
    }
    // Returns while the download is still under way; with the task forgotten, the Outcome is the
    // one way to learn how it ended. The default version is a present but empty string, which is
    // not the same as nullopt.
    std::shared_ptr<Outcome> Start(std::string generation = "1", std::optional<std::string> version = "") {
        auto o = std::make_shared<Outcome>();
        Run(o, std::move(generation), std::move(version)).Forget();
        return o;
    }
    std::shared_ptr<Outcome> Download(std::string generation = "1", std::optional<std::string> version = "") {
        auto o = Start(std::move(generation), std::move(version));
        EXPECT_TRUE(StepUntil([&] { return o->finished; }));
        return o;
    }
    // An absent key and a stored empty string both read as "", so an empty result means that no
    // version has been recorded.
    std::string Stored(const std::string& generation = "1") {
        return App::LocalStorage()->GetData(PackageDownloadMgr::VersionKey(generation), "");
    }
    int VersionRequests() {
        int n = 0;
        const auto stats = Stats(); // kept: a loop over a part of a temporary would read freed memory
        for (auto& p : stats["requests"])
            n += p.get<std::string>().find("PackageManifest_Patch.version") != std::string::npos ? 1 : 0;
        return n;
    }
    // IndexOf gives -1 for a line that was not logged, and `last` starts at -1, so a missing line
    // fails the strict comparison as well. Other lines may stand in between: positions 0, 4, 9
    // pass, while 0, 4, 4 fail at the third.
    void ExpectInOrder(const std::vector<std::string>& lines) {
        int last = -1;
        for (const auto& line : lines) {
            int at = log.IndexOf(line);
            EXPECT_GT(at, last) << line;
            last = at;
        }
    }
};

TEST_F(PackageDownloadMgrTest, AFirstDownloadRunsEveryStepAndStoresTheVersionReached) {
    Publish(kPackage, "2.0.0", {900, 1200, 1500});
    // Placed before the download so that its clean-up has something to remove; three published
    // bundles and this file would otherwise leave four entries in the folder.
    WriteText(CacheFiles(kPackage) / std::string(64, 'c'), "a bundle no manifest lists");
    auto o = Download();
    EXPECT_EQ(o->error, "");
    EXPECT_EQ(o->success, 1);
    EXPECT_EQ(o->fail, 0);
    ASSERT_FALSE(o->progress.empty());
    EXPECT_FLOAT_EQ(o->progress.back(), 1.f);
    // The numbers follow from the arrangement: three published sizes give three files to fetch,
    // and the last line pairs version 2.0.0 with generation 1.
    ExpectInOrder({"获取本地版本号：, 1, Patch", "不存在资源包", "更新Package Version...", "更新资源清单...",
                   "创建补丁下载器...", "需要下载的文件数量：3", "开始下载补丁文件...", "下载完成",
                   "设置版本号：2.0.0, 1"});
    EXPECT_EQ(Stored(), "2.0.0");
    EXPECT_EQ(List(CacheFiles(kPackage)).size(), 3u) << "the stale file was cleaned up";
    auto remote =
        std::dynamic_pointer_cast<RemoteServices>(App::Res()->TryGetPackage(kPackage)->RemoteServicesOf());
    EXPECT_EQ(remote->GetGeneration(), "1");
    EXPECT_EQ(PackageDownloadMgr::Instance().RunningOperation(kPackage), nullptr) << "forgotten once done";

    // Everything cached for the stored version: success without asking the CDN, the version kept.
    const int asked = VersionRequests();
    // Cleared so that the -1 expected below speaks of the second download alone; the first one did
    // log that line.
    log.Clear();
    auto again = Download();
    EXPECT_EQ(again->success, 1);
    EXPECT_EQ(VersionRequests(), asked);
    EXPECT_EQ(log.IndexOf("更新Package Version..."), -1);
    EXPECT_EQ(Stored(), "2.0.0");
}

TEST_F(PackageDownloadMgrTest, NothingToFetchSucceedsAtOnceWithoutACleanUpAndStoresTheVersion) {
    Publish(kPackage, "2.0.0", {900, 1200});
    Download();
    // Versions are stored per generation. The first download wrote under "1", so emptying "7"
    // shows that the value found there later comes from the second run.
    App::LocalStorage()->SetData(PackageDownloadMgr::VersionKey("7"), "");
    const std::string stale = std::string(64, 'd');
    WriteText(CacheFiles(kPackage) / stale, "kept: no clean-up runs");
    log.Clear();
    // A version that differs from the package's sends it through the operation.
    auto o = Download("7", std::string("1.9.0"));
    // The caller asks for 1.9.0 while the package stands at 2.0.0, so the operation runs, finds
    // both bundles cached and has nothing to fetch. What it stores is the version reached, 2.0.0,
    // not the one asked for.
    EXPECT_EQ(o->success, 1);
    EXPECT_TRUE(log.Contains("版本号不同"));
    EXPECT_TRUE(log.Contains("没有下载文件"));
    EXPECT_FALSE(log.Contains("下载完成"));
    EXPECT_EQ(Stored("7"), "2.0.0");
    auto files = List(CacheFiles(kPackage));
    EXPECT_EQ(std::count(files.begin(), files.end(), stale), 1);
}

TEST_F(PackageDownloadMgrTest, ASecondCallerJoinsTheRunningOperation) {
    Publish(kPackage, "2.0.0", {900, 1200, 1500, 800});
    // Both start before the engine is stepped, so the second call finds the first operation still
    // running. The 1 and 2 in the logged message are the two generations; the clash is logged as
    // an error, yet both callers succeed.
    auto first = Start("1");
    auto second = Start("2");
    ASSERT_TRUE(StepUntil([&] { return first->finished && second->finished; }));
    EXPECT_EQ(first->success, 1);
    EXPECT_EQ(second->success, 1);
    EXPECT_EQ(first->error + second->error, "");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "已经存在下载任务：packageNamePatch, downloading version1, new version2"));
    for (auto& b : bundles)
        EXPECT_EQ(RequestsFor(FilePath(kPackage, b.name)), 1) << b.name << ": fetched once for both";
    // The single operation records its version under the key of each caller's generation.
    EXPECT_EQ(Stored("1"), "2.0.0");
    EXPECT_EQ(Stored("2"), "2.0.0");
    EXPECT_FALSE(second->progress.empty()) << "the joining caller hears the progress too";
}

TEST_F(PackageDownloadMgrTest, FailuresReachTheCaller) {
    // `arrange` runs after Publish and spoils one thing in an otherwise working set-up. It
    // receives the fixture as an argument because the table's lambdas capture nothing.
    struct Case {
        const char* name;
        std::function<void(PackageDownloadMgrTest&)> arrange;
        std::string generation;
        int fail;
        std::string error; // "" for an await that completes normally
        const char* logged;
    } cases[] = {
        {"no generation", [](PackageDownloadMgrTest&) {}, "", 1, "", "generation is null"},
        {"no version on the CDN",
         [](PackageDownloadMgrTest& t) {
             std::filesystem::remove(t.PackageFolder(kPackage) / "PackageManifest_Patch.version");
         },
         "1", 1, "Fail", "version request failed"},
        {"a bundle that never comes",
         [](PackageDownloadMgrTest& t) { t.Fault(kPackage, t.bundles[1].name, "status", 4, 404); }, "1", 1,
         "Fail", "HTTP/1.1 404"},
        // The initialisation cannot make its cache folder: the caller hears it and can try again.
        {"a failed initialisation",
         [](PackageDownloadMgrTest& t) {
             // A plain file occupying the path makes creating the folder fail without relying on
             // file permissions.
             WriteText(t.data / "yoo" / kPackage, "a file where the folder goes");
         },
         "1", 1, "cannot make the cache folder", "cannot make the cache folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once, so each row closes that state before opening
        // its own. The last row's state stays open for the retry below.
        TearDown();
        SetUp();
        Publish(kPackage, "2.0.0", {900, 1200});
        c.arrange(*this);
        auto o = Download(c.generation);
        EXPECT_EQ(o->success, 0);
        EXPECT_EQ(o->fail, c.fail);
        // An empty expected text is found in any string, so this check alone would accept an
        // unexpected error; the next one compares emptiness to close that gap.
        EXPECT_NE(o->error.find(c.error), std::string::npos) << o->error;
        EXPECT_EQ(c.error.empty(), o->error.empty()) << o->error;
        EXPECT_EQ(Stored(), "");
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.logged));
    }
    // After the failed initialisation the half-made package is gone, so a later try starts afresh.
    EXPECT_EQ(App::Res()->TryGetPackage(kPackage), nullptr);
    std::filesystem::remove(data / "yoo" / kPackage);
    auto retry = Download();
    EXPECT_EQ(retry->success, 1) << retry->error;
}

TEST_F(PackageDownloadMgrTest, ASimulatedPackageIsOnlyInitialised) {
    // SetUp has already written host settings, so they are overwritten and the settings data is
    // reset for the new play mode to count.
    WriteHostSettings(kPackage, 0);
    GameSettingData::Reset();
    // The empty generation that fails a host package is accepted here, because a simulated package
    // asks nothing of the CDN.
    auto o = Download("");
    EXPECT_EQ(o->success, 1);
    EXPECT_EQ(o->progress, std::vector<float>{1.f});
    EXPECT_EQ(App::Res()->TryGetPackage(kPackage)->PlayMode(), engine::EPlayMode::EditorSimulateMode);
    EXPECT_EQ(Stats()["requests"].size(), 0u);
}

TEST_F(PackageDownloadMgrTest, IsAllCacheNeedsAHostPackageOfTheVersionAllCachedOrAllPackaged) {
    Publish(kPackage, "2.0.0", {900, 1200});
    Download();
    auto package = App::Res()->TryGetPackage(kPackage);
    // With a version given, it must equal the package's own; nullopt leaves that comparison out
    // and asks about the files alone.
    EXPECT_TRUE(ResourcePackageExtension::IsAllCache(package, std::string("2.0.0")));
    EXPECT_TRUE(ResourcePackageExtension::IsAllCache(package, std::nullopt));
    EXPECT_FALSE(ResourcePackageExtension::IsAllCache(package, std::string("1.0.0")));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "版本号不同"));
    // With one of the two bundles gone, the cache is incomplete, and the packaged files do not
    // cover the set either, so both reasons are logged once.
    std::filesystem::remove(CacheFiles(kPackage) / bundles[0].hash);
    log.Clear();
    EXPECT_FALSE(ResourcePackageExtension::IsAllCache(package, std::nullopt));
    EXPECT_EQ(log.Count("持久化目录未全部缓存"), 1);
    EXPECT_EQ(log.Count("streaming未全部缓存"), 1);
    EXPECT_FALSE(ResourcePackageExtension::IsAllCache(App::Res()->TryGetPackage("Nothing"), std::nullopt));
    // This package exists and has finished initialising, so the refusal comes from its play mode
    // rather than from a missing package.
    auto simulated = App::Res()->InitSimulatePackage("Sim");
    ASSERT_TRUE(StepUntil([&] { return simulated->IsDone(); }));
    EXPECT_FALSE(ResourcePackageExtension::IsAllCache(App::Res()->TryGetPackage("Sim"), std::nullopt));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "不存在资源包"));
}
