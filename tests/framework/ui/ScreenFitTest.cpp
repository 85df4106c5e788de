/*
 * Tests the components that fit the UI and sprites to the screen: safe-area insets, the canvas
 * scaler's match value, a sprite held near the top edge, and sprites scaled to the camera's view.
 * The screen size and safe area are simulated through AppConfig, which has to be set before the
 * component under test is added, since several of them act as soon as they wake. The table-driven
 * tests build their objects anew for each case and destroy them at once, so that no case sees
 * those of the one before. AlignToTop works in frames instead, so its tests run the engine by
 * hand.
 */
#include <gtest/gtest.h>

#include "engine/core/AppConfig.h"
#include "engine/core/Debug.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/AdaptComp.h"
#include "framework/ui/AlignToTop.h"
#include "framework/ui/ReferenceResolution.h"
#include "framework/ui/SafeAreaSizer.h"
#include "framework/ui/SpriteAdapter.h"
#include "tests/framework/support/EngineFixture.h"

using namespace engine;

namespace {

class ScreenFitTest : public EngineFixture {
protected:
    // Changes just the configured size and notifies no component, so call it before creating
    // whatever reads the size.
    void Screen(int w, int h) {
        AppConfig::Set("window.width", w);
        AppConfig::Set("window.height", h);
    }
    // With anchors from 0 to 1 the offsets are pure insets from the parent's edges: offsetMin
    // counts up from the bottom left, offsetMax is negative from the top right. An edge still at 7
    // was therefore not touched.
    RectTransform* Stretched(const std::string& name, Transform* parent, AdaptComp::AdaptType type) {
        GameObject* go = GameObject::Create(name, parent, std::make_unique<RectTransform>());
        auto* rt = static_cast<RectTransform*>(go->transform());
        rt->SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        rt->SetOffsetMin({7, 7}); // values the sizer must overwrite
        rt->SetOffsetMax({-7, -7});
        go->AddComponent<AdaptComp>()->type = type;
        return rt;
    }
    // Opaque white RGBA, four bytes a pixel. Widening w first makes the whole product size_t, so
    // it cannot overflow int. At 100 pixels to the unit, 200 by 100 pixels is 2 by 1 world units.
    static std::shared_ptr<Sprite> SpriteOf(int w, int h) {
        std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 255);
        return Sprite::Create(Texture::FromPixels(w, h, px.data(), "s"));
    }
};

