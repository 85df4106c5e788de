// A process killed in the middle of a large level download: nothing it leaves behind counts as the
// downloaded level in the next process, and an earlier good copy survives untouched.
#include <signal.h>
#include <sys/wait.h>

#include "delivery/AssetBundleMgr.h"
#include "delivery/DeliveryFixture.h"
#include "delivery/DownloadUtil.h"
#include "delivery/FileUtil.h"

namespace {

struct DownloadKillTest : DeliveryFixture {
    std::filesystem::path BundleDir() const { return data / "Download" / "MainLevelBundle"; }

    // Forks a process that downloads `path` as level `id` and keeps running frames; kills it once the
    // server is answering it. True when the child was killed mid-transfer.
    bool KillDuringDownload(const std::string& path, const std::string& id) {
        const int before = RequestsFor(path);
        if (before < 0) return false;
        pid_t child = ::fork();
        if (child < 0) return false;
        if (child == 0) {
            ::alarm(30); // never outlive a parent that died
            auto task = std::make_shared<DownloadTask>(server->Url(path), TaskModule::MainLevelBundle, id,
                                                       Suffix::Bundle);
            task->AddSuccessCallback([](DownloadTask&) { ::_exit(10); });
            task->AddFailCallback([](DownloadTask&) { ::_exit(11); });
            DownloadUtil::AddTask(task);
            for (;;) {
                engine::Engine::Instance().RunFrame();
                ::usleep(1000);
            }
        }
        // The drip takes 4 s from its first bytes: killed now, the child is in the middle of it.
        const bool answering = StepUntil([&] { return RequestsFor(path) > before; });
        int status = 0;
        bool stillRunning = ::waitpid(child, &status, WNOHANG) == 0;
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return answering && stillRunning && WIFSIGNALED(status);
    }
};

TEST_F(DownloadKillTest, AKilledTransferIsNotTakenAsDownloadedAndKeepsAnEarlierCopy) {
    StartServer();
    const std::string drip = "/__drip/" + std::to_string(8 << 20) + "/4000";

    ASSERT_TRUE(KillDuringDownload(drip, "l03_harbour_theme"));
    const auto save = BundleDir() / "l03_harbour_theme.bundle";
    EXPECT_FALSE(FileUtil::Exists(save.string()));
    EXPECT_TRUE(List(BundleDir()).empty()) << "no temporary or partial file is left";
    // The next process: the level is not there, and loading it yields none.
    auto load = AssetBundleMgr::LoadAssetBundle(save.string(), false);
    ASSERT_TRUE(load.IsCompleted());
    EXPECT_EQ(load.GetResult(), nullptr);

    WriteText(BundleDir() / "l04_market_normal.bundle", "earlier good copy");
    ASSERT_TRUE(KillDuringDownload(drip, "l04_market_normal"));
    EXPECT_EQ(ReadText(BundleDir() / "l04_market_normal.bundle"), "earlier good copy");
    EXPECT_EQ(List(BundleDir()), std::vector<std::string>{"l04_market_normal.bundle"});
}

} // namespace
