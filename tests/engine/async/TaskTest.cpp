/*
 * Runs the engine a set number of frames at a time and checks on which frame, and in which phase,
 * waiting tasks resume, fail or are cancelled. Test bodies act between frames, so a task started
 * or a source completed there usually needs a further Frames call before its effect shows. Frames
 * count from 0 and 60 steps make one second, so 0.5 s is 30 frames. Coroutines report through a
 * Mark or another object passed by pointer, which has to outlive them.
 */
#include <gtest/gtest.h>

#include "support/EngineTest.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/async/CancellationTokenSource.h"
#include "engine/async/MainThread.h"
#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

// Tests that loop over cases call SetUp again for each one, because the expected frame numbers
// count from a fresh start.
class TaskTest : public vt_test::EngineTest {
protected:
    static void Frames(int n) { Engine::Instance().Run(n); }
};

// Where and when a task body got past its wait.
struct Mark {
    // Frame 0 is a real frame, so -1 stands for "not reached".
    int64_t frame = -1;
    FramePhase phase = FramePhase::Count;
    bool canceled = false;
    bool done = false;
    // Records the frame and phase current at the call, so it has to run directly after the await.
    // A second Hit overwrites the first.
    void Hit() {
        frame = Time::frameCount;
        phase = Engine::Instance().CurrentPhase();
        done = true;
    }
};

// The token and the numbers are copied into the coroutine, but the Mark is a bare pointer and must
// live until the task ends.
Task<void> DelayThenMark(double seconds, bool realtime, CancellationToken token, Mark* m) {
    try {
        co_await Delay(seconds, realtime, token);
        m->Hit();
    } catch (const OperationCanceledException&) {
        m->canceled = true;
        m->frame = Time::frameCount;
        // Rethrowing makes the task end as Canceled; swallowing the exception would let it count
        // as Succeeded.
        throw;
    }
}

TEST_F(TaskTest, DelayRunsInTheTaskPhaseOnTheFrameItFallsDue) {
    // A wait of k steps begun between frames ends k frames later; a wait of zero still waits for
    // the next frame.
    struct Case {
        // With a time scale of 0.5, one scaled second takes 120 frames and one real second still
        // takes 60. At scale 0 a real-time wait of 0.5 s ends after 30 frames all the same.
        double seconds;
        bool realtime;
        float timeScale;
        int64_t frame;
    } cases[] = {
        {0.0, false, 1.f, 1},    {0.5, false, 1.f, 30}, {1.0, false, 1.f, 60},
        {1.0, false, 0.5f, 120}, {1.0, true, 0.5f, 60}, {0.5, true, 0.f, 30},
    };
    for (auto& c : cases) {
        SetUp();
        Frames(1); // start from a running frame so the wait begins at Time::time = 1 step
        Time::timeScale = c.timeScale;
        Mark m;
        DelayThenMark(c.seconds, c.realtime, {}, &m).Forget();
        // Longer than the slowest case, 120 frames, so every wait ends while its Mark is still in
        // scope.
        Frames(200);
        EXPECT_EQ(m.frame, c.frame) << c.seconds << " s, realtime " << c.realtime << ", scale "
                                    << c.timeScale;
        EXPECT_EQ(m.phase, FramePhase::Tasks);
    }
}

TEST_F(TaskTest, NextFrameAndWaitUntil) {
    Mark next;
    // The Mark comes in as a parameter, not a capture. Parameters are copied into the coroutine,
    // while captures stay in the lambda object, a temporary that is gone by the time the body
    // resumes.
    [](Mark* m) -> Task<void> {
        co_await NextFrame();
        m->Hit();
    }(&next)
                       .Forget();
    EXPECT_FALSE(next.done);
    Frames(1);
    EXPECT_EQ(next.frame, 0) << "awaited between frames: the next frame is frame 0";
    [](Mark* m) -> Task<void> {
        co_await NextFrame();
        co_await NextFrame();
        m->Hit();
    }(&next)
                       .Forget();
    // Runs frames 1 to 3: the first await ends in frame 1 and the second in frame 2.
    Frames(3);
    EXPECT_EQ(next.frame, 2) << "awaited inside frame 1's task pass: frame 2, not the same pass";

    int counter = 0;
    Mark until;
    auto t = [](int* c, Mark* m) -> Task<void> {
        co_await WaitUntil([c] { return *c >= 3; });
        m->Hit();
    }(&counter, &until);
    // The counter rises after each run, so it reaches 3 after the third and the fourth run is the
    // first to see it. Those five runs are frames 4 to 8, so the wait ends in frame 7; frameCount
    // then already stands at 9, hence the minus 2 below.
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        ++counter;
    }
    EXPECT_EQ(until.frame, Time::frameCount - 2) << "resumes in the first pass that sees the condition";
    EXPECT_EQ(t.Status(), TaskStatus::Succeeded);

    // A condition that is already true does not suspend.
    Mark now;
    [](Mark* m) -> Task<void> {
        co_await WaitUntil([] { return true; });
        m->Hit();
    }(&now)
                       .Forget();
    // No Frames call comes before this check: the body ran to its end inside the call that started
    // it.
    EXPECT_TRUE(now.done);

    // A throwing condition ends the wait with its exception.
    auto bad = WaitUntil([]() -> bool { throw std::runtime_error("no condition today"); });
    // The condition is first tried inside the WaitUntil call, so the task has failed before any
    // frame runs.
    EXPECT_TRUE(bad.IsFaulted());
    EXPECT_THROW(bad.GetResult(), std::runtime_error);
}