TEST_F(ScreenFitTest, SafeAreaInsetsTheMarkedEdgesOfActiveRects) {
    // The rect form is x, y, width, height measured from the bottom: y 30 is the bottom inset, and
    // 1920 - 30 - 1800 = 90 is left at the top.
    struct Case {
        const char* what;
        nlohmann::json safeArea;
        float top, bottom;
    } cases[] = {{"no notch", nullptr, 0, 0},
                 {"notch and home bar", {{"top", 90}, {"bottom", 40}}, 90, 40},
                 {"rect form", nlohmann::json::array({0, 30, 1080, 1800}), 90, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Screen(1080, 1920);
        // In the first case the key stays unset, which must give zero insets.
        if (!c.safeArea.is_null()) AppConfig::Set("safeArea", c.safeArea);
        GameObject* root = GameObject::Create("root", nullptr, std::make_unique<RectTransform>());
        static_cast<RectTransform*>(root->transform())->SetSizeDelta({1080, 1920});
        RectTransform* up = Stretched("up", root->transform(), AdaptComp::AdaptType::Up);
        RectTransform* down = Stretched("down", root->transform(), AdaptComp::AdaptType::Down);
        // Nested inside another marked rect, to show that the sizer reaches deeper than its direct
        // children.
        RectTransform* all = Stretched("all", up, AdaptComp::AdaptType::All);
        RectTransform* hidden = Stretched("hidden", root->transform(), AdaptComp::AdaptType::All);
        // Has to be inactive before the sizer is added, because the sizer passes over inactive
        // rects when it wakes.
        hidden->gameObject()->SetActive(false);
        auto* sizer = root->AddComponent<SafeAreaSizer>(); // wakes at once
        EXPECT_EQ(sizer->offset, 0);
        // The whole offsetMax is written, not just its y, so x goes from -7 to 0 as well.
        EXPECT_EQ(up->offsetMax(), (Vec2{0, -c.top}));
        EXPECT_EQ(up->offsetMin(), (Vec2{7, 7})); // only the top edge
        EXPECT_EQ(down->offsetMin(), (Vec2{0, c.bottom}));
        EXPECT_EQ(down->offsetMax(), (Vec2{-7, -7}));
        EXPECT_EQ(all->offsetMin(), (Vec2{0, c.bottom}));
        EXPECT_EQ(all->offsetMax(), (Vec2{0, -c.top}));
        hidden->gameObject()->SetActive(true); // skipped when the sizer woke, also later
        EXPECT_EQ(hidden->offsetMin(), (Vec2{7, 7}));
        // Takes the children with it. Clearing AppConfig afterwards keeps this case's safe area
        // from reaching the next one.
        Object::DestroyImmediate(root);
        AppConfig::Clear();
    }
}

TEST_F(ScreenFitTest, SafeAreaInsetsAreConvertedToTheCanvasUnits) {
    // A half-size phone window: the canvas shows 1080 units on 540 pixels, so a 66-pixel notch is 132
    // units of the layout. A canvas drawn at the design size keeps the pixels.
    struct Case {
        // The expected insets are pixels divided by the scale: 66 / 0.5 = 132 and 24 / 0.5 = 48 on
        // the small window, 66 / 2 = 33 and 24 / 2 = 12 on the large one.
        int w, h;
        float scale, top, bottom;
    } cases[] = {{540, 960, 0.5f, 132, 48}, {1080, 1920, 1.f, 66, 24}, {2160, 3840, 2.f, 33, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.w);
        Screen(c.w, c.h);
        AppConfig::Set("safeArea", {{"top", 66}, {"bottom", 24}});
        GameObject* ui = GameObject::Create("ui", nullptr, std::make_unique<RectTransform>());
        // The scale is set by hand, without a CanvasScaler, and before the sizer is added, because
        // the sizer converts with the scale it finds when it wakes.
        ui->AddComponent<Canvas>()->SetScaleFactor(c.scale);
        GameObject* root = GameObject::Create("root", ui->transform(), std::make_unique<RectTransform>());
        RectTransform* all = Stretched("all", root->transform(), AdaptComp::AdaptType::All);
        root->AddComponent<SafeAreaSizer>();
        EXPECT_EQ(all->offsetMax(), (Vec2{0, -c.top}));
        EXPECT_EQ(all->offsetMin(), (Vec2{0, c.bottom}));
        Object::DestroyImmediate(ui);
        AppConfig::Clear();
    }
}

TEST_F(ScreenFitTest, ReferenceResolutionMatchesWidthUnlessTheScreenIsWider) {
    // Width over height decides. 1080 / 1920 = 0.5625 and the narrower 1080 / 2400 = 0.45 match
    // the width (0), while 1440 / 1920 and 1536 / 2048, both 0.75, match the height (1).
    struct Case {
        int w, h;
        float match;
    } cases[] = {{1080, 1920, 0}, {540, 960, 0}, {1080, 2400, 0}, {1440, 1920, 1}, {1536, 2048, 1}};
    for (const auto& c : cases) {
        Screen(c.w, c.h);
        GameObject* go = GameObject::Create("canvas");
        auto* scaler = go->AddComponent<CanvasScaler>();
        // Neither of the possible results, so a component that wrote nothing would fail every
        // case. The scaler must exist before ReferenceResolution is added.
        scaler->matchWidthOrHeight = 0.5f;
        go->AddComponent<ReferenceResolution>();
        EXPECT_EQ(scaler->matchWidthOrHeight, c.match) << c.w << "x" << c.h;
        Object::DestroyImmediate(go);
    }
    LogCapture log;
    // With no scaler beside it the component logs an error that names the missing type.
    GameObject::Create("bare")->AddComponent<ReferenceResolution>();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "CanvasScaler"));
}

