/*
 * Tests the facade's ways of running code: delayed calls, coroutines, guarded calls, per-frame
 * updaters, actions sent from other threads, and application and SDK events. Much of this hangs on
 * the facade object: Instance() or Init creates it, stepping frames drives it, and ResetForTests
 * removes it together with its running routines. Calls that start work return an id for
 * KillCoroutine, and 0 means that nothing was started. The recurring rules are that deferred work
 * waits for a frame, keeps its order and does not outlive the facade.
 */
#include <atomic>
#include <stdexcept>
#include <thread>

#include "engine/async/Task.h"
#include "engine/core/Engine.h"
#include "engine/platform/PrefsStore.h"
#include "sdk/OlvoSDK.h"
#include "sdk/OlvoSDKModel.h"
#include "support/SdkFixture.h"

namespace {

using Olvo::OlvoSDK;
using Olvo::UpdaterState;
using FacadeTest = vt_test::SdkFixture;

// An updater that counts its ticks. The test may write its state directly, and onTick lets it
// change the updater list from inside a running pass.
struct CountingUpdater : Olvo::IUpdater {
    UpdaterState state = UpdaterState::Prepare;
    int ticks = 0;
    std::function<void()> onTick;
    UpdaterState State() const override { return state; }
    void Start() override { state = UpdaterState::Running; }
    void OnUpdate() override {
        ++ticks;
        if (onTick) onTick();
    }
};

TEST_F(FacadeTest, DelayRunsOnALaterFrameNeverInsideTheCall) {
    OlvoSDK::Instance();
    std::vector<std::string> ran;
    // Zero and negative delays are treated alike: both wait for the next frame and run in the
    // order they were asked for.
    for (float s : {0.f, -1.f})
        OlvoSDK::Delay(s, [&ran, s] { ran.push_back(s == 0 ? "zero" : "negative"); });
    OlvoSDK::Delay(0.5f, [&] { ran.push_back("half"); });
    uint64_t killed = OlvoSDK::Delay(0.2f, [&] { ran.push_back("killed"); });
    OlvoSDK::KillCoroutine(killed);
    // 0 is the id returned when nothing was started, so killing it must do no harm and leave the
    // other delays waiting.
    OlvoSDK::KillCoroutine(0);
    EXPECT_TRUE(ran.empty());
    Frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"zero", "negative"}));
    // At 60 frames a second this is about 0.67 s, past both the 0.5 s delay and the killed one of
    // 0.2 s, so "killed" would have shown up by now.
    Frames(40);
    EXPECT_EQ(ran, (std::vector<std::string>{"zero", "negative", "half"}));

    Olvo::OlvoSDK::ResetForTests();
    EXPECT_EQ(OlvoSDK::Delay(0, [&] { ran.push_back("late"); }), 0u) << "no facade object: nothing runs";
}

// A routine that counts a step every 0.1 s until it has counted `limit`.
engine::Task<void> Count(engine::CancellationToken token, int* steps, int limit) {
    // The count rises only after a wait has completed, so cancelling the token during a wait adds
    // no further step. The caller's counter is written through a pointer and must live as long as
    // the routine does.
    while (*steps < limit) {
        co_await engine::Delay(0.1, token);
        ++*steps;
    }
}

