/*
 * Runs the hot-update procedure against a scripted package and checks that its steps follow in
 * order, stop at a failure and otherwise lead into the game procedure. FakePackage is registered
 * under "Patch" and reached by that name; it notes every step it is asked for and answers with an
 * operation that has already ended, except for the downloader, which ends when it is begun. Tests
 * set flags and file count before Run, then read the noted calls, the log and the procedures.
 */
#include "delivery/ProcedureHotUpdate.h"
#include "delivery/ProcedureGame.h"
#include "delivery/StartUpFixture.h"

using engine::LogCapture;

namespace {

// A downloader that finishes when the test says so.
class FakeDownloader : public engine::ResourceDownloaderOperation {
public:
    using ResourceDownloaderOperation::ResourceDownloaderOperation;
    // Read when the download begins, so it has to be set before that.
    bool fail = false;

protected:
    // Ends the operation in its very first step, so no frames are spent on a transfer.
    void OnBegin() override {
        if (fail)
            Fail("file 3 of 4: connection reset");
        else
            Succeed();
    }
};

// A package that answers the hot-update steps from a script instead of a CDN.
class FakePackage : public engine::ResourcePackage {
public:
    explicit FakePackage(std::string name) : ResourcePackage(std::move(name)) {}
    std::string remoteVersion = "2.0.0";
    bool failVersion = false, failManifest = false, failDownload = false;
    int filesToDownload = 0;
    // One entry per step with its arguments, so a single comparison covers order, parameters and
    // steps left out.
    std::vector<std::string> calls;
    // Null until the procedure asks for a downloader; kept so that a test can see afterwards
    // whether it was begun.
    std::shared_ptr<FakeDownloader> downloader;

    std::shared_ptr<engine::UpdatePackageVersionOperation> UpdatePackageVersionAsync(bool appendTimeTicks,
                                                                                     int timeout) override {
        // The bool is written as 1 or 0, giving entries such as "version ticks=1 timeout=60".
        calls.push_back("version ticks=" + std::to_string(appendTimeTicks) +
                        " timeout=" + std::to_string(timeout));
        auto op = std::make_shared<engine::UpdatePackageVersionOperation>();
        if (failVersion) {
            // The operation has already failed when the caller receives it, so the procedure must
            // cope with one that ends before it is awaited.
            op->Fail("version request timed out");
        } else {
            op->SetPackageVersion(remoteVersion);
            op->Succeed();
        }
        return op;
    }
    std::shared_ptr<engine::AsyncOperationBase> UpdatePackageManifestAsync(const std::string& version,
                                                                           bool save, int timeout) override {
        calls.push_back("manifest " + version + " save=" + std::to_string(save) +
                        " timeout=" + std::to_string(timeout));
        auto op = std::make_shared<engine::AsyncOperationBase>();
        if (failManifest)
            op->Fail("manifest 2.0.0: 404");
        else
            op->Succeed();
        return op;
    }
    std::shared_ptr<engine::ResourceDownloaderOperation> CreateResourceDownloader(int max, int retry,
                                                                                  int timeout) override {
        calls.push_back("downloader " + std::to_string(max) + "/" + std::to_string(retry) + "/" +
                        std::to_string(timeout));
        // The second figure follows the count: four files give 4000, none give 0.
        downloader = std::make_shared<FakeDownloader>(filesToDownload, filesToDownload * 1000);
        downloader->fail = failDownload;
        return downloader;
    }
    std::shared_ptr<engine::AsyncOperationBase> ClearUnusedCacheFilesAsync() override {
        calls.push_back("clear cache");
        auto op = std::make_shared<engine::AsyncOperationBase>();
        op->Succeed();
        return op;
    }
};

} // namespace

struct ProcedureHotUpdateTest : StartUpFixture {
    std::shared_ptr<FakePackage> package;
    LogCapture log;