// Takes one frame per call, so Chain needs two: 5 becomes 10, then 20, and the added 1 gives 21.
Task<int> Twice(int v) {
    co_await NextFrame();
    co_return v * 2;
}
Task<int> Chain(int v) {
    int a = co_await Twice(v);
    int b = co_await Twice(a);
    co_return b + 1;
}
// The text is taken by value because it is read only after the delay, when the caller's string may
// be gone.
Task<int> Fails(double after, std::string what) {
    co_await Delay(after);
    throw std::runtime_error(what);
}

TEST_F(TaskTest, ResultsAndFailuresTravelThroughAwaits) {
    auto t = Chain(5);
    EXPECT_FALSE(t.IsCompleted());
    Frames(3);
    ASSERT_TRUE(t.IsCompleted());
    EXPECT_EQ(t.GetResult(), 21);

    auto f = [](Task<int> inner) -> Task<std::string> {
        try {
            co_await inner;
        } catch (const std::exception& e) {
            co_return std::string("caught ") + e.what();
        }
        co_return "not reached";
    }(Fails(0.1, "broken"));
    Frames(10);
    EXPECT_EQ(f.GetResult(), "caught broken");

    EXPECT_EQ(FromResult(7).GetResult(), 7);
    EXPECT_TRUE(CompletedTask().IsCompleted());
    // A default-made task has no work behind it; asking for its result is a logic error, not a
    // wait.
    Task<void> empty;
    EXPECT_THROW(empty.GetResult(), std::logic_error);
}

TEST_F(TaskTest, WhenAllWaitsForEveryTaskThenReportsTheFirstFailure) {
    std::vector<Task<int>> typed;
    // The three tasks finish at once, after one frame and after 15 frames (0.25 s). The results
    // keep the order of the list whatever the order of finishing.
    typed.push_back(FromResult(1));
    typed.push_back(Twice(2));
    typed.push_back([]() -> Task<int> {
        co_await Delay(0.25);
        co_return 3;
    }());
    auto all = WhenAll(std::move(typed));
    Frames(14);
    EXPECT_FALSE(all.IsCompleted());
    Frames(1);
    ASSERT_TRUE(all.IsCompleted());
    EXPECT_EQ(all.GetResult(), (std::vector<int>{1, 4, 3}));

    Mark slow;
    // The failures fall due after 6 and 12 frames and the slow task after 30, so at frame 20 both
    // have failed and the slow one alone keeps the group open.
    auto mixed = WhenAll(Fails(0.1, "first"), DelayThenMark(0.5, false, {}, &slow), Fails(0.2, "second"));
    Frames(20);
    EXPECT_FALSE(mixed.IsCompleted()) << "a failure does not end the wait for the others";
    Frames(20);
    ASSERT_TRUE(mixed.IsCompleted());
    EXPECT_TRUE(slow.done);
    // Caught by hand instead of with EXPECT_THROW, because the message tells which of the two
    // failures was reported.
    try {
        mixed.GetResult();
        FAIL() << "expected the failure";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "first");
    }
}

