/*
 * Checks two kinds of singleton, both created on first read, and an on-screen frame rate label.
 * The plain kind must be built once even when threads race for it. The component kind lives on a
 * GameObject, so its tests cover scene unloading, adopting a placed component and removing
 * duplicates. The label test runs frames first, then sets the rate by hand to check text and
 * colour.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Screen.h"
#include "engine/ui/ScreenLabels.h"
#include "framework/core/FPS.h"
#include "framework/core/MonoSingleton.h"
#include "framework/core/Singleton.h"
#include "framework/support/EngineFixture.h"

namespace {

// Atomic because the constructor may run on any of the racing threads.
std::atomic<int> gConstructed{0};
struct Record : Singleton<Record> {
    Record() { ++gConstructed; }
    int value = 0;
};

int gFailuresLeft = 0;
struct Fragile : Singleton<Fragile> {
    Fragile() {
        // Counts down on every construction. Starting at 1, the first attempt throws and leaves 0;
        // the second finds 0, succeeds and leaves -1.
        if (gFailuresLeft-- > 0) throw std::runtime_error("not yet");
    }
};

TEST(SingletonTest, OneInstanceEvenWhenThreadsRaceForTheFirstRead) {
    // Drops an instance that may already exist, so that the threads really compete for the first
    // construction.
    Record::DestroyInstance();
    gConstructed = 0;
    std::vector<std::thread> threads;
    // Sized before the threads start: each one writes only its own element, so no lock is needed.
    std::vector<Record*> seen(8);
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&seen, i] { seen[i] = &Record::Instance(); });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(gConstructed.load(), 1);
    for (auto* p : seen)
        EXPECT_EQ(p, &Record::Instance());
    Record::Instance().value = 5;
    EXPECT_EQ(Record::Instance().value, 5);
}

TEST(SingletonTest, AFailingConstructorLeavesNoInstanceAndTheNextReadTriesAgain) {
    Fragile::DestroyInstance();
    gFailuresLeft = 1;
    EXPECT_THROW(Fragile::Instance(), std::runtime_error);
    // The throw must leave nothing half-made behind, or the next read would not construct again.
    EXPECT_FALSE(Fragile::HasInstance());
    EXPECT_NO_THROW(Fragile::Instance());
    EXPECT_TRUE(Fragile::HasInstance());
}

class Hub : public MonoSingleton<Hub> {
    VT_COMPONENT(Hub)
public:
    int wakes = 0;
    void Awake() override {
        // An override has to call the base version, which takes part in adopting the instance and
        // switching off duplicates.
        MonoSingleton<Hub>::Awake();
        ++wakes;
    }
};

namespace game {
// Placed in a namespace to show that the created object's name leaves the namespace out.
class Plain : public MonoSingleton<Plain> {};
} // namespace game

class MonoSingletonTest : public EngineFixture {};

TEST_F(MonoSingletonTest, CreatesOneObjectNamedAfterTheClassThatSurvivesSceneLoads) {
    Hub* hub = Hub::Instance();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->gameObject()->name, "Hub");
    // Belonging to this scene is what carries the object through the UnloadAllExcept call below.
    EXPECT_EQ(hub->gameObject()->scene(), engine::SceneManager::DontDestroyScene());
    EXPECT_EQ(Hub::Instance(), hub);
    EXPECT_EQ(hub->wakes, 1);
    EXPECT_EQ(game::Plain::Instance()->gameObject()->name, "Plain") << "the short class name";

    engine::SceneManager::UnloadAllExcept(engine::SceneManager::CreateScene("Next"));
    EXPECT_EQ(Hub::Instance(), hub);
    // Once its object is gone, the next read makes a new one.
    engine::Object::DestroyImmediate(hub->gameObject());
    Hub* again = Hub::Instance();
    ASSERT_NE(again, nullptr);
    // `hub` is dangling by now, so the new object is recognised by its own wake count, not by
    // comparing pointers.
    EXPECT_EQ(again->wakes, 1);
}

TEST_F(MonoSingletonTest, FindsASceneComponentAndRemovesALaterDuplicate) {
    auto* go = engine::GameObject::Create("Placed");
    // Switched off before the component is added, which holds back Awake until SetActive(true).
    go->SetActive(false);
    Hub* placed = go->AddComponent<Hub>();
    // Read before it woke: adopted, and kept when it wakes.
    go->SetActive(true);
    EXPECT_EQ(Hub::Instance(), placed);
    EXPECT_FALSE(placed->IsDestroyPending());

    auto* dup = engine::GameObject::Create("Duplicate");
    // The raw pointer is unusable once the frame has removed the object, while a Ref can still be
    // asked and then reads as false.
    engine::Ref<engine::GameObject> dupRef(dup);
    dup->AddComponent<Hub>();
    EXPECT_FALSE(dup->activeSelf()) << "switched off at once";
    EXPECT_EQ(Hub::Instance(), placed);
    // Switching off happens at once, but the removal waits for the end of a frame, so one must run
    // before the next check.
    engine::Engine::Instance().RunFrame();
    EXPECT_FALSE(dupRef) << "removed at the end of the frame";
}

TEST_F(MonoSingletonTest, AComponentReadBeforeItWokeIsAdopted) {
    auto* go = engine::GameObject::Create("Early");
    go->SetActive(false);
    Hub* early = go->AddComponent<Hub>();
    go->SetActive(true);
    Hub* first = Hub::Instance();
    EXPECT_EQ(first, early);
    EXPECT_TRUE(go->activeSelf());
}

class FpsTest : public EngineFixture {};

TEST_F(FpsTest, RateLabelAndColourThresholds) {
    auto* go = engine::GameObject::Create("FPS");
    FPS* fps = go->AddComponent<FPS>();
    EXPECT_TRUE(FPS::Enable());
    // 61 steps of 1/60 s make about 1.017 s, just over one second of measured time.
    for (int i = 0; i < 61; ++i)
        engine::Engine::Instance().RunFrame(); // fixed 1/60 s step
    EXPECT_NEAR(fps->fps, 60.f, 3.f);          // the frame Start runs in counts too
    EXPECT_EQ(fps->Label().substr(0, 4), "FPS:");

    // The limits belong to the lower colour: exactly 50 is already yellow and exactly 25 is
    // already red, while 25.5 is still yellow. The label shows one decimal.
    struct Case {
        float fps;
        engine::Color colour;
        const char* label;
    } cases[] = {{60.f, fps->ColorGreen, "FPS:60.0"},
                 {50.f, fps->ColorYellow, "FPS:50.0"},
                 {25.5f, fps->ColorYellow, "FPS:25.5"},
                 {25.f, fps->ColorRed, "FPS:25.0"},
                 {0.f, fps->ColorRed, "FPS:0.0"}};
    for (const auto& c : cases) {
        // Set directly, with no frame run in between, so each case tests exactly this rate.
        fps->fps = c.fps;
        EXPECT_EQ(fps->TextColor(), c.colour) << c.fps;
        EXPECT_EQ(fps->Label(), c.label);
    }
    EXPECT_EQ(FPS::LabelFontSize(1080), 57);
    EXPECT_EQ(FPS::ButtonFontSize(1080), 28);

    // Each interface pass draws the label in its rectangle, coloured by the rate.
    fps->fps = 30.f;
    engine::ScreenLabels::RunInterfacePass();
    const auto& drawn = engine::ScreenLabels::LastPass();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].text, "FPS:30.0");
    EXPECT_EQ(drawn[0].rect, (engine::Rect{0, 0, 500, 300}));
    EXPECT_EQ(drawn[0].style.textColor, fps->ColorYellow);
    // The size in use follows the current screen width, so the expected value is computed from it
    // instead of being fixed.
    EXPECT_EQ(drawn[0].style.fontSize, FPS::LabelFontSize(engine::Screen::width()));

    FPS::SetEnable(false);
    EXPECT_FALSE(FPS::Enable());
    // LastPass still holds the previous drawing, so a new pass is needed to see the effect of
    // disabling.
    engine::ScreenLabels::RunInterfacePass();
    EXPECT_TRUE(engine::ScreenLabels::LastPass().empty()) << "a disabled overlay draws nothing";
}

} // namespace
