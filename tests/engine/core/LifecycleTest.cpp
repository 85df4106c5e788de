/*
 * Drives the engine frame by frame and compares the exact sequence of behaviour callbacks with an
 * expected list. Probes, small local behaviours and engine systems registered at chosen frame
 * phases all append strings to one global list, so callbacks can be placed relative to each other
 * and to the render. A test builds objects, runs a frame and then takes the list, which also
 * empties it; a comparison therefore covers just what happened since the previous take. The cases
 * go from activation and late creation to destruction, scene unloading, execution order and
 * exceptions.
 */
#include <gtest/gtest.h>

#include "support/EngineTest.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

std::vector<std::string> g_calls;

// Writes "<name>.<callback>" for every callback it receives.
class Probe : public Behaviour {
    VT_COMPONENT(Probe)
public:
    std::string tag = "p";
    // The order is set in the constructor, so it is already in place when AddComponent goes on to
    // call Awake and OnEnable.
    explicit Probe(std::string t = "p", int order = 0) : tag(std::move(t)) { SetExecutionOrder(order); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* what) { g_calls.push_back(tag + "." + what); }
};

class LifecycleTest : public vt_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Cleared after the base set-up, so that anything recorded while it runs does not count
        // towards the test.
        g_calls.clear();
    }
    void TearDown() override {
        // The base tear-down goes first: callbacks that fire while it runs still land in the list,
        // and the clear after it keeps them out of the next test.
        EngineTest::TearDown();
        g_calls.clear();
    }
    static void Frame() { Engine::Instance().RunFrame(); }
    // The exchange returns the recorded calls and leaves an empty list behind, so two takes in a
    // row give the calls and then nothing.
    static std::vector<std::string> Take() { return std::exchange(g_calls, {}); }
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, CallbacksRunInTheirOrderFromCreationToDestroy) {
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Probe>("a");
    // Both calls are made before AddComponent returns, with no frame run yet; Start is left for
    // the next frame.
    EXPECT_EQ(Take(), (Calls{"a.Awake", "a.OnEnable"})) << "inside creation";
    Frame();
    EXPECT_EQ(Take(), (Calls{"a.Start", "a.Update", "a.LateUpdate"}));
    Frame();
    EXPECT_EQ(Take(), (Calls{"a.Update", "a.LateUpdate"})) << "Start runs once";
    go->SetActive(false);
    EXPECT_EQ(Take(), (Calls{"a.OnDisable"}));
    Frame();
    EXPECT_TRUE(Take().empty()) << "an inactive object gets no updates";
    go->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"a.OnEnable"})) << "Awake only once";
    Object::DestroyImmediate(go);
    // Destroying an enabled behaviour disables it first, so OnDisable comes before OnDestroy, and
    // both have run when DestroyImmediate returns.
    EXPECT_EQ(Take(), (Calls{"a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, StartWaitsUntilTheBehaviourIsActiveAndEnabled) {
    GameObject* go = GameObject::Create("Hidden");
    // Deactivated before the probe is added, so the probe joins an inactive object and its Awake
    // is put off until the object is first shown.
    go->SetActive(false);
    auto* p = go->AddComponent<Probe>("h");
    Frame();
    EXPECT_TRUE(Take().empty()) << "not even Awake while inactive";
    go->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"h.Awake", "h.OnEnable"}));
    Frame();
    EXPECT_EQ(Take(), (Calls{"h.Start", "h.Update", "h.LateUpdate"}));

    auto* q = GameObject::Create("Off")->AddComponent<Probe>("q");
    q->SetEnabled(false);
    // Drops what creating q and switching it off recorded; q was added to an active object, so its
    // Awake and OnEnable ran at once.
    Take();
    Frame();
    Calls frame = Take();
    // The frame is not empty, because h still updates in it, so the check looks for q.Start alone.
    EXPECT_EQ(std::count(frame.begin(), frame.end(), "q.Start"), 0) << "a disabled behaviour does not start";
    q->SetEnabled(true);
    EXPECT_EQ(Take(), (Calls{"q.OnEnable"}));
    Frame();
    // h was created first and leads in both update passes, yet q.Start comes ahead of h.Update:
    // starts form a pass of their own.
    EXPECT_EQ(Take(), (Calls{"q.Start", "h.Update", "q.Update", "h.LateUpdate", "q.LateUpdate"}))
        << "the frame's pending Starts run before its Updates";
    (void)p;
}

