/*
 * Tests small helpers for URL escaping, object activation, platform names, localized text, delayed
 * calls, button feedback, child walks and click listeners. The first tests call the helpers
 * directly; those that need time to pass use a fixture that restarts the engine with a fixed step,
 * so a number of frames stands for a known time. Many of them also pass null, which the helpers
 * accept without effect.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/AppConfig.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/data/ExtensionUtil.h"
#include "game/data/ILData.h"
#include "game/data/ILUtil.h"
#include "game/data/PlatformUtil.h"
#include "game/data/UIUtils.h"

// Letters, digits and - _ . ~ pass unchanged; other bytes become % and two capital hex digits. A
// space turns into %20 and not '+', so a real plus sign, %2B, stays distinct. Text outside ASCII
// is escaped byte by byte in UTF-8: "ü" is two bytes and gives %C3%BC.
TEST(ExtensionUtil, EscapeURLEncodesEverythingOutsideTheUnreservedSet) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"a b+c", "a%20b%2Bc"},
        {"Say \"hi\" & 'bye'", "Say%20%22hi%22%20%26%20%27bye%27"},
        {"x=1&cc=evil@example.com", "x%3D1%26cc%3Devil%40example.com"},
        {"line1\nline2\r\n", "line1%0Aline2%0D%0A"},
        {"$(rm -rf ~)`id`;|", "%24%28rm%20-rf%20~%29%60id%60%3B%7C"},
        {"ü中", "%C3%BC%E4%B8%AD"},
        {"A-Z_a.z~09", "A-Z_a.z~09"},
    };
    for (auto& c : cases)
        EXPECT_EQ(ExtensionUtil::EscapeURL(c.in), c.out) << c.in;
}

TEST(ExtensionUtil, UpdateActiveOnlyOnChange) {
    auto* go = engine::GameObject::Create("t");
    ExtensionUtil::UpdateActive(go, false);
    EXPECT_FALSE(go->activeSelf());
    ExtensionUtil::UpdateActive(go, false);
    EXPECT_FALSE(go->activeSelf());
    // The cast gives the null a definite pointer type, which a bare nullptr lacks. The call has to
    // return without touching anything.
    ExtensionUtil::UpdateActive(static_cast<engine::GameObject*>(nullptr), true);
    engine::Object::DestroyImmediate(go);
}

TEST(PlatformUtil, DefaultRunUsesTheAndroidFolders) {
    engine::AppConfig::Clear();
    // With no platform setting the name is "Android", which the packaged folders rely on. Both
    // Linux values give "Unsupported", and PS4 and PS5 share one name.
    EXPECT_EQ(PlatformUtil::GetPlatformName(), "Android");
    struct Case {
        const char *setting, *name;
    } cases[] = {
        {"LinuxPlayer", "Unsupported"}, {"LinuxEditor", "Unsupported"}, {"IPhonePlayer", "iOS"},
        {"OSXPlayer", "macOS"},         {"WindowsPlayer", "Windows"},   {"PS4", "Playstation"},
        {"PS5", "Playstation"},         {"XboxOne", "Xbox One"},        {"Switch", "Switch"},
    };
    for (auto& c : cases) {
        engine::AppConfig::Set("platform", c.setting);
        EXPECT_EQ(PlatformUtil::GetPlatformName(), c.name) << c.setting;
    }
    engine::AppConfig::Clear();
}

TEST(ILData, PicksTheCurrentLanguageAndReversesRightToLeft) {
    ILData d;
    d.en = "Hello";
    d.ar = "مرحبا";
    d.fr = "";
    ILUtil::ChangeLanguage(ILLanguage::French);
    // French exists as a field but is empty, and an empty translation counts as missing.
    EXPECT_EQ(d.GetData(), "Hello") << "empty translation falls back to English";
    ILUtil::ChangeLanguage(ILLanguage::Arabic);
    // GetIL turns the Arabic text round for display. The reversal goes by character and not by
    // byte, since these letters take two bytes each in UTF-8 and would be destroyed otherwise.
    EXPECT_EQ(d.GetIL(), "ابحرم");
    EXPECT_EQ(ILData::ReverseCharacter(""), "");
    ILUtil::ChangeLanguage(ILLanguage::Afrikaans);
    EXPECT_EQ(d.GetIL(), "Hello");
    // The current language is shared state, so the test leaves it at English.
    ILUtil::ChangeLanguage(ILLanguage::English);
    // The first 20 characters reach exactly to "jp:". The empty French text is printed as empty
    // here; the fallback to English does not apply to this dump.
    EXPECT_EQ(d.ToString().substr(0, 20), "en: Hello, fr: , jp:");
}

namespace {
struct EngineFixture : ::testing::Test {
    void SetUp() override {
        engine::Engine::Instance().Reset();
        engine::EngineOptions o;
        // One frame advances the engine's clock by 0.1 seconds whatever the real time, so
        // Frames(5) means half a second.
        o.fixedStep = 0.1;
        engine::Engine::Instance().Init(o);
    }
    void TearDown() override { engine::Engine::Instance().Reset(); }
    static void Frames(int n) {
        for (int k = 0; k < n; ++k)
            engine::Engine::Instance().RunFrame();
    }
};
// A component without behaviour of its own, there to be the owner that a delayed call is tied to.
struct Probe : engine::Behaviour {
    VT_COMPONENT(Probe)
};
} // namespace

TEST_F(EngineFixture, StartDelayedByFramesAndSeconds) {
    auto* go = engine::GameObject::Create("host");
    auto* b = go->AddComponent<Probe>();
    int calls = 0;
    // An int delay counts frames and a float delay counts seconds, so the literal's type picks the
    // meaning: 1 is one frame, while 0.5f below is half a second.
    ExtensionUtil::StartDelayed(b, 0, [&] { ++calls; });
    EXPECT_EQ(calls, 1) << "0 frames: inside the call";
    ExtensionUtil::StartDelayed(b, 1, [&] { calls += 10; });
    EXPECT_EQ(calls, 1);
    Frames(1);
    EXPECT_EQ(calls, 11) << "1 frame: on the next frame";

    int fired = 0;
    ExtensionUtil::StartDelayed(b, 0.5f, [&] { ++fired; });
    // Four frames make 0.4 seconds, short of the delay; two more make 0.6, past it. Neither check
    // sits on 0.5 itself, where rounding could decide the result.
    Frames(4);
    EXPECT_EQ(fired, 0);
    Frames(2);
    EXPECT_EQ(fired, 1);

    auto h = ExtensionUtil::StartDelayed(b, 0.2f, [&] { fired += 100; });
    ExtensionUtil::StopDelayed(h);
    // Half a second is well past the 0.2 second delay, so a call that had not been stopped would
    // have raised the count to 101.
    Frames(5);
    EXPECT_EQ(fired, 1) << "stopped";
}

TEST_F(EngineFixture, DelayedCallsEndWithTheirObject) {
    auto* go = engine::GameObject::Create("host");
    auto* b = go->AddComponent<Probe>();
    int fired = 0;
    ExtensionUtil::StartDelayed(b, 0.2f, [&] { ++fired; });
    // Off and on again without a frame between: the pending call is dropped at once, not paused
    // and resumed.
    go->SetActive(false);
    go->SetActive(true);
    Frames(5);
    EXPECT_EQ(fired, 0) << "deactivation drops the call";

    auto h = ExtensionUtil::StartDelayed(b, 0.2f, [&] { ++fired; });
    engine::Object::Destroy(go);
    Frames(5);
    EXPECT_EQ(fired, 0);
    ExtensionUtil::StopDelayed(h); // the runner is gone: nothing happens
    // Without an owner nothing is scheduled, and id 0 marks such a handle.
    EXPECT_EQ(ExtensionUtil::StartDelayed(nullptr, 0.1f, [&] { ++fired; }).id, 0u);
}

TEST_F(EngineFixture, HitFeedbackBouncesToAbsoluteScales) {
    auto* go = engine::GameObject::Create("button");
    // Starts at 2 so that absolute and relative scaling differ: a relative bounce would give 1.8
    // after the first frame where 0.9 is expected.
    go->transform()->SetLocalScale({2, 2, 2});
    bool done = false;
    // The result is the length of the whole bounce, 0.2 seconds or two frames: down to 0.9 in the
    // first, back to 1 in the second.
    EXPECT_FLOAT_EQ(ExtensionUtil::HitFeedback(go->transform(), [&] { done = true; }), 0.2f);
    Frames(1);
    EXPECT_NEAR(go->transform()->localScale().x, 0.9f, 1e-3) << "to 0.9, not relative to 2";
    Frames(2);
    EXPECT_NEAR(go->transform()->localScale().x, 1.f, 1e-3);
    EXPECT_TRUE(done);
    // For null the length is 0 and the callback is not run, so done keeps its value.
    EXPECT_EQ(ExtensionUtil::HitFeedback(nullptr, [&] { done = false; }), 0.f);
    EXPECT_TRUE(done);
}

TEST_F(EngineFixture, ChildrenAndCanvasGroups) {
    auto* parent = engine::GameObject::Create("p");
    engine::GameObject::Create("a", parent->transform());
    engine::GameObject::Create("b", parent->transform());
    std::vector<std::string> seen;
    for (engine::Transform* kid : ExtensionUtil::GetChildrens(parent->transform())) {
        seen.push_back(kid->gameObject()->name);
        // The count is read as the walk goes: a child added now is met, one taken away is not.
        if (kid->gameObject()->name == "a") {
            engine::GameObject::Create("c", parent->transform());
            engine::GameObject::Create("d", parent->transform());
        }
        // By now the children are a, b, c and d, so index 3 is d. Detaching it lowers the count to
        // 3 and the walk ends after c.
        if (kid->gameObject()->name == "c") parent->transform()->GetChild(3)->SetParent(nullptr);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c"}));
    for (engine::Transform* kid : ExtensionUtil::GetChildrens(nullptr))
        ADD_FAILURE() << "a null transform has no children: " << kid;
    auto* group = parent->AddComponent<engine::CanvasGroup>();
    ExtensionUtil::Disable(group);
    EXPECT_EQ(group->alpha, 0.f);
    EXPECT_FALSE(group->interactable);
    EXPECT_FALSE(group->blocksRaycasts);
    ExtensionUtil::Enable(group);
    EXPECT_EQ(group->alpha, 1.f);
    EXPECT_TRUE(group->blocksRaycasts);
    // No check follows because returning without a crash is the result wanted.
    ExtensionUtil::Enable(nullptr);
}

TEST_F(EngineFixture, OnClickAddsTheActionAsAClickListener) {
    auto* button = engine::GameObject::Create("b")->AddComponent<engine::Button>();
    int clicks = 0;
    UIUtils::OnClick(button, [&] { ++clicks; });
    // With no button the action is dropped, so the click below adds 1 and not 101.
    UIUtils::OnClick(nullptr, [&] { clicks += 100; });
    button->onClick.Invoke();
    EXPECT_EQ(clicks, 1);
}