TEST_F(TaskTest, TimeOutCancelsAWait) {
    CancellationTokenSource cts;
    // Half a second is 30 frames: after 29 the wait still stands and the 30th cancels it, long
    // before its own 10 s.
    cts.CancelAfter(0.5);
    Mark m;
    LogCapture log;
    auto t = DelayThenMark(10, false, cts.Token(), &m);
    Frames(29);
    EXPECT_FALSE(m.canceled);
    Frames(1);
    EXPECT_TRUE(m.canceled);
    EXPECT_FALSE(m.done);
    EXPECT_EQ(t.Status(), TaskStatus::Canceled);
    EXPECT_THROW(t.GetResult(), OperationCanceledException);

    // An already cancelled token ends the wait without suspending.
    Mark again;
    // The source was cancelled above, so the task is finished when the call returns and no frame
    // is needed.
    auto t2 = DelayThenMark(1, false, cts.Token(), &again);
    EXPECT_TRUE(t2.IsCanceled());
    t2.Forget();
    EXPECT_TRUE(log.Lines().empty()) << "cancellation is not an error";
}

TEST_F(TaskTest, RealTimeTimeOutIgnoresTheTimeScale) {
    // Scaled time stands still, so the 1 s delay cannot end by itself. Only the real-time limit
    // can stop it, after 15 of the 20 frames.
    Time::timeScale = 0;
    CancellationTokenSource cts;
    cts.CancelAfter(0.25, true);
    Mark m;
    DelayThenMark(1, false, cts.Token(), &m).Forget();
    Frames(20);
    EXPECT_TRUE(m.canceled);
}

TEST_F(TaskTest, AWaitTiedToAnOwnerEndsWhenTheOwnerIsDestroyed) {
    GameObject* owner = GameObject::Create("Owner");
    Mark m;
    auto t = DelayThenMark(5, false, GetCancellationTokenOnDestroy(owner), &m);
    Frames(3);
    // Destroy takes effect at the end of the next frame, unlike DestroyImmediate in the later
    // tests, so cancellation needs two frames here.
    Object::Destroy(owner);
    Frames(1);
    EXPECT_FALSE(m.canceled) << "the owner lives to the end of the frame, after the task pass";
    Frames(1);
    EXPECT_TRUE(m.canceled) << "the next task pass sees the owner gone";
    EXPECT_FALSE(m.done);
    EXPECT_TRUE(t.IsCanceled());
    // No owner counts as an owner already gone: its token starts out cancelled.
    EXPECT_TRUE(CancellationTokenSource::ForOwner(nullptr).IsCancellationRequested());
}

// Collects what its sources give, one await after another, into its own list; a failed await is
// noted in the list too.
class Tally : public Behaviour {
    VT_COMPONENT(Tally)
public:
    std::vector<int> seen;
    // The body reaches seen through this, so it may resume only while the component exists. Even
    // the catch block writes to the list.
    Task<void> Collect(TaskCompletionSource<int> first, TaskCompletionSource<int> second) {
        try {
            seen.push_back(co_await first.GetTask());
            seen.push_back(co_await second.GetTask());
        } catch (...) {
            seen.push_back(-1);
        }
    }
};

Task<void> AwaitCollect(Tally* tally, TaskCompletionSource<int> a, TaskCompletionSource<int> b, Mark* m) {
    try {
        co_await tally->Collect(std::move(a), std::move(b));
    } catch (const OperationCanceledException&) {
        // The cancellation is swallowed here, so the task goes on to Hit and both canceled and
        // done end up true.
        m->canceled = true;
    }
    m->Hit();
}

// A screen logic's stand-in: not an engine object, but its tasks belong to one.
struct OwnedLogic {
    Ref<Object> owner;
    int steps = 0;
    // Names the object whose life bounds the logic's tasks, although the logic is not an engine
    // object itself.
    const Object* TaskOwner() const { return owner.Get(); }
};
// The shared pointer keeps the logic in memory while the task waits. Destroying the owner
// therefore stops the task without freeing the counter it would write to.
Task<void> LogicSteps(std::shared_ptr<OwnedLogic> self, TaskCompletionSource<int> source) {
    co_await source.GetTask();
    ++self->steps;
}