TEST_F(LifecycleTest, UpdatesFollowActivityThroughParentsAndReparenting) {
    GameObject* shown = GameObject::Create("Shown");
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->SetActive(false);
    GameObject* child = GameObject::Create("Child", shown->transform());
    child->AddComponent<Probe>("c");
    // This frame uses up the child's Start, and the take drops it with the creation calls, so the
    // steps below deal with a behaviour that has already started.
    Frame();
    Take();
    // The steps build on each other and cannot be reordered. The child goes under "Hidden" while
    // that is inactive, "Hidden" is then shown, and the child returns to "Shown", which has been
    // active since the second step.
    struct Step {
        const char* what;
        std::function<void()> act;
        bool updates;
    } steps[] = {
        {"parent hidden", [&] { shown->SetActive(false); }, false},
        {"parent shown", [&] { shown->SetActive(true); }, true},
        {"moved under a hidden parent", [&] { child->transform()->SetParent(hidden->transform()); }, false},
        {"that parent shown", [&] { hidden->SetActive(true); }, true},
        {"moved back", [&] { child->transform()->SetParent(shown->transform()); }, true},
        {"grandparent chain hidden", [&] { shown->SetActive(false); }, false},
    };
    for (auto& s : steps) {
        s.act();
        // Drops the OnEnable or OnDisable the step itself caused, leaving only what the frame
        // does.
        Take();
        Frame();
        Calls frame = Take();
        bool updated = std::find(frame.begin(), frame.end(), "c.Update") != frame.end();
        EXPECT_EQ(updated, s.updates) << s.what;
        // The object's own view of its state must agree with the updates it gets, after
        // reparenting as well as after SetActive.
        EXPECT_EQ(child->activeInHierarchy(), s.updates) << s.what;
    }
}

TEST_F(LifecycleTest, ABehaviourMadeDuringAFrameStartsBeforeItIsDrawnAndUpdatesFromTheNextFrame) {
    // Made in each part of the frame that game code runs in; wherever it was made, its Start comes
    // before the frame's render. Made before the frame's updates, it also updates in that frame.
    const Calls made = {"late.Awake", "late.OnEnable", "late.Start"};
    const Calls updated = {"late.Update", "late.LateUpdate"};
    struct Case {
        FramePhase phase;
        bool updatesAtOnce;
    } cases[] = {{FramePhase::PollEvents, true}, {FramePhase::Completions, true},
                 {FramePhase::Update, true},     {FramePhase::Tasks, false},
                 {FramePhase::Tweens, false},    {FramePhase::LateUpdate, false},
                 {FramePhase::Count, false}}; // Count: in a behaviour's Update
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.phase));
        GameObject* late = nullptr;
        auto& engine = Engine::Instance();
        auto make = [&] {
            // The system or spawner calls this in both frames; the guard makes the second call do
            // nothing, so just one object exists per case.
            if (late) return;
            late = GameObject::Create("Late");
            late->AddComponent<Probe>("late");
        };
        // Creates the object from inside a behaviour's Update, while the update pass is under way.
        // The newcomer must not join that pass.
        struct Spawner : Behaviour {
            std::function<void()> make;
            void Update() override { make(); }
        };
        GameObject* spawner = nullptr;
        int maker = -1;
        if (c.phase == FramePhase::Count) {
            spawner = GameObject::Create("Spawner");
            spawner->AddComponent<Spawner>()->make = make;
            Take();
        } else {
            maker = engine.AddSystem(c.phase, make);
        }
        // Leaves a marker in the list at render time, which shows on which side of the render each
        // callback fell.
        const int render = engine.AddSystem(FramePhase::Render, [] { g_calls.push_back("render"); });
        Frame();
        Calls first = made;
        // Update and LateUpdate come together or not at all: an object that missed the frame's
        // updates gets no LateUpdate in it either. For PollEvents the first frame gives Awake,
        // OnEnable, Start, Update, LateUpdate, render; for Tasks it gives Awake, OnEnable, Start,
        // render.
        if (c.updatesAtOnce) first.insert(first.end(), updated.begin(), updated.end());
        first.push_back("render");
        EXPECT_EQ(Take(), first);
        Frame();
        EXPECT_EQ(Take(), (Calls{"late.Update", "late.LateUpdate", "render"}));
        // The lambda refers to this iteration's local variables, so it must not stay registered
        // beyond the iteration. A render marker left behind would also add a second "render" to
        // the next case.
        engine.RemoveSystem(maker);
        engine.RemoveSystem(render);
        Object::DestroyImmediate(late);
        if (spawner) Object::DestroyImmediate(spawner);
        Take();
    }
}

