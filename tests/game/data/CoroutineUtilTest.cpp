/*
 * Drives the coroutine hub frame by frame and checks what runs, in which order and for how long.
 * It covers three services: actions run each frame, actions run about once a second, and delayed
 * callbacks or routines. Counters write their names into one shared list, so the order of calls
 * across objects can be compared. Nothing fires by itself here: time passes only through Frames.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "game/data/CoroutineUtil.h"
#include "support/GameFixture.h"

namespace {
// Writes to a list it does not own, so the fixture's counters share one journal.
struct Counter {
    std::vector<std::string>* log;
    std::string name;
    void Tick() { log->push_back(name); }
};

class HubTest : public GameFixture {
protected:
    std::vector<std::string> calls;
    Counter a{&calls, "a"}, b{&calls, "b"}, c{&calls, "c"}, d{&calls, "d"};
    CoroutineUtil* hub() { return CoroutineUtil::Instance(); }
    // An action pairs an object with a method. Two made from the same pair compare equal, which
    // lets a test remove an action without keeping the one it added.
    static CoroutineUtil::Action Of(Counter& k) { return CoroutineUtil::Action(&k, &Counter::Tick); }
};
} // namespace

TEST_F(HubTest, EqualActionsAreHeldOnceAndRemovingAnAbsentOneIsHarmless) {
    hub()->AddUpdateFunction(Of(a));
    hub()->AddUpdateFunction(CoroutineUtil::Action(&a, &Counter::Tick)); // made again: equal
    hub()->RemoveUpdateFunction(Of(b));
    EXPECT_EQ(hub()->UpdateFunctionCount(), 1u);
    Frames(1);
    EXPECT_EQ(calls, std::vector<std::string>{"a"});
}

TEST_F(HubTest, ActionAddedDuringAPassRunsLastInThatPass) {
    struct Adder {
        CoroutineUtil* hub;
        CoroutineUtil::Action toAdd;
        void Tick() { hub->AddUpdateFunction(toAdd); }
    } adder{hub(), Of(d)};
    // The pass starts with three actions. The first appends d to the list being walked, and the
    // walk reaches it after b and c.
    hub()->AddUpdateFunction(CoroutineUtil::Action(&adder, &Adder::Tick));
    hub()->AddUpdateFunction(Of(b));
    hub()->AddUpdateFunction(Of(c));
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "c", "d"}));
}

TEST_F(HubTest, ThrowingActionIsLoggedAndNeverCalledAgain) {
    struct Bad {
        int n = 0;
        void Tick() {
            ++n;
            throw std::runtime_error("bad action");
        }
    } bad;
    hub()->AddUpdateFunction(CoroutineUtil::Action(&bad, &Bad::Tick));
    hub()->AddUpdateFunction(Of(a));
    engine::LogCapture log;
    // Frame 1 runs the throwing action and misses a. Frames 2 and 3 run a once each, which makes
    // two entries in three frames.
    Frames(3);
    EXPECT_EQ(bad.n, 1);
    EXPECT_TRUE(log.Contains("bad action"));
    EXPECT_EQ(hub()->UpdateFunctionCount(), 1u);
    // The action after the removed one shifted down while the index advanced: it waits a frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "a"}));
}

TEST_F(HubTest, PerSecondPassOncePerFrameAtMost) {
    // The engine is started again because the step length is an option of Init. Steps of 2.5
    // seconds make several seconds fall due within one frame.
    engine::Engine::Instance().Reset();
    engine::EngineOptions eo;
    eo.dataDir = dataDir;
    eo.fixedStep = 2.5;
    engine::Engine::Instance().Init(eo);
    const float savedMax = engine::Time::maximumDeltaTime;
    // The limit on a frame's time is raised above 2.5 so that it cannot shorten the step. It is
    // static, so the old value is put back at the end.
    engine::Time::maximumDeltaTime = 10;
    hub()->AddPerSecondUpdateFunction(Of(a));
    EXPECT_EQ(hub()->UpdateFunctionCount(), 1u) << "the hub's own per-second step";
    Frames(1); // 2.5 s: one pass, 1.5 s left
    EXPECT_EQ(calls.size(), 1u);
    // 1.5 s left over plus 2.5 s make 4 s, yet the count rises by one, not four: overdue seconds
    // are not caught up within a frame.
    Frames(1); // 4 s accumulated: one more pass
    EXPECT_EQ(calls.size(), 2u);
    hub()->RemovePerSecondUpdateFunction(Of(a));
    // Removing the last per-second action also takes the hub's own step off the frame list.
    EXPECT_EQ(hub()->UpdateFunctionCount(), 0u);
    engine::Time::maximumDeltaTime = savedMax;
}

TEST_F(HubTest, DelayedCallbackOnTheHub) {
    int fired = 0;
    auto h = hub()->StartDelayed(0.1f, [&] { ++fired; });
    EXPECT_TRUE(h);
    Frames(10);
    EXPECT_EQ(fired, 1);
    auto stopped = hub()->StartDelayed(0.1f, [&] { ++fired; });
    // Stopped before any frame has run, so the second callback never adds to the count.
    hub()->Stop(stopped);
    Frames(10);
    EXPECT_EQ(fired, 1);
}

TEST_F(HubTest, DelayedFireRoutinesRunOnlyWhenBegunAndStopEndsThem) {
    std::vector<std::string> fired;
    // The argument type picks the unit: the float 0.5f means seconds, the integer 3 means frames.
    Routine afterSeconds = ExtensionUtil::DelayedFire(0.5f, [&] { fired.push_back("seconds"); });
    Routine afterFrames = ExtensionUtil::DelayedFire(3, [&] { fired.push_back("frames"); });
    Routine stopped = ExtensionUtil::DelayedFire(0.1f, [&] { fired.push_back("stopped"); });
    Frames(10);
    EXPECT_TRUE(fired.empty()) << "a routine waits to be begun";

    hub()->Begin(afterSeconds);
    hub()->Begin(afterFrames);
    RoutineHandle h = hub()->Begin(stopped);
    EXPECT_TRUE(h);
    EXPECT_EQ(hub()->RoutineCount(), 3u);
    hub()->Stop(h);
    // Two frames are one short of the three asked for, and the next frame fires the callback.
    Frames(2);
    EXPECT_TRUE(fired.empty());
    Frames(1);
    EXPECT_EQ(fired, std::vector<std::string>{"frames"});
    Frames(40);
    EXPECT_EQ(fired, (std::vector<std::string>{"frames", "seconds"}));
    EXPECT_EQ(hub()->RoutineCount(), 0u) << "ended routines are let go";

    // A routine begun on a hub that is then destroyed never fires.
    hub()->Begin(ExtensionUtil::DelayedFire(0.1f, [&] { fired.push_back("late"); }));
    // Destroying the hub's object takes its pending routines with it, so the list stays at two
    // entries.
    engine::Object::DestroyImmediate(hub()->gameObject());
    Frames(10);
    EXPECT_EQ(fired.size(), 2u);
}