TEST_F(FacadeTest, RoutinesRunOnTheFacadeUntilKilledOrTheObjectGoes) {
    OlvoSDK::Instance();
    int done = 0, killed = 0, orphaned = 0;
    // DoCoroutine takes a function that builds the routine and passes it the token through which
    // the facade can later stop it.
    OlvoSDK::DoCoroutine([&](engine::CancellationToken t) { return Count(t, &done, 3); });
    uint64_t kill = OlvoSDK::DoCoroutine([&](engine::CancellationToken t) { return Count(t, &killed, 100); });
    OlvoSDK::DoCoroutine([&](engine::CancellationToken t) { return Count(t, &orphaned, 100); });
    EXPECT_EQ(OlvoSDK::Instance()->RunningRoutines(), 3u);
    // About a quarter of a second at 60 frames a second: time for some steps, but too short for
    // the first routine to reach its limit of 3.
    Frames(15);
    const int beforeKill = killed;
    EXPECT_GT(beforeKill, 0);
    OlvoSDK::KillCoroutine(kill);
    Frames(30);
    EXPECT_EQ(done, 3) << "ran to its end";
    EXPECT_EQ(killed, beforeKill) << "stopped at its next await";
    EXPECT_GT(orphaned, 5);
    // Of the three, one finished and one was killed, which leaves the one with the long limit.
    EXPECT_EQ(OlvoSDK::Instance()->RunningRoutines(), 1u) << "ended routines leave";

    const int seen = orphaned;
    Olvo::OlvoSDK::ResetForTests(); // the facade object goes
    Frames(30);
    EXPECT_EQ(orphaned, seen) << "a routine does not outlive the facade object";
    // The limit of 9 is above the 3 already counted, so a routine that did start would move the
    // counter and be noticed.
    EXPECT_EQ(OlvoSDK::DoCoroutine([&](engine::CancellationToken t) { return Count(t, &done, 9); }), 0u);
    Frames(30);
    EXPECT_EQ(done, 3) << "no facade object: the routine is not started";
}

TEST_F(FacadeTest, TryRunsTheFinalStepInEveryCaseButNotForANullMethod) {
    struct Case {
        const char* name;
        bool hasMethod;
        bool throws;
        std::vector<std::string> expected;
    };
    // Each case lists the calls in order. A throwing method goes to the handler and then the final
    // step. A null method runs nothing, not even the final step.
    for (const Case& c : {Case{"null", false, false, {}}, Case{"ok", true, false, {"method", "final"}},
                          Case{"throws", true, true, {"method", "handler:bad", "final"}}}) {
        std::vector<std::string> calls;
        // Stays empty for the "null" case, which is what Try receives as a null method.
        std::function<void()> method;
        if (c.hasMethod)
            method = [&, c] {
                calls.push_back("method");
                if (c.throws) throw std::runtime_error("bad");
            };
        OlvoSDK::Try(
            method, [&](const std::exception& e) { calls.push_back(std::string("handler:") + e.what()); },
            [&] { calls.push_back("final"); });
        EXPECT_EQ(calls, c.expected) << c.name;
    }
    // Only the method's exception is caught. One thrown by the handler itself passes through Try
    // to the caller.
    EXPECT_THROW(OlvoSDK::Try([] { throw std::runtime_error("a"); },
                              [](const std::exception&) { throw std::logic_error("from the handler"); }),
                 std::logic_error);
}

TEST_F(FacadeTest, UpdatersTickWhileRunningAndLeaveAfterThePassThatSawThemKilled) {
    OlvoSDK* sdk = OlvoSDK::Instance();
    auto a = std::make_shared<CountingUpdater>();
    auto killer = std::make_shared<CountingUpdater>();
    auto late = std::make_shared<CountingUpdater>();
    auto paused = std::make_shared<CountingUpdater>();
    OlvoSDK::RegisterUpdater(a);
    // Adding null is accepted, and the entry is taken out during the next pass.
    sdk->AddUpdater(nullptr);
    OlvoSDK::RegisterUpdater(killer);
    OlvoSDK::RegisterUpdater(paused);
    paused->state = UpdaterState::Pause;
    // An updater added during a pass is ticked in that pass.
    killer->onTick = [&] {
        killer->state = UpdaterState::Kill;
        // Started by hand before it is added, since only a running updater is ticked.
        late->Start();
        sdk->AddUpdater(late);
        killer->onTick = nullptr;
    };
    sdk->UpdateAllUpdates();
    EXPECT_EQ(a->ticks, 1);
    EXPECT_EQ(killer->ticks, 1);
    EXPECT_EQ(late->ticks, 1);
    EXPECT_EQ(paused->ticks, 0);
    // The four left are a, killer, paused and late. Killer changed its state during its own tick,
    // so this pass had already gone by its check.
    EXPECT_EQ(sdk->UpdaterCount(), 4u) << "the null entry went, the killed one stays until seen killed";
    sdk->UpdateAllUpdates();
    EXPECT_EQ(killer->ticks, 1) << "a killed updater is never ticked again";
    EXPECT_EQ(sdk->UpdaterCount(), 3u);
    EXPECT_EQ(a->ticks, 2);
}