TEST_F(LifecycleTest, BehavioursMadeByAStartBeforeTheRenderStartTooAndAHiddenOneWaits) {
    struct Chain : Behaviour {
        int depth = 0;
        void Start() override {
            g_calls.push_back("chain" + std::to_string(depth) + ".Start");
            // AddComponent returns before the new link's Start runs, so the depth is set in time.
            // Depth 0 creates 1, 1 creates 2, and 2 creates nothing, which ends the chain.
            if (depth < 2) GameObject::Create("Next")->AddComponent<Chain>()->depth = depth + 1;
        }
    };
    bool made = false;
    GameObject* hidden = nullptr;
    auto& engine = Engine::Instance();
    // Tasks is a phase whose new objects are too late for the frame's updates, so these Starts
    // come from the pass that runs before the render. That pass has to go on until the Starts it
    // runs create no more behaviours.
    const int maker = engine.AddSystem(FramePhase::Tasks, [&] {
        if (made) return;
        made = true;
        GameObject::Create("First")->AddComponent<Chain>();
        hidden = GameObject::Create("Hidden");
        hidden->SetActive(false);
        hidden->AddComponent<Probe>("hidden");
    });
    const int render = engine.AddSystem(FramePhase::Render, [] { g_calls.push_back("render"); });
    Frame();
    // The hidden probe was created in the same frame but adds nothing, not even Awake.
    EXPECT_EQ(Take(), (Calls{"chain0.Start", "chain1.Start", "chain2.Start", "render"}));
    hidden->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"hidden.Awake", "hidden.OnEnable"}));
    Frame();
    EXPECT_EQ(Take(), (Calls{"hidden.Start", "hidden.Update", "hidden.LateUpdate", "render"}))
        << "shown between frames, it starts in the next frame's start pass as before";
    engine.RemoveSystem(maker);
    engine.RemoveSystem(render);
}

TEST_F(LifecycleTest, DestroyAtEndOfFrameAgainstDestroyImmediate) {
    // In Update, "killer" destroys "later" (end of frame) and "now" (at once); "watcher" updates after it.
    struct Killer : Behaviour {
        Ref<GameObject> later, now;
        void Update() override {
            // The counter is 0 during the first frame and 1 during the second, so the killing
            // happens once the Starts are out of the way.
            if (Time::frameCount != 1) return;
            Object::Destroy(later.Get());
            Object::DestroyImmediate(now.Get());
            g_calls.push_back("killed");
        }
    };
    struct Watcher : Behaviour {
        Ref<GameObject> later;
        void LateUpdate() override {
            // LateUpdate runs after the killer's Update in the same frame. The Ref turns false
            // once its object is gone, so it tells whether the pending destroy has already taken
            // effect.
            if (Time::frameCount == 1) g_calls.push_back(later ? "later alive" : "later gone");
        }
    };
    GameObject* later = GameObject::Create("Later");
    GameObject* now = GameObject::Create("Now");
    later->AddComponent<Probe>("later");
    now->AddComponent<Probe>("now");
    auto* k = GameObject::Create("Killer")->AddComponent<Killer>();
    k->later = later;
    k->now = now;
    GameObject::Create("Watcher")->AddComponent<Watcher>()->later = later;
    Frame();
    Take();
    Frame();
    Calls frame = Take();
    // Gives the index of the first matching entry, or the list's size if there is none.
    auto at = [&](const char* s) { return std::find(frame.begin(), frame.end(), s) - frame.begin(); };
    EXPECT_EQ(at("now.OnDestroy"), at("killed") - 1) << "DestroyImmediate runs OnDestroy inside the call";
    EXPECT_LT(at("killed"), at("later alive")) << "a destroyed object lives to the end of the frame";
    // The deferred destroy is carried out after all updates, so its OnDestroy closes the frame.
    EXPECT_EQ(frame.back(), "later.OnDestroy");
    EXPECT_FALSE(Ref<GameObject>(k->later));

    // A delayed destroy counts scaled time.
    GameObject* timed = GameObject::Create("Timed");
    Ref<GameObject> timedRef(timed);
    // The two checks straddle the deadline. At sixty frames a second, 29 frames make about 0.483
    // seconds and 31 make about 0.517, with 0.5 in between.
    Object::Destroy(timed, 0.5f);
    Engine::Instance().Run(29);
    EXPECT_TRUE(timedRef);
    Engine::Instance().Run(2);
    EXPECT_FALSE(timedRef);
}

