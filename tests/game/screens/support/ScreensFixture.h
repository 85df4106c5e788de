// The game fixture plus what the screens need: an event system, an overlay canvas at the design
// resolution to put widgets on, the update hub, and helpers to tap and step frames.
#pragma once
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/CoroutineUtil.h"
#include "game/screens/widgets/HandleOneTouchInputModule.h"
#include "game/data/support/GameFixture.h"
#include "game/services/OlvoSDKService.h"
#include "tests/engine/ui/UITestSupport.h"

class ScreensFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        StartScreens();
    }
    void TearDown() override {
        OlvoSDKService::DestroyInstance();
        engine::Input::Reset();
        engine::LayoutRebuilder::ClearPending();
        GameFixture::TearDown();
    }
    void StartScreens() {
        input = std::make_shared<engine::ScriptedInputSource>();
        engine::Input::AddSource(input);
        eventSystem = engine::GameObject::Create("EventSystem")->AddComponent<HandleOneTouchInputModule>();
        CoroutineUtil::Instance();
        canvas = MakeRect("Canvas", nullptr, {1080, 1920});
        canvas->gameObject()->AddComponent<engine::Canvas>();
        canvas->gameObject()->AddComponent<engine::GraphicRaycaster>();
    }

    static engine::RectTransform* MakeRect(const std::string& name, engine::Transform* parent,
                                           engine::Vec2 size) {
        return uitest::MakeRect(name, parent, size);
    }
    // A button whose box is `r` in screen pixels (the overlay canvas maps units 1:1 at 1080x1920).
    engine::Button* MakeButton(const std::string& name, engine::Rect r) {
        engine::RectTransform* rt = MakeRect(name, canvas, {r.width, r.height});
        rt->SetLayout({0, 0}, {0, 0}, {0.5f, 0.5f}, {r.x + r.width / 2, r.y + r.height / 2},
                      {r.width, r.height});
        rt->gameObject()->AddComponent<engine::Image>();
        return rt->gameObject()->AddComponent<engine::Button>();
    }
    // A tap queued for the next frame, pressed there and released one frame later.
    void TapNext(engine::Vec2 p, int finger = 0) { input->Tap(engine::Time::frameCount + 1, p, finger); }
    static void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }

    std::shared_ptr<engine::ScriptedInputSource> input;
    HandleOneTouchInputModule* eventSystem = nullptr;
    engine::RectTransform* canvas = nullptr;
};
