// The game fixture plus a design-size overlay canvas to put the level screen's widgets on, the widget
// templates by name, and time helpers. Widgets come from their real templates, so a broken template
// fails here first.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/TemplateLoader.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "framework/audio/AudioKit.h"
#include "game/data/support/GameFixture.h"
#include "tests/engine/ui/UITestSupport.h"

namespace vt_widgets {

inline const std::string kWidgets = "Assets/VantorelleGame/Bundles/Prefab/ViewWidgets/Level/";

class WidgetFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        canvas = MakeRect("Canvas", nullptr, {1080, 1920});
        canvas->gameObject()->AddComponent<engine::Canvas>();
    }
    void TearDown() override {
        engine::LayoutRebuilder::ClearPending();
        GameFixture::TearDown();
    }

    static engine::RectTransform* MakeRect(const std::string& name, engine::Transform* parent,
                                           engine::Vec2 size) {
        return uitest::MakeRect(name, parent, size);
    }
    // A widget template's root component, built under `parent` (the canvas when null).
    template <class T> T* Make(const std::string& templateName, engine::Transform* parent = nullptr) {
        engine::GameObject* go = engine::TemplateLoader::Instantiate(kWidgets + templateName + ".prefab",
                                                                     parent ? parent : canvas);
        EXPECT_NE(go, nullptr) << templateName;
        T* c = go ? go->GetComponent<T>() : nullptr;
        EXPECT_NE(c, nullptr) << templateName;
        return c;
    }
    // A plain sprite of the given pixel size.
    static std::shared_ptr<engine::Sprite> SpriteOf(int w, int h) {
        std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 255);
        auto tex = engine::Texture::FromPixels(w, h, px.data(), "plain");
        return engine::Sprite::Create(tex, engine::Rect{0, 0, static_cast<float>(w), static_cast<float>(h)});
    }
    static void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }
    // How many UI players are playing `path` now.
    static int PlayingUI(const std::string& path) {
        int n = 0;
        for (auto& agent : *App::Audio()->GetListByType(SoundType::UI))
            if (agent->playState == PlayState::Playing && agent->path == path) ++n;
        return n;
    }

    engine::RectTransform* canvas = nullptr;
};

} // namespace vt_widgets
