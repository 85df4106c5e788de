// The game fixture with the UI kit running and the real "UIRoot" template, so the popups open from
// their shipped templates; taps press the named widget of the open view.
#pragma once
#include <string>

#include "engine/assets/TemplateLoader.h"
#include "engine/ui/Button.h"
#include "framework/ui/UIKit.h"
#include "game/data/support/GameFixture.h"

class PopupsFixture : public GameFixture {
protected:
    void SetUp() override {
        UIKit::Install();
        GameFixture::SetUp();
        StartUI();
    }
    static void StartUI() {
        ASSERT_NE(App::UI(), nullptr);
        ASSERT_NE(engine::TemplateLoader::Instantiate("Assets/VantorelleGame/Bundles/Prefab/UIRoot.prefab"),
                  nullptr);
    }
    void RestartWithUI() {
        Restart();
        StartUI();
    }
    // Presses the button at `path` below the view, as a tap would.
    static void Tap(UIBase* view, const std::string& path) {
        ASSERT_NE(view, nullptr);
        auto* button = view->FindChildComponent<engine::Button>(path);
        ASSERT_NE(button, nullptr) << path;
        button->Press();
    }
    // The engine's headless frames are 1/60 s.
    static void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }
    template <class T> static bool IsOpen() {
        for (auto t : App::UI()->Stack())
            if (t == std::type_index(typeid(T))) return true;
        return false;
    }
};