TEST_F(ScreenFitTest, AlignToTopKeepsTheSpriteTopBelowTheScreenTop) {
    for (int width : {1080, 2160}) {
        // Both widths give a whole 16:9 height, 1920 and 3840, so the integer division loses
        // nothing.
        Screen(width, width * 16 / 9);
        GameObject* camGo = GameObject::Create("Main Camera");
        camGo->tag = "MainCamera";
        camGo->transform()->SetPosition({0, 0, -10});
        auto* cam = camGo->AddComponent<Camera>();
        // Half the view's height, so 16 world units span the screen: 120 pixels a unit at 1920
        // high and 240 at 3840.
        cam->orthographicSize = 8;
        GameObject* go = GameObject::Create("banner");
        go->AddComponent<SpriteRenderer>()->sprite = SpriteOf(200, 100);
        auto* align = go->AddComponent<AlignToTop>();
        Engine::Instance().RunFrame(); // Start aligns
        Rect b = go->GetComponent<SpriteRenderer>()->bounds();
        Vec3 top = cam->WorldToScreenPoint({b.center().x, b.yMax(), 0});
        // Screen y grows upwards, so height minus y is the gap below the top. The gap scales with
        // the width: 100 pixels at 1080, 200 at 2160, which is the same 0.833 world units in both.
        EXPECT_NEAR(width * 16 / 9 - top.y, 100.f * width / 1080, 0.5f) << width;
        // Moves the sprite away after the first alignment. If only Start aligned it, it would stay
        // here and the second check would fail.
        go->transform()->SetPosition({0, -3, 0});
        Engine::Instance().RunFrame(); // and every frame
        // The bounds were taken by value, so they have to be read again after the move.
        b = go->GetComponent<SpriteRenderer>()->bounds();
        top = cam->WorldToScreenPoint({b.center().x, b.yMax(), 0});
        EXPECT_NEAR(width * 16 / 9 - top.y, 100.f * width / 1080, 0.5f);
        (void)align;
        Object::DestroyImmediate(go);
        Object::DestroyImmediate(camGo);
    }
}

TEST_F(ScreenFitTest, AlignToTopWithoutACameraLogsOnceAndStaysPut) {
    // Two frames run without a camera: a count of 1 shows that the message is not repeated each
    // frame, and the unchanged position shows that no partial alignment happens.
    LogCapture log;
    GameObject* go = GameObject::Create("banner");
    go->AddComponent<SpriteRenderer>()->sprite = SpriteOf(10, 10);
    go->AddComponent<AlignToTop>();
    go->transform()->SetPosition({1, 2, 0});
    Engine::Instance().RunFrame();
    Engine::Instance().RunFrame();
    EXPECT_EQ(log.Count("SpriteRenderer or Camera not found!"), 1);
    EXPECT_EQ(go->transform()->position(), (Vec3{1, 2, 0}));
}

TEST_F(ScreenFitTest, SpriteAdapterScalesByFillModel) {
    Screen(1080, 1920);
    GameObject* camGo = GameObject::Create("cam");
    auto* cam = camGo->AddComponent<Camera>();
    cam->orthographicSize = 5; // view 5.625 x 10 world units
    auto* adapter = camGo->AddComponent<SpriteAdapter>();
    // The adapter picks up the camera on its own GameObject, which is why the camera is added
    // first.
    EXPECT_EQ(adapter->Viewport.Get(), cam);
    // The view is 5.625 by 10 and the sprite 2 by 1, so fitting the width takes 2.8125 and fitting
    // the height 10. ShowAll uses the smaller factor and Full the larger. Show90Percent fits nine
    // tenths of the sprite's width, 1.8 units, giving 3.125: the sprite becomes 6.25 wide and
    // 0.3125 is cut off at either side if it is centred.
    struct Case {
        SpriteAdapter::EFillModel model;
        float scale;
    } cases[] = {{SpriteAdapter::EFillModel::ShowAll, 5.625f / 2},
                 {SpriteAdapter::EFillModel::Full, 10},
                 {SpriteAdapter::EFillModel::WithHeight, 10},
                 {SpriteAdapter::EFillModel::WithWidth, 5.625f / 2},
                 {SpriteAdapter::EFillModel::Show90Percent, 5.625f / 1.8f}};
    for (const auto& c : cases) {
        GameObject* go = GameObject::Create("bg");
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->sprite = SpriteOf(200, 100); // 2 x 1 world units
        // The sprite has to be assigned before this call, since the factor depends on its size.
        adapter->AdaptSpriteRender({sr, c.model});
        EXPECT_NEAR(go->transform()->localScale().x, c.scale, 1e-3f);
        // Depth gets the same factor as the width.
        EXPECT_NEAR(go->transform()->localScale().z, c.scale, 1e-3f);
        Object::DestroyImmediate(go);
    }
}

} // namespace
