/*
 * Plays tweens and sequences through the engine's real frame loop and checks the values, callbacks
 * and handles they leave behind. A test makes tweens on local variables or on transforms, lets
 * time pass in whole frames, and compares the result with the value worked out for that moment.
 * Nothing moves between those runs, so a test can change a start value, kill a tween or destroy a
 * target at an exact point. Time adds up within a test: each expected value counts from the moment
 * its tween was made. The tweens write through references to the test's locals, so those must
 * outlive the last frame in which the tween plays.
 */
#include <gtest/gtest.h>

#include "support/EngineTest.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/async/CancellationTokenSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/TransformTweens.h"

using namespace engine;

namespace {

// Leaves room for rounding in the summed frame times, yet is far below the 1/60, about 0.017, that
// a linear one-second tween from 0 to 1 moves per frame. Being one frame off therefore still
// fails.
constexpr float Tol = 2e-3f;

// Seconds adds 0.5 before cutting to a whole number, so a product just under a whole frame count
// does not lose a frame: 0.05 s is 3 frames and 0.55 s is 33.
class TweenTest : public vt_test::EngineTest {
protected:
    // Frames of 1/60 s; a tween made between frames first moves in the next one.
    static void Seconds(double s) { Engine::Instance().Run(static_cast<int64_t>(s * 60 + 0.5)); }
    static Transform* NewTransform(const char* name) { return GameObject::Create(name)->transform(); }
};

// Both lambdas hold the address and not the value, so *v is read when the tween asks for its
// start, and it must stay alive for as long as the tween can be updated.
Tween FloatTween(float* v, float end, float duration) {
    return DOTween::To<float>([v] { return *v; }, [v](float x) { *v = x; }, end, duration);
}

TEST_F(TweenTest, EasesGiveTheirValuesAtChosenTimes) {
    // Each tween goes from 0 to 1 in one second, so `at` is both the time and the share of the
    // way. InOutCubic at 0.25 is 4 * 0.25^3 = 0.0625. Unset is expected to act as OutQuad, and the
    // Back eases leave the range 0 to 1, so results must not be clamped.
    struct Case {
        Ease ease;
        float at, expected;
    } cases[] = {
        {Ease::Linear, 0.25f, 0.25f},        {Ease::Unset, 0.5f, 0.75f},
        {Ease::InQuad, 0.5f, 0.25f},         {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},    {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},       {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},  {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},     {Ease::InOutQuart, 0.75f, 0.96875f},
        {Ease::InSine, 0.5f, 0.292893f},     {Ease::OutSine, 0.5f, 0.707107f},
        {Ease::InOutSine, 0.25f, 0.146447f}, {Ease::InCirc, 0.5f, 0.133975f},
        {Ease::InOutCirc, 0.25f, 0.066987f}, {Ease::InBack, 0.5f, -0.087698f},
        {Ease::OutBack, 0.5f, 1.087698f},    {Ease::InOutBack, 0.25f, -0.099682f},
        {Ease::OutBack, 1.0f, 1.0f},
    };
    for (auto& c : cases) {
        // Most cases stop before their tween ends, and that tween still points at this pass's v.
        // Setting up again comes before any further frame is run.
        SetUp();
        float v = 0;
        FloatTween(&v, 1, 1).SetEase(c.ease);
        Seconds(c.at);
        EXPECT_NEAR(v, c.expected, Tol) << "ease " << static_cast<int>(c.ease) << " at " << c.at;
    }

    // A keyframed curve as the ease: flat ends, so a quarter in it is 0.15625 of the way.
    SetUp();
    float v = 0;
    // With flat ends the curve is 3t^2 - 2t^3, at 0.25 that is 0.1875 - 0.03125 = 0.15625. The
    // tween runs to 2, hence the doubled value.
    FloatTween(&v, 2, 1).SetEase(AnimationCurve::EaseInOut(0, 0, 1, 1));
    Seconds(0.25);
    EXPECT_NEAR(v, 2 * 0.15625f, Tol);
}

TEST_F(TweenTest, EveryValueKindAndStartValuesReadAtTheFirstUpdate) {
    int coins = 10;
    Vec2 p2{0, 0};
    Vec3 p3{0, 0, 0};
    Color c = Color::Black();
    DOTween::To<int>([&] { return coins; }, [&](int x) { coins = x; }, 20, 1).SetEase(Ease::Linear);
    DOTween::To<Vec2>([&] { return p2; }, [&](Vec2 x) { p2 = x; }, Vec2{4, -2}, 1).SetEase(Ease::Linear);
    DOTween::To<Vec3>([&] { return p3; }, [&](Vec3 x) { p3 = x; }, Vec3{2, 4, 6}, 1).SetEase(Ease::Linear);
    DOTween::To<Color>([&] { return c; }, [&](Color x) { c = x; }, Color::White(), 1).SetEase(Ease::Linear);
    // Set after making the tweens but before their first update: that is where they start from.
    coins = 0;
    Seconds(0.55);
    // 33 summed frame times can come out slightly under 0.55, and cutting 10.99 down would give
    // 10. A start read when the tween was made, at 10 coins, would give 15 or 16.
    EXPECT_EQ(coins, 11) << "0 to 20, rounded";
    EXPECT_NEAR(p2.x, 2.2f, Tol);
    EXPECT_NEAR(p2.y, -1.1f, Tol);
    EXPECT_NEAR(p3.z, 3.3f, Tol);
    EXPECT_NEAR(c.g, 0.55f, Tol);
    // Black and white both have alpha 1, so it must hold still while the other channels move.
    EXPECT_NEAR(c.a, 1.f, Tol);
    Seconds(0.45);
    EXPECT_EQ(coins, 20);
    EXPECT_EQ(p3, (Vec3{2, 4, 6}));

    // With a delay the start is read when the delay is over.
    float v = 0;
    // v is changed 0.25 s into the delay. At 0.75 s the tween has run for 0.25 of its 0.5 s,
    // halfway from 0.5 to 1. A start read at creation would give 0.5 instead.
    FloatTween(&v, 1, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
    Seconds(0.25);
    v = 0.5f;
    Seconds(0.5);
    EXPECT_NEAR(v, 0.75f, Tol) << "from 0.5 (read after the delay) halfway to 1";
}

TEST_F(TweenTest, SequenceTimingWithJoinInsertIntervalsAndCallbacks) {
    float a = 0, b = 0, c = 0;
    std::vector<std::string> events;
    // The timeline is: a from 0 to 0.5 s, b from 0 to 0.25, c from 0.1 to 0.3, the interval from
    // 0.5 to 0.75, and the callback at 0.75. Insert takes a time from the start of the sequence,
    // and as c ends before 0.75 it does not lengthen it.
    auto seq =
        DOTween::Sequence()
            .Append(FloatTween(&a, 1, 0.5f).SetEase(Ease::Linear))
            .Join(FloatTween(&b, 1, 0.25f).SetEase(Ease::Linear).OnComplete([&] { events.push_back("b"); }))
            .AppendInterval(0.25f)
            .AppendCallback([&] { events.push_back("callback"); })
            .Insert(0.1f, FloatTween(&c, 1, 0.2f).SetEase(Ease::Linear))
            .OnComplete([&] { events.push_back("done"); });
    EXPECT_NEAR(seq.Duration(), 0.75f, 1e-5f);
    Seconds(0.2);
    EXPECT_NEAR(a, 0.4f, Tol);
    EXPECT_NEAR(b, 0.8f, Tol) << "joined: starts with the tween before it";
    EXPECT_NEAR(c, 0.5f, Tol) << "inserted at 0.1 s";
    Seconds(0.1);
    EXPECT_NEAR(b, 1.f, Tol);
    EXPECT_NEAR(c, 1.f, Tol);
    EXPECT_EQ(events, std::vector<std::string>{"b"});
    Seconds(0.4);
    EXPECT_NEAR(a, 1.f, Tol);
    EXPECT_EQ(events, std::vector<std::string>{"b"}) << "the interval holds the callback back to 0.75 s";
    // These 3 frames go from 0.7 to 0.75 s, where the callback and the end of the sequence fall
    // together. The callback must still run, and before OnComplete.
    Seconds(0.05);
    EXPECT_EQ(events, (std::vector<std::string>{"b", "callback", "done"}));
    EXPECT_FALSE(seq.IsActive());

    // A later tween in a sequence reads its start when it starts: scale down then back up.
    Transform* t = NewTransform("Cell");
    t->SetLocalScale({2, 2, 2});
    // Three steps of 0.1 s. At 0.15 s the first scale is halfway from 2 to 0.9, which is 1.45. At
    // 0.25 s the second is halfway from 0.9 to 1; had it read its start when made, it would go
    // from 2 and show 1.5.
    auto pop = DOTween::Sequence()
                   .PrependInterval(0.1f)
                   .Append(DOScale(t, 0.9f, 0.1f).SetEase(Ease::Linear))
                   .Append(DOScale(t, 1.f, 0.1f).SetEase(Ease::Linear));
    EXPECT_NEAR(pop.Duration(), 0.3f, 1e-5f);
    Seconds(0.15);
    EXPECT_NEAR(t->localScale().x, 1.45f, Tol);
    Seconds(0.1);
    EXPECT_NEAR(t->localScale().x, 0.95f, Tol) << "from 0.9, where the first left it";
    Seconds(0.05);
    EXPECT_NEAR(t->localScale().x, 1.f, Tol);
}

TEST_F(TweenTest, LoopsRestartAndYoyo) {
    float restart = 0, yoyo = 0;
    int completes = 0;
    // Three loops of one second; OnComplete belongs to the whole run, so it is counted once after
    // 3 s and not once per loop.
    FloatTween(&restart, 1, 1).SetEase(Ease::Linear).SetLoops(3, LoopType::Restart).OnComplete([&] {
        ++completes;
    });
    auto y = FloatTween(&yoyo, 1, 1).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
    // Halfway through the second loop. Yoyo runs the eased curve back, so InQuad at 0.5 gives
    // 0.25; easing afresh from 1 down to 0 would give 0.75. At 1.75 s, a quarter is left and
    // 0.25^2 = 0.0625.
    Seconds(1.5);
    EXPECT_NEAR(restart, 0.5f, Tol);
    EXPECT_NEAR(yoyo, 0.25f, Tol) << "backwards along the same ease";
    Seconds(0.25);
    EXPECT_NEAR(yoyo, 0.0625f, Tol);
    Seconds(0.25);
    EXPECT_NEAR(yoyo, 0.f, Tol);
    EXPECT_FALSE(y.IsActive());
    Seconds(1);
    EXPECT_NEAR(restart, 1.f, Tol);
    EXPECT_EQ(completes, 1);

    // An endless yoyo sequence: the hint pulse, 1 to 0.7 and back, forward then backward.
    Transform* t = NewTransform("Circle");
    // One loop lasts 2 s, and Yoyo turns the whole sequence round, not each tween. At 2.5 s the
    // backward loop stands at 2 - 0.5 = 1.5 s of the timeline, halfway through the second scale:
    // 0.85.
    auto pulse = DOTween::Sequence()
                     .Append(DOScale(t, 0.7f, 1).SetEase(Ease::Linear))
                     .Append(DOScale(t, 1.f, 1).SetEase(Ease::Linear))
                     .SetLoops(-1, LoopType::Yoyo);
    Seconds(0.5);
    EXPECT_NEAR(t->localScale().x, 0.85f, Tol);
    Seconds(2.0);
    EXPECT_NEAR(t->localScale().x, 0.85f, Tol) << "2.5 s: second loop, backwards";
    Seconds(1.5);
    EXPECT_NEAR(t->localScale().x, 1.f, Tol) << "4 s: back at the start";
    Seconds(60);
    EXPECT_TRUE(pulse.IsPlaying());
    // An endless tween has no last loop to jump to, so Complete leaves it playing and only Kill
    // ends it.
    pulse.Complete();
    EXPECT_TRUE(pulse.IsActive()) << "endless loops cannot complete";
    pulse.Kill();
    EXPECT_FALSE(pulse.IsActive());
}

TEST_F(TweenTest, KillWithCompleteRunsTheCompletionFirst) {
    struct Case {
        bool complete;
        float value;
        std::vector<std::string> events;
    } cases[] = {
        {true, 1.f, {"complete", "kill"}},
        {false, 0.25f, {"kill"}},
    };
    for (auto& c : cases) {
        SetUp();
        float v = 0;
        std::vector<std::string> events;
        auto t = FloatTween(&v, 1, 1).SetEase(Ease::Linear);
        t.OnComplete([&] { events.push_back("complete"); }).OnKill([&] { events.push_back("kill"); });
        Seconds(0.25);
        // With true, the tween first jumps to its end value and runs OnComplete, then OnKill. With
        // false, the value stays where a quarter of the way left it and only OnKill runs.
        t.Kill(c.complete);
        EXPECT_NEAR(v, c.value, Tol);
        EXPECT_EQ(events, c.events);
        EXPECT_FALSE(t.IsActive());
        Seconds(0.5);
        EXPECT_NEAR(v, c.value, Tol) << "a killed tween stays still";
        t.Kill(true); // no effect on a dead handle
        EXPECT_EQ(events.size(), c.events.size());
    }

    // Completing a popup's open tween before the close, as a kill-with-complete on the target does.
    Transform* root = NewTransform("Root");
    root->SetLocalScale({0.8f, 0.8f, 0.8f});
    bool opened = false;
    DOScale(root, 1.f, 0.2f).SetEase(Ease::OutBack).OnComplete([&] { opened = true; });
    Seconds(0.05);
    // Returns how many tweens were killed. The scale must land on exactly 1, though OutBack goes
    // past its end value on the way, so the check is tighter than Tol.
    EXPECT_EQ(DOTween::Kill(root, true), 1);
    EXPECT_TRUE(opened);
    EXPECT_NEAR(root->localScale().x, 1.f, 1e-5f);
}

TEST_F(TweenTest, KillByTargetAndDeathWithTheTarget) {
    Transform* a = NewTransform("A");
    Transform* b = NewTransform("B");
    DOMove(a, {5, 0, 0}, 1);
    DOScale(a, 2.f, 1);
    auto other = DOMove(b, {5, 0, 0}, 1);
    // The rotation of a would start only after 1 s, yet the sequence already counts as animating
    // a. Killing it also ends its move of b, while `other`, a tween of b alone, is left running.
    auto seq = DOTween::Sequence().Append(DOMove(b, {1, 1, 0}, 1)).Append(DORotate(a, {0, 0, 90}, 1));
    Seconds(0.1);
    EXPECT_TRUE(DOTween::IsTweening(a));
    EXPECT_EQ(DOKill(a), 3) << "two tweens of its own and a sequence that animates it";
    EXPECT_FALSE(DOTween::IsTweening(a));
    EXPECT_FALSE(seq.IsActive());
    EXPECT_TRUE(other.IsActive());

    // A target destroyed mid-tween: the tween is killed before it would touch it.
    bool killed = false;
    auto move = DOMove(b, {9, 9, 0}, 1).OnKill([&] { killed = true; });
    Seconds(0.1);
    // The object is gone at once, between frames, and the tweens find out in the frames after.
    // Both `move` and `other` target b, so both must end, and OnKill still runs.
    Object::DestroyImmediate(b->gameObject());
    Seconds(0.1);
    EXPECT_TRUE(killed);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(other.IsActive());

    // Inside a sequence the others go on without the dead one.
    Transform* c = NewTransform("C");
    Transform* d = NewTransform("D");
    // Both moves share one timeline. After c is destroyed at 0.25 s, d must keep its own timing
    // and reach 0.5 at 0.5 s, with the sequence still active.
    auto both = DOTween::Sequence()
                    .Append(DOMoveX(c, 1, 1).SetEase(Ease::Linear))
                    .Join(DOMoveX(d, 1, 1).SetEase(Ease::Linear));
    Seconds(0.25);
    Object::DestroyImmediate(c->gameObject());
    Seconds(0.25);
    EXPECT_NEAR(d->position().x, 0.5f, Tol);
    EXPECT_TRUE(both.IsActive());
}

// What a tween's callbacks hold is let go when the tween is freed; a holder that kills other tweens
// as it goes (a pooled object handed back kills its animation) finds the bookkeeping sound, and so
// does a tween that kills itself and others from its own callbacks.
TEST_F(TweenTest, KillsWhileTweensAreFreedOrFromTheirOwnCallbacksAreSafe) {
    // Kills its victims when the last reference to it goes, which puts those kills inside the
    // freeing of another tween.
    struct KillOnRelease {
        std::vector<Tween> victims;
        ~KillOnRelease() {
            for (auto& t : victims)
                t.Kill();
        }
    };
    float a = 0, b = 0, c = 0, d = 0, e = 0;
    Tween tb = FloatTween(&b, 1, 1);
    Tween tc = FloatTween(&c, 1, 1);
    Tween seq = DOTween::Sequence().Append(FloatTween(&e, 1, 1));
    auto holder = std::make_shared<KillOnRelease>();
    holder->victims = {tb, seq};
    // The callback's copy of the pointer becomes the only one after the reset below, so the
    // destructor runs when ta's callbacks are freed and no sooner.
    Tween ta = FloatTween(&a, 1, 1).OnKill([holder] {});
    holder.reset();
    int completions = 0;
    Tween td = FloatTween(&d, 1, 0.1f);
    // td is captured by reference, so the callback uses the live handle. Killing with completion
    // from inside the completion must not run it again, which the count of 1 checks.
    td.OnComplete([&] {
        ++completions;
        td.Kill(true);
        tc.Kill();
    });
    Seconds(0.05);
    ta.Kill(); // freed at once: its callback's holder kills two more while the list is settled
    EXPECT_FALSE(ta.IsActive());
    EXPECT_FALSE(tb.IsActive());
    EXPECT_FALSE(seq.IsActive());
    // tc is no victim of the holder. It has to last until td completes at 0.1 s and kills it.
    EXPECT_TRUE(tc.IsActive());
    Seconds(0.1);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(td.IsActive());
    EXPECT_FALSE(tc.IsActive());
    // All five tweens have ended in different ways by now. A count other than 0 would mean one was
    // freed twice or left in the list.
    EXPECT_EQ(TweenManager::Instance().PlayingCount(), 0);

    // The freed slots serve new tweens, which play to their end.
    float f = 0;
    FloatTween(&f, 2, 0.1f);
    Seconds(0.2);
    EXPECT_NEAR(f, 2.f, Tol);
}

// Notes the frame in which the wait ends. The coroutine keeps its own copy of the handle but
// writes through `frame`, so the int must outlive it.
Task<void> AwaitTweenAndMark(Tween t, int* frame) {
    co_await t;
    *frame = static_cast<int>(Time::frameCount);
}

TEST_F(TweenTest, AwaitingATween) {
    float v = 0;
    int frame = -1;
    AwaitTweenAndMark(FloatTween(&v, 1, 0.5f), &frame).Forget();
    // 0.5 s is 30 frames, numbered 0 to 29, and the tween completes in the last of them.
    Seconds(0.5);
    EXPECT_EQ(frame, 29) << "resumes in the frame the tween completes (frames count from 0)";

    // A killed tween ends the wait too.
    int killedFrame = -1;
    auto t = FloatTween(&v, 0, 1);
    AwaitTweenAndMark(t, &killedFrame).Forget();
    Seconds(0.1);
    t.Kill();
    // Read between runs, frameCount is already the number of the frame to come, the one in which
    // the waiting coroutine resumes.
    int next = static_cast<int>(Time::frameCount);
    Seconds(1.0 / 60);
    EXPECT_EQ(killedFrame, next) << "killed between frames: resumes early in the next one";

    // A cancelled wait kills the tween.
    CancellationTokenSource cts;
    auto slow = FloatTween(&v, 5, 10);
    // The token ties the two together: after the cancel, one frame is enough for the task to be
    // cancelled and the 10-second tween killed.
    auto wait = slow.AsTask(cts.Token());
    Seconds(0.1);
    cts.Cancel();
    Seconds(1.0 / 60);
    EXPECT_TRUE(wait.IsCanceled());
    EXPECT_FALSE(slow.IsActive());
    EXPECT_TRUE(Tween().AsTask().IsCompleted()) << "an empty handle is done already";
}

TEST_F(TweenTest, ShutdownDropsTweensWithoutTheirCallbacks) {
    Transform* t = NewTransform("Popup");
    int callbacks = 0;
    auto tween = DOScale(t, 2.f, 1).OnKill([&] { ++callbacks; }).OnComplete([&] { ++callbacks; });
    // The pending task must still be settled, as cancelled, when the engine shuts down, or its
    // waiter would never resume. The two callbacks are dropped because they could reach for
    // objects that no longer exist.
    auto wait = tween.AsTask();
    Seconds(0.1);
    Engine::Instance().Shutdown();
    EXPECT_EQ(callbacks, 0) << "the scene is gone by then";
    EXPECT_FALSE(tween.IsActive());
    EXPECT_TRUE(wait.IsCanceled());
}

TEST_F(TweenTest, UpdateModesPauseAndFailingSetters) {
    float scaled = 0, unscaled = 0;
    auto s = FloatTween(&scaled, 1, 1).SetEase(Ease::Linear);
    // SetUpdate(true) puts this tween on unscaled time, so it goes on while timeScale is 0 and the
    // other one stands still.
    FloatTween(&unscaled, 1, 1).SetEase(Ease::Linear).SetUpdate(true);
    Time::timeScale = 0;
    Seconds(0.5);
    EXPECT_NEAR(scaled, 0.f, Tol);
    EXPECT_NEAR(unscaled, 0.5f, Tol);
    // Time runs normally again before the pause, so only Pause can be what holds the tween. After
    // Play it goes on from 0, where it stood, and 0.25 s gives 0.25.
    Time::timeScale = 1;
    s.Pause();
    Seconds(0.25);
    EXPECT_NEAR(scaled, 0.f, Tol);
    EXPECT_FALSE(s.IsPlaying());
    s.Play();
    Seconds(0.25);
    EXPECT_NEAR(scaled, 0.25f, Tol);

    LogCapture log;
    float fine = 0;
    // The setter throws at the first update. The exception must be caught per tween and logged,
    // and this tween killed, so that the one made after it still gets its update in the same
    // frame.
    auto bad =
        DOTween::To<float>([] { return 0.f; }, [](float) { throw std::runtime_error("setter broke"); }, 1, 1);
    FloatTween(&fine, 1, 1).SetEase(Ease::Linear);
    Seconds(0.5);
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "Tween: setter broke"));
    EXPECT_FALSE(bad.IsActive());
    EXPECT_NEAR(fine, 0.5f, Tol) << "the other tweens go on";
}