TEST_F(TaskTest, ATaskThatBelongsToAnObjectNeverRunsOnOnceTheObjectIsGone) {
    struct Case {
        const char* name;
        bool destroyObject; // the whole object, or only the component
    } cases[] = {{"object destroyed", true}, {"component destroyed", false}};
    for (auto& c : cases) {
        SetUp();
        GameObject* go = GameObject::Create("Owner");
        Tally* tally = go->AddComponent<Tally>();
        TaskCompletionSource<int> first, second;
        Mark m;
        // The sources are passed as copies that share one state, so completing first and second
        // here reaches the awaits inside Collect.
        auto caller = AwaitCollect(tally, first, second, &m);
        first.TrySetResult(1);
        // Lets Collect store 1 and move on to wait for the second source, so the destruction below
        // catches it in the middle of its body.
        Frames(1);
        EXPECT_EQ(tally->seen, std::vector<int>{1}) << c.name;
        if (c.destroyObject)
            Object::DestroyImmediate(go);
        else
            Object::DestroyImmediate(tally);
        // Resuming (its next line, or its catch block) would write into the freed component.
        second.TrySetResult(2);
        Frames(1);
        EXPECT_TRUE(m.done) << c.name;
        EXPECT_TRUE(m.canceled) << c.name << ": whoever awaits it hears a cancellation";
    }

    // Forgotten, it is freed where it stopped.
    GameObject* go = GameObject::Create("Owner");
    TaskCompletionSource<int> first, second;
    // No handle is left to ask for a status. What counts is that the frame below passes without
    // the body touching the destroyed component.
    go->AddComponent<Tally>()->Collect(first, second).Forget();
    Object::DestroyImmediate(go);
    first.TrySetResult(1);
    Frames(1);

    // A logic's static task, owned through the logic.
    go = GameObject::Create("View");
    auto logic = std::make_shared<OwnedLogic>();
    logic->owner = go;
    TaskCompletionSource<int> a, b;
    // Two tasks of one logic, one completed before its owner is destroyed and one after, so steps
    // must stop at 1.
    auto lives = LogicSteps(logic, a);
    auto dies = LogicSteps(logic, b);
    a.TrySetResult(1);
    Frames(1);
    EXPECT_EQ(lives.Status(), TaskStatus::Succeeded);
    Object::DestroyImmediate(go);
    b.TrySetResult(2);
    Frames(1);
    EXPECT_EQ(logic->steps, 1);
    EXPECT_TRUE(dies.IsCompleted());
    EXPECT_TRUE(dies.IsCanceled());

    // While the owner lives, its task runs to the end.
    go = GameObject::Create("Owner");
    Tally* tally = go->AddComponent<Tally>();
    TaskCompletionSource<int> third, fourth;
    auto t = tally->Collect(third, fourth);
    third.TrySetResult(3);
    fourth.TrySetResult(4);
    // Both sources are complete before the frame, so one pass carries the body through both
    // awaits.
    Frames(1);
    EXPECT_EQ(tally->seen, (std::vector<int>{3, 4}));
    EXPECT_EQ(t.Status(), TaskStatus::Succeeded);
}

TEST_F(TaskTest, ForgottenAndDroppedTasksLogTheirFailure) {
    LogCapture log;
    Fails(0.1, "boom").Forget();
    { auto dropped = Fails(0.1, "dropped"); }
    Frames(10);
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "Task: boom"));
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "Task: dropped"));

    log.Clear();
    auto observed = Fails(0.1, "seen");
    Frames(10);
    EXPECT_THROW(observed.GetResult(), std::runtime_error);
    // Assigning an empty task drops the failed one. GetResult has already handed its exception
    // over, so dropping it must not log.
    observed = Task<int>();
    EXPECT_FALSE(log.Contains("seen")) << "an awaited failure belongs to whoever awaited it";
}

TEST_F(TaskTest, CompletionSourceResumesEveryWaiter) {
    TaskCompletionSource<std::string> tcs;
    auto a = tcs.GetTask();
    auto b = tcs.GetTask();
    CancellationTokenSource cts;
    // Waits on the same source as a and b but with a token of its own, so cancelling it must leave
    // those two waiting.
    auto c = tcs.GetTask(cts.Token());
    Frames(2);
    cts.Cancel();
    Frames(1);
    EXPECT_TRUE(c.IsCanceled()) << "a waiter's own token ends only that wait";
    EXPECT_FALSE(a.IsCompleted());
    EXPECT_TRUE(tcs.TrySetResult("ready"));
    // The first completion wins: a second attempt returns false and the waiters still get "ready".
    EXPECT_FALSE(tcs.TrySetResult("again"));
    EXPECT_FALSE(a.IsCompleted()) << "waiters resume at the next drain, not inside the completing call";
    Frames(1);
    EXPECT_EQ(a.GetResult(), "ready");
    EXPECT_EQ(b.GetResult(), "ready");
    EXPECT_EQ(tcs.GetTask().GetResult(), "ready") << "a task taken after completion is complete";

    TaskCompletionSource<void> failing;
    auto f = failing.GetTask();
    failing.TrySetException(std::make_exception_ptr(std::runtime_error("load failed")));
    Frames(1);
    EXPECT_THROW(f.GetResult(), std::runtime_error);

    // Declared outside the block so that the task outlives its source, which is destroyed at the
    // closing brace without a result.
    Task<int> orphan;
    {
        TaskCompletionSource<int> abandoned;
        orphan = abandoned.GetTask();
    }
    Frames(1);
    EXPECT_TRUE(orphan.IsCanceled()) << "a source dropped without completing cancels its waiters";
}