TEST_F(FacadeTest, ActionsFromWorkerThreadsRunOnTheMainThreadInOrder) {
    // Runs before Init, so there is no queue to hold it. Had the action been kept, FAIL would fire
    // on a later frame.
    OlvoSDK::RunOnMainThread([] { FAIL() << "no facade yet: dropped"; });
    OlvoSDK::Init(nullptr);
    const auto mainId = std::this_thread::get_id();
    std::vector<int> order;
    // Atomic because it would be raised from another thread in just the case the test looks for.
    // The list needs no lock as long as the actions run on the main thread.
    std::atomic<int> offMain{0};
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i)
            OlvoSDK::RunOnMainThread([&, i] {
                if (std::this_thread::get_id() != mainId) ++offMain;
                order.push_back(i);
                // Enqueued while draining: still this frame.
                if (i == 99) OlvoSDK::RunOnMainThread([&] { order.push_back(100); });
            });
    });
    // Joined before any frame is stepped, so all 100 actions are queued and a non-empty list here
    // could only come from the worker.
    worker.join();
    EXPECT_TRUE(order.empty()) << "nothing runs on the worker";
    Frames(1);
    // 100 actions from the worker and one added by the last of them while the queue was being
    // emptied, all in a single frame.
    ASSERT_EQ(order.size(), 101u);
    for (int i = 0; i <= 100; ++i)
        EXPECT_EQ(order[i], i);
    EXPECT_EQ(offMain.load(), 0);
}

TEST_F(FacadeTest, FocusLossCountsAsAPauseAndSavesTheModelWithForce) {
    OlvoSDK::Instance();
    std::vector<bool> events;
    OlvoSDK::Callbacks::App::OnAppPaused.Subscribe([&](bool p) { events.push_back(p); });
    int quits = 0;
    OlvoSDK::Callbacks::App::OnAppQuit.Subscribe([&] { ++quits; });
    Olvo::OlvoSDKModel::Instance().SetBPlay(3); // flushes (first save)
    // Leaves an unflushed change behind, so that the focus loss has something to flush inside the
    // three-second gap.
    Olvo::OlvoSDKModel::Instance().SetBPlay(4); // within 3 s: written, not flushed
    EXPECT_TRUE(engine::PrefsStore::HasUnsavedChanges());
    engine::Engine::Instance().SendApplicationFocus(false);
    EXPECT_FALSE(engine::PrefsStore::HasUnsavedChanges()) << "a pause forces the flush";
    engine::Engine::Instance().SendApplicationFocus(true);
    // Losing focus is reported as a pause (true) and regaining it as a resume (false).
    EXPECT_EQ(events, (std::vector<bool>{true, false}));
    engine::Engine::Instance().Shutdown();
    EXPECT_EQ(quits, 1);
}

TEST_F(FacadeTest, EventsRaiseOnTheListAsItWasAndUnsubscribeRemovesOneOccurrence) {
    Olvo::SdkEvent<int> e;
    std::vector<std::string> calls;
    Olvo::SdkEvent<int>::Handler twice([&](int v) { calls.push_back("twice" + std::to_string(v)); });
    // Declared before it gets its function, so that the lambda can name it. By the time the lambda
    // runs, it holds the subscribed handler.
    Olvo::SdkEvent<int>::Handler self;
    self = Olvo::SdkEvent<int>::Handler([&](int v) {
        calls.push_back("self" + std::to_string(v));
        e.Unsubscribe(self);
    });
    e.Invoke(0); // no subscriber: nothing
    e.Subscribe(twice);
    e.Subscribe(self);
    e.Subscribe(twice);
    // The middle handler removes itself while the event is being raised, yet the third entry still
    // runs, since this raise works on the list as it stood at the start.
    e.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"twice1", "self1", "twice1"}));
    calls.clear();
    // The list now holds "twice" two times. Removing it takes out one, so the next raise calls it
    // once.
    e.Unsubscribe(twice);
    e.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"twice2"}));
}

} // namespace