TEST_F(LifecycleTest, DontDestroyOnLoadKeepsAnObjectAcrossASceneLoad) {
    GameObject* kept = GameObject::Create("Host");
    kept->AddComponent<Probe>("kept");
    GameObject::DontDestroyOnLoad(kept);
    GameObject::Create("Level")->AddComponent<Probe>("level");
    Take();
    Scene* next = SceneManager::CreateScene("Next");
    SceneManager::UnloadAllExcept(next);
    // Only the level's object is torn down; the kept one is not even disabled and enabled again.
    EXPECT_EQ(Take(), (Calls{"level.OnDisable", "level.OnDestroy"}));
    EXPECT_EQ(SceneManager::GetActiveScene(), next);
    Frame();
    // No frame ran before the load, so the kept probe still owed its Start; the pending Start
    // survives the change of scene.
    EXPECT_EQ(Take(), (Calls{"kept.Start", "kept.Update", "kept.LateUpdate"}));
    EXPECT_EQ(kept->scene(), SceneManager::DontDestroyScene());
}

TEST_F(LifecycleTest, ExecutionOrderThenCreationOrder) {
    // Made out of order on purpose.
    GameObject::Create("Other1")->AddComponent<Probe>("other1");
    GameObject::Create("Camera")->AddComponent<Probe>("camera", ExecutionOrders::LevelCamera);
    GameObject::Create("Other2")->AddComponent<Probe>("other2");
    GameObject::Create("Hub")->AddComponent<Probe>("hub", ExecutionOrders::UpdateHub);
    GameObject::Create("App")->AddComponent<Probe>("app", ExecutionOrders::App);
    GameObject::Create("Sdk")->AddComponent<Probe>("sdk", ExecutionOrders::SdkFacade);
    Frame();
    // The first frame holds the Starts as well; dropping it leaves a frame of updates only.
    Take();
    Frame();
    // The named orders sort ahead of the default 0, although "other1" was created first. The two
    // probes that share order 0 keep their creation order, and LateUpdate follows the same
    // sequence as Update.
    EXPECT_EQ(Take(), (Calls{"app.Update", "sdk.Update", "hub.Update", "camera.Update", "other1.Update",
                             "other2.Update", "app.LateUpdate", "sdk.LateUpdate", "hub.LateUpdate",
                             "camera.LateUpdate", "other1.LateUpdate", "other2.LateUpdate"}));
}

TEST_F(LifecycleTest, AnExceptionInUpdateIsLoggedAndTheFrameGoesOn) {
    class Thrower : public Behaviour {
        VT_COMPONENT(Thrower)
    public:
        void Update() override { throw std::runtime_error("broken update"); }
    };
    GameObject::Create("T")->AddComponent<Thrower>();
    GameObject::Create("After")->AddComponent<Probe>("after");
    Take();
    LogCapture log;
    Frame();
    Frame();
    // The message is the component's class name followed by the exception's text. Two entries for
    // two frames show that a throwing behaviour is not switched off after its first failure.
    EXPECT_EQ(log.Count("Thrower: broken update"), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "broken update"));
    EXPECT_EQ(Take(),
              (Calls{"after.Start", "after.Update", "after.LateUpdate", "after.Update", "after.LateUpdate"}));
    // The counter moves on as usual, so both frames ran to their end in spite of the exceptions.
    EXPECT_EQ(Time::frameCount, 2);
}

} // namespace