TEST_F(TaskTest, ACompletionInUpdateResumesInTheSameFramesTaskPhase) {
    struct Completer : Behaviour {
        TaskCompletionSource<int>* tcs = nullptr;
        void Update() override {
            // Completes the source during Update of frame 3. The tasks phase comes later in that
            // frame, so the waiter resumes there and not in frame 4.
            if (Time::frameCount == 3) tcs->TrySetResult(9);
        }
    };
    TaskCompletionSource<int> tcs;
    // The pointer is set before any frame runs, so Update never meets it as null.
    GameObject::Create("C")->AddComponent<Completer>()->tcs = &tcs;
    Mark m;
    [](Task<int> t, Mark* m) -> Task<void> {
        co_await t;
        m->Hit();
    }(tcs.GetTask(), &m)
                                    .Forget();
    Frames(5);
    EXPECT_EQ(m.frame, 3);
    EXPECT_EQ(m.phase, FramePhase::Tasks);
}

TEST_F(TaskTest, WorkerThreadsComeBackThroughTheMainThreadQueue) {
    TaskCompletionSource<int> tcs;
    std::atomic<bool> posted{false};
    std::thread::id resumedOn;
    // Both inputs are parameters, so they live in the coroutine after the temporary lambda is
    // gone. The thread id is written after the await to show where the body resumed.
    auto t = [](Task<int> work, std::thread::id* on) -> Task<int> {
        int v = co_await work;
        *on = std::this_thread::get_id();
        co_return v + 1;
    }(tcs.GetTask(), &resumedOn);
    std::thread worker([&] {
        int computed = 41; // the heavy part would run here
        // The worker hands its result to the main thread instead of completing the source itself.
        // The number is captured by value because the worker's stack is gone when the action runs.
        MainThread::Post([&tcs, computed] { tcs.TrySetResult(computed); });
        posted = true;
    });
    // Joining first makes the next checks certain: the action is already queued, and still nothing
    // has resumed.
    worker.join();
    EXPECT_TRUE(posted);
    EXPECT_FALSE(t.IsCompleted()) << "nothing runs before the main loop drains the queue";
    Frames(1);
    ASSERT_TRUE(t.IsCompleted());
    EXPECT_EQ(t.GetResult(), 42);
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
    EXPECT_TRUE(MainThread::IsMainThread());

    // Many posters, one drain per frame, each action guarded.
    std::atomic<int> ran{0};
    std::vector<std::thread> ws;
    for (int i = 0; i < 4; ++i)
        ws.emplace_back([&ran] {
            for (int k = 0; k < 100; ++k)
                MainThread::Post([&ran] { ++ran; });
            // Each worker queues one throwing action after its 100 increments. The throws may land
            // among the increments of other workers, and all 4 x 100 must still run.
            MainThread::Post([] { throw std::runtime_error("posted failure"); });
        });
    for (auto& w : ws)
        w.join();
    // The capture can start after the posting, since the actions run and log their failures only
    // when the next frame drains the queue.
    LogCapture log;
    Frames(1);
    EXPECT_EQ(ran.load(), 400);
    EXPECT_EQ(log.Count("posted failure"), 4);
}

TEST_F(TaskTest, ShutdownEndsPendingWaitsWithACancellation) {
    Mark m;
    auto t = DelayThenMark(100, false, {}, &m);
    Frames(2);
    // No frame follows: Shutdown itself has to resume the body, whose catch block sets canceled,
    // and leave no wait behind in the scheduler.
    Engine::Instance().Shutdown();
    EXPECT_TRUE(m.canceled);
    EXPECT_TRUE(t.IsCanceled());
    EXPECT_EQ(TaskScheduler::Instance().PendingWaits(), 0u);
}

} // namespace