TEST_F(TweenTest, TransformShortcutsAndPaths) {
    Transform* parent = NewTransform("Parent");
    parent->SetPosition({10, 0, 0});
    // The child's world x is 10 + 1 = 11, so DOMoveX to 20 works in world space while the y move
    // works in the parent's. They write the same position in the same frames, so each must change
    // its own axis only.
    Transform* t = GameObject::Create("Child", parent)->transform();
    t->SetLocalPosition({1, 2, 3});
    DOMoveX(t, 20, 0.5f);
    DOLocalMoveY(t, -2, 0.5f);
    DOScale(t, 3.f, 0.5f);
    DOLocalRotate(t, {0, 0, 45}, 0.5f);
    Seconds(0.5);
    EXPECT_NEAR(t->position().x, 20, Tol);
    EXPECT_NEAR(t->localPosition().y, -2, Tol);
    EXPECT_NEAR(t->localPosition().z, 3, Tol) << "one-axis moves keep the other axes";
    EXPECT_EQ(t->localScale(), (Vec3{3, 3, 3}));
    EXPECT_NEAR(t->localRotationZ(), 45, Tol);

    LogCapture log;
    // A missing transform logs an error and gives back an inactive handle, which callers can go on
    // using.
    EXPECT_FALSE(DOMove(nullptr, {}, 1).IsActive());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "DOMove: no transform"));

    // Straight segments at constant speed: a 2-unit path, a quarter of the time is half a unit.
    Transform* p = NewTransform("Flyer");
    // The path starts from where the transform stands, here the origin, and the points given are
    // the stops after it. At 0.75 s it has covered 1.5 of 2 units: all of the first segment and
    // half of the second.
    DOPath(p, {{1, 0, 0}, {1, 1, 0}}, 1, PathType::Linear).SetEase(Ease::Linear);
    Seconds(0.25);
    EXPECT_NEAR(p->position().x, 0.5f, Tol);
    EXPECT_NEAR(p->position().y, 0.f, Tol);
    Seconds(0.5);
    EXPECT_NEAR(p->position().x, 1.f, Tol);
    EXPECT_NEAR(p->position().y, 0.5f, Tol);

    // A curved path passes (close to) its waypoints and ends on the last one.
    Transform* q = NewTransform("Curve");
    float closest = 1e9f;
    // The distance is sampled once a frame. The path is at least 5.66 units long, so 60 frames are
    // about 0.1 apart and none need fall on the waypoint itself; the limit of 0.1 allows for that.
    DOPath(q, {{2, 2, 0}, {4, 0, 0}}, 1, PathType::CatmullRom).SetEase(Ease::Linear).OnUpdate([&] {
        closest = std::min(closest, Vec3::Distance(q->position(), {2, 2, 0}));
    });
    Seconds(1);
    EXPECT_LT(closest, 0.1f);
    EXPECT_NEAR(q->position().x, 4, 1e-4f);
    EXPECT_NEAR(q->position().y, 0, 1e-4f);
}

TEST_F(TweenTest, SequencesRefuseChangesOnceTheyPlay) {
    LogCapture log;
    float v = 0, w = 0;
    auto inner = FloatTween(&v, 1, 0.5f);
    auto seq = DOTween::Sequence().Append(inner);
    inner.Kill();
    EXPECT_TRUE(inner.IsActive()) << "a nested tween lives and dies with its sequence";
    Seconds(0.1);
    // The sequence has been playing for 0.1 s, so the tween is refused and the length stays 0.5.
    // The warning names Insert although Append was called.
    seq.Append(FloatTween(&w, 1, 0.5f));
    EXPECT_NEAR(seq.Duration(), 0.5f, 1e-5f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Sequence.Insert: the sequence has started playing"));
    // 0.6 s in all, past the end at 0.5: the nested tween has reached its value and its handle
    // dies along with the sequence, where its own Kill had no effect.
    Seconds(0.5);
    EXPECT_FALSE(inner.IsActive());
    EXPECT_NEAR(v, 1.f, Tol);
}

} // namespace
