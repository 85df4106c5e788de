/*
 * Ties the download progress popup to a download record and checks what it displays, which
 * handlers it leaves behind and how it ends. The popup adds its own handlers to the record when it
 * opens and takes them off when it closes, so the tests count handlers at both points. Some tests
 * report progress by hand on a record that is never started; the failure and success tests hand
 * the record to the downloader and run frames until a callback arrives.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "delivery/DownloadUtil.h"
#include "engine/core/Engine.h"
#include "engine/web/TestHttpServer.h"
#include "game/data/ILUtil.h"
#include "game/data/TipUtil.h"
#include "game/data/TipView.h"
#include "game/screens/popups/DownloadProgressTipView.h"
#include "game/screens/popups/PopupsFixture.h"

namespace {
class DownloadProgressTipViewTest : public PopupsFixture {
protected:
    // The tests differ in the address alone; module, name and suffix are the same for all records.
    static std::shared_ptr<DownloadTask> Record(const std::string& url) {
        return std::make_shared<DownloadTask>(url, TaskModule::MainLevelBundle, "l03_harbour_theme",
                                              Suffix::Bundle);
    }
    // For waits on the loopback server and the disk: the ceiling is wall time.
    template <class F> static bool StepUntil(F done) {
        // Runs one engine frame between checks, so callbacks and popup animations can advance
        // during the wait.
        return vt_test::StepUntilInTime([] { engine::Engine::Instance().RunFrame(); }, done);
    }

public:
    // Public because the tests are derived classes that form a pointer to OnCallerFail through
    // this class's name, which C++ refuses for a protected member.
    std::vector<std::string> events;
    void OnCallerFail(DownloadTask&) { events.push_back("caller-fail"); }
};
} // namespace

// The percentage is cut, not rounded, so 0.999 reads "99%" and "100%" is kept for a finished
// download. A negative fraction reads "0%".
TEST_F(DownloadProgressTipViewTest, ProgressIsTruncatedPercent) {
    for (auto [f, text] : std::vector<std::pair<float, std::string>>{
             {0.f, "0%"}, {0.999f, "99%"}, {0.5f, "50%"}, {1.f, "100%"}, {-0.2f, "0%"}})
        EXPECT_EQ(DownloadProgressTipView::ProgressText(f), text) << f;

    // This record is never given to the downloader, so nothing connects and the progress comes
    // from Report alone.
    auto record = Record("http://127.0.0.1:1/x");
    auto* view = App::UI()->OpenSync<DownloadProgressTipView>({record});
    Frames(1);
    EXPECT_EQ(view->txt_progress->text(), "0%");
    record->Report(0.999f);
    EXPECT_EQ(view->txt_progress->text(), "99%");
    // The bar takes the exact fraction while the text is cut to 99.
    EXPECT_FLOAT_EQ(view->img_progress_fill->fillAmount(), 0.999f);
}

TEST_F(DownloadProgressTipViewTest, OkClosesAndLeavesTheCallersHandlersOnTheRecord) {
    auto record = Record("http://127.0.0.1:1/x");
    // The caller's handler goes on before the popup opens, so the popup has to add its own beside
    // it and later remove just that one.
    record->AddFailCallback(DownloadTask::Handler(this, &DownloadProgressTipViewTest::OnCallerFail));
    App::UI()->OpenSync<DownloadProgressTipView>(
        {record, std::function<void(std::string)>([](std::string) {})});
    Frames(1);
    // One fail handler from the caller and one from the popup; the single success handler is the
    // popup's.
    EXPECT_EQ(record->FailHandlerCount(), 2u);
    EXPECT_EQ(record->SuccessHandlerCount(), 1u);
    Tap(App::UI()->GetUI<DownloadProgressTipView>(), "root/panel/btn_ok");
    Frames(30);
    EXPECT_FALSE(IsOpen<DownloadProgressTipView>());
    EXPECT_EQ(record->FailHandlerCount(), 1u) << "only the popup's handlers go";
    EXPECT_EQ(record->SuccessHandlerCount(), 0u);
    record->Report(0.5f); // the progress handler is gone too: nothing to call
}

TEST_F(DownloadProgressTipViewTest, WithoutARecordItDoesNotRun) {
    auto* view = App::UI()->OpenSync<DownloadProgressTipView>();
    Frames(1);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->txt_progress->text(), "0%") << "the template's text, untouched";
    // Closing must also work when there is no record to take handlers from.
    App::UI()->Close<DownloadProgressTipView>();
    Frames(30);
    EXPECT_FALSE(IsOpen<DownloadProgressTipView>());
}

TEST_F(DownloadProgressTipViewTest, FailureClosesShowsTheToastAndRunsTheCallersRetry) {
    auto record = Record("http://127.0.0.1:1/level.bundle");
    record->AddFailCallback(DownloadTask::Handler(this, &DownloadProgressTipViewTest::OnCallerFail));
    App::UI()->OpenSync<DownloadProgressTipView>({record});
    Frames(1);
    // Per drawn frame: whether the popup and the toast are on the screen.
    int both = 0, toastFrames = 0;
    auto& engine = engine::Engine::Instance();
    // Samples each drawn frame, because an overlap of toast and popup could be over before the
    // final checks. A frame with both on screen adds to both counters.
    const int render = engine.AddSystem(engine::FramePhase::Render, [&] {
        const bool toast = TipUtil::View() && TipUtil::View()->IsActive();
        toastFrames += toast;
        both += toast && App::UI()->GetUI<DownloadProgressTipView>() != nullptr;
    });
    // Started after the popup has opened, so the popup's handlers are already on the record when
    // the download fails.
    DownloadUtil::AddTask(record);
    ASSERT_TRUE(StepUntil([&] { return !events.empty(); }));
    // Sampling goes on while the popup finishes closing and the toast appears.
    Frames(30);
    // The sampler holds references to local counters, so it has to be removed before they go out
    // of scope.
    engine.RemoveSystem(render);
    EXPECT_EQ(events, std::vector<std::string>{"caller-fail"});
    EXPECT_FALSE(IsOpen<DownloadProgressTipView>());
    ASSERT_NE(TipUtil::View(), nullptr);
    EXPECT_EQ(TipUtil::View()->CurrentText(), ILUtil::Translate("tip/download_fail"));
    // Proves that the toast was drawn; otherwise zero overlapping frames would mean nothing.
    EXPECT_GT(toastFrames, 0);
    EXPECT_EQ(both, 0) << "the toast waits until the popup has closed";
}

TEST_F(DownloadProgressTipViewTest, SuccessClosesAndHandsOnTheSavedPath) {
    std::filesystem::path served = std::filesystem::path(dataDir) / "served";
    std::filesystem::create_directories(served);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the server can hand it out.
    std::ofstream(served / "level.bundle") << "bundle";
    vt_test::TestHttpServer server(served.string());
    ASSERT_TRUE(server.ok());
    auto record = Record(server.Url("/level.bundle"));
    std::vector<std::string> paths;
    App::UI()->OpenSync<DownloadProgressTipView>(
        {record, std::function<void(std::string)>([&](std::string p) {
             paths.push_back(p);
             // The callback runs when the close has begun but the view can still be looked up, so
             // the caller may open something else from it.
             EXPECT_TRUE(App::UI()->GetUI<DownloadProgressTipView>()->IsClosing()) << "closing first";
         })});
    Frames(1);
    DownloadUtil::AddTask(record);
    ASSERT_TRUE(StepUntil([&] { return !paths.empty(); }));
    // Comparing the whole list checks the path and also that it was handed on exactly once.
    EXPECT_EQ(paths, std::vector<std::string>{record->SavePath()});
    Frames(30);
    EXPECT_FALSE(IsOpen<DownloadProgressTipView>());
}

TEST_F(DownloadProgressTipViewTest, ReopenedWhileClosingItWatchesTheDownloadAgain) {
    auto record = Record("http://127.0.0.1:1/x");
    App::UI()->OpenSync<DownloadProgressTipView>({record});
    Frames(20);
    Tap(App::UI()->GetUI<DownloadProgressTipView>(), "root/panel/btn_ok");
    Frames(3); // inside the 0.2 s close
    ASSERT_TRUE(App::UI()->GetUI<DownloadProgressTipView>()->IsClosing());
    auto* view = App::UI()->OpenSync<DownloadProgressTipView>({record});
    // The same 30 frames complete a close in the other tests, so a close that was still pending
    // would have removed the popup by now.
    Frames(30);
    ASSERT_TRUE(IsOpen<DownloadProgressTipView>()) << "the reopen calls the close off";
    // Starting the close and reopening must leave one handler of each kind: none would mean a
    // popup that no longer follows the download, two would handle its end twice.
    EXPECT_EQ(record->SuccessHandlerCount(), 1u);
    EXPECT_EQ(record->FailHandlerCount(), 1u);
    // The counts do not cover progress, so a report is sent to show that the text and the bar
    // follow the record again.
    record->Report(0.42f);
    EXPECT_EQ(view->txt_progress->text(), "42%");
    EXPECT_FLOAT_EQ(view->img_progress_fill->fillAmount(), 0.42f);

    // Opened again while open, with the same record: still one handler of each.
    App::UI()->OpenSync<DownloadProgressTipView>({record});
    EXPECT_EQ(record->SuccessHandlerCount(), 1u);
    EXPECT_EQ(record->FailHandlerCount(), 1u);
}
