/*
 * Exercises the button helpers of Utility::UIButton on real engine objects: click listeners, the
 * press-scale handler and event-trigger entries. Input is simulated by calling Press, the
 * handler's methods or ExecuteEvents directly, and callbacks append their names to a vector so
 * that their order can be compared. The two pre-callbacks are static and outlive a test, so the
 * fixture clears them each time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/PointerEventData.h"
#include "framework/core/UIButtonClickHandler.h"
#include "framework/core/Utility.h"
#include "framework/support/EngineFixture.h"

namespace {

class UIButtonTest : public EngineFixture {
protected:
    void TearDown() override {
        // The hooks hold lambdas that capture a test's local variables by reference, so they must
        // be gone before a later test could run them.
        Utility::UIButton::BtnClickPreCallback = nullptr;
        Utility::UIButton::BtnTriggerPreCallback = nullptr;
        EngineFixture::TearDown();
    }
};

TEST_F(UIButtonTest, ASecondListenerReplacesTheFirstAndThePreClickHookRunsFirst) {
    auto* go = engine::GameObject::Create("Btn");
    auto* btn = go->AddComponent<engine::Button>();
    std::vector<std::string> calls;
    Utility::UIButton::AddButtonListener(
        btn, [&] { calls.push_back("first"); }, false);
    // This call passes the GameObject where the first passed its Button; both reach the same
    // button, so "first" never appears in the calls.
    Utility::UIButton::AddButtonListener(
        go, [&] { calls.push_back("second"); }, false);
    // The hook is set after both listeners were added and still runs, so it has to be looked up at
    // press time.
    Utility::UIButton::BtnClickPreCallback = [&] { calls.push_back("pre"); };
    btn->Press();
    EXPECT_EQ(calls, (std::vector<std::string>{"pre", "second"}));
    EXPECT_EQ(go->GetComponent<UIButtonClickHandler>(), nullptr);
}

TEST_F(UIButtonTest, PressScaleShrinksOnlyInteractableButtonsAndReleaseAlwaysRestores) {
    auto* go = engine::GameObject::Create("Btn");
    go->transform()->SetLocalScale({2, 2, 1});
    auto* btn = go->AddComponent<engine::Button>();
    Utility::UIButton::AddButtonListener(
        btn, [] {}, true);
    auto* handler = go->GetComponent<UIButtonClickHandler>();
    ASSERT_NE(handler, nullptr);
    engine::Engine::Instance().RunFrame(); // Start remembers the scale
    EXPECT_EQ(btn->transition, engine::Selectable::Transition::None);

    engine::PointerEventData e;
    handler->OnPointerDown(e);
    // The shrink is relative to the remembered scale: 2 * 0.97 = 1.94, not a fixed 0.97.
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 2 * 0.97f);
    handler->OnPointerUp(e);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 2.f);

    btn->SetInteractable(false);
    handler->OnPointerDown(e);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 2.f);
    handler->OnPointerUp(e);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 2.f);

    Utility::UIButton::ChangeClickHandler(go, true); // already there: no second one
    EXPECT_EQ(go->GetComponents<UIButtonClickHandler>().size(), 1u);
    // A frame runs before the next check, so a removal that only takes effect during the frame
    // counts too.
    Utility::UIButton::ChangeClickHandler(go, false);
    engine::Engine::Instance().RunFrame();
    EXPECT_EQ(go->GetComponent<UIButtonClickHandler>(), nullptr);
}

TEST_F(UIButtonTest, EventTriggerListenersAddUpAndRunOnlyForTheirEvent) {
    auto* go = engine::GameObject::Create("Panel");
    std::vector<std::string> calls;
    using engine::EventTriggerType;
    Utility::UIButton::AddEventTriggerListener(
        go, [&] { calls.push_back("down 1"); }, EventTriggerType::PointerDown, true);
    Utility::UIButton::AddEventTriggerListener(
        go, [&] { calls.push_back("down 2"); }, EventTriggerType::PointerDown, true);
    Utility::UIButton::AddEventTriggerListener(
        go, [&] { calls.push_back("up"); }, EventTriggerType::PointerUp, true);
    Utility::UIButton::BtnTriggerPreCallback = [&] { calls.push_back("pre"); };
    // Three registrations share one trigger and one click handler; a repeated call must reuse the
    // components it finds.
    EXPECT_EQ(go->GetComponents<engine::EventTrigger>().size(), 1u);
    EXPECT_EQ(go->GetComponents<UIButtonClickHandler>().size(), 1u);

    engine::PointerEventData e;
    engine::ExecuteEvents::Execute<engine::IPointerDownHandler>(go, [&](auto& h) { h.OnPointerDown(e); });
    // The pre hook runs before each listener, not once per event: two listeners give four entries.
    EXPECT_EQ(calls, (std::vector<std::string>{"pre", "down 1", "pre", "down 2"}));
    calls.clear();
    engine::ExecuteEvents::Execute<engine::IPointerClickHandler>(go, [&](auto& h) { h.OnPointerClick(e); });
    EXPECT_TRUE(calls.empty()) << "no entry for a click";
    engine::ExecuteEvents::Execute<engine::IPointerUpHandler>(go, [&](auto& h) { h.OnPointerUp(e); });
    EXPECT_EQ(calls, (std::vector<std::string>{"pre", "up"}));

    // A null callback still adds its entry, so three listeners plus this one make 4.
    Utility::UIButton::AddEventTriggerListener(go, nullptr, EventTriggerType::Drag, false);
    EXPECT_EQ(go->GetComponent<engine::EventTrigger>()->triggers.size(), 4u);
}

} // namespace