    // The folders are switched before the host is made, so it starts on the temporary ones. The
    // launcher is held back, leaving the procedure under test as the first to run, and the package
    // has to be registered before Run names it.
    void SetUp() override {
        StartUpFixture::SetUp();
        UseTemporaryFolders();
        MakeHost(false);
        package = std::make_shared<FakePackage>("Patch");
        ASSERT_TRUE(engine::PackageManager::AddPackage(package));
    }
    // Each step pauses a second of game time: enough frames for all four and the game procedure.
    void Run() {
        App::ChangeProcedure<ProcedureHotUpdate>({std::string("Patch")});
        Steps(6 * 60);
    }
    // Procedures stay reachable after they have been left, as the first test shows by reading the
    // hot-update one from within the game. This therefore tells that the game was entered, not
    // that it is current.
    bool InGame() const { return App::GetProcedure<ProcedureGame>() != nullptr; }
};

TEST_F(ProcedureHotUpdateTest, NothingToDownloadEntersTheGameWithoutDownloadingOrClearing) {
    Run();
    // The exact list also proves an absence: with no files to fetch, no "clear cache" entry
    // follows.
    EXPECT_EQ(package->calls,
              (std::vector<std::string>{"version ticks=1 timeout=60", "manifest 2.0.0 save=1 timeout=60",
                                        "downloader 10/3/60"}));
    EXPECT_EQ(App::GetProcedure<ProcedureHotUpdate>()->RemotePackageVersion(), "2.0.0");
    EXPECT_EQ(App::GetProcedure<ProcedureHotUpdate>()->UpdatePackageName(), "Patch");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "没有下载文件"));
    EXPECT_FALSE(package->downloader->Begun());
    EXPECT_TRUE(InGame());
}

TEST_F(ProcedureHotUpdateTest, ADownloadRunsThenTheCacheIsClearedThenTheGameFollows) {
    package->filesToDownload = 4;
    Run();
    EXPECT_EQ(package->calls.back(), "clear cache");
    EXPECT_TRUE(package->downloader->Begun());
    EXPECT_TRUE(package->downloader->OnDownloadProgressCallback != nullptr);
    std::vector<std::string> expected = {"更新Package Version...", "更新资源清单...", "创建补丁下载器...",
                                         "需要下载的文件数量：4", "开始下载补丁文件..."};
    // Each line must be found behind the one before it; starting at -1 lets the first sit at index
    // 0.
    int last = -1;
    for (const auto& line : expected) {
        int at = log.IndexOf(line);
        EXPECT_GT(at, last) << line;
        last = at;
    }
    EXPECT_TRUE(InGame());
}

TEST_F(ProcedureHotUpdateTest, AFailedStepLogsItsErrorAndStopsTheChain) {
    struct Case {
        const char* name;
        // A pointer to member lets the table name the flag to raise, although the package carrying
        // it is made anew for each case.
        bool FakePackage::*flag;
        const char* error;
        // Counts the steps up to and including the failing one. A failed download stops at three,
        // so the cache is not cleared.
        size_t calls;
    } cases[] = {
        {"version", &FakePackage::failVersion, "version request timed out", 1},
        {"manifest", &FakePackage::failManifest, "manifest 2.0.0: 404", 2},
        {"download", &FakePackage::failDownload, "file 3 of 4: connection reset", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Renews the fixture for each case; the framework's own final TearDown then pairs with the
        // last SetUp. Flags come after SetUp because it creates a new package, and the log is
        // cleared by hand because it is a member that outlives both calls.
        TearDown();
        SetUp();
        package->filesToDownload = 4;
        (*package).*(c.flag) = true;
        log.Clear();
        Run();
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.error));
        EXPECT_EQ(package->calls.size(), c.calls);
        EXPECT_FALSE(InGame());
        // The procedure stays current after a failure; nothing else takes over.
        EXPECT_EQ(App::Procedure()->GetCurrentState(), App::GetProcedure<ProcedureHotUpdate>());
    }
}

TEST_F(ProcedureHotUpdateTest, WithoutAPackageNameNothingStarts) {
    App::ChangeProcedure<ProcedureHotUpdate>({});
    // Leaves a chain that started by mistake time to make its first call.
    Steps(120);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the first argument must name the package"));
    EXPECT_TRUE(package->calls.empty());
    EXPECT_FALSE(InGame());
}
