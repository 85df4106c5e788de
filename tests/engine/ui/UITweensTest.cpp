/*
 * Runs UI tweens through the real engine loop and checks the values they leave on rects, groups,
 * images, sliders and scroll rects. Time passes only by running frames, so a test starts its
 * tweens, runs a few frames, looks, and runs more. It also covers a target destroyed in mid-tween
 * and a null target.
 */
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UITweens.h"
#include "tests/engine/ui/UITestSupport.h"

using namespace engine;
using namespace uitest;

namespace {

class UITweensTest : public UIFixture {
protected:
    void SetUp() override {
        // Reset before Init clears whatever an earlier test left in the shared engine.
        Engine::Instance().Reset();
        Engine::Instance().Init({});
    }
    void TearDown() override {
        // The scene's objects go first, while the engine is still up, and then the engine is
        // reset.
        UIFixture::TearDown();
        Engine::Instance().Reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Engine::Instance().RunFrame();
    }
};

TEST_F(UITweensTest, ShortcutsReachTheirEndValues) {
    RectTransform* bar = MakeRect("bar", nullptr, {100, 50});
    auto* group = bar->gameObject()->AddComponent<CanvasGroup>();
    auto* img = bar->gameObject()->AddComponent<Image>();
    img->SetType(Image::Type::Filled);
    img->SetFillAmount(0);
    DOAnchorPosY(bar, 120, 0.25f);
    DOSizeDelta(bar, {300, 60}, 0.25f);
    DOFade(group, 0.3f, 0.25f);
    // DOFade is overloaded, and the cast selects the version for graphics, which fades the alpha
    // of the colour.
    DOFade(static_cast<Graphic*>(img), 0.5f, 0.25f);
    DOFillAmount(img, 2.f, 0.25f); // clamped to 1
    Frames(3);
    EXPECT_GT(bar->anchoredPosition().y, 0);
    EXPECT_LT(bar->anchoredPosition().y, 120);
    Frames(30);
    EXPECT_NEAR(bar->anchoredPosition().y, 120, 1e-3f);
    EXPECT_VEC2_NEAR(bar->sizeDelta(), (Vec2{300, 60}));
    EXPECT_NEAR(group->alpha, 0.3f, 1e-4f);
    EXPECT_NEAR(img->color().a, 0.5f, 1e-4f);
    EXPECT_NEAR(img->fillAmount(), 1, 1e-4f);
}

TEST_F(UITweensTest, WidgetTweensNotifyAndDieWithTheirTarget) {
    RectTransform* rt = MakeRect("slider", nullptr, {400, 40});
    auto* s = rt->gameObject()->AddComponent<Slider>();
    int heard = 0;
    s->onValueChanged.AddListener([&heard](float) { ++heard; });
    DOValue(s, 1, 0.1f);
    Frames(10);
    EXPECT_FLOAT_EQ(s->value(), 1);
    // More than one call shows that listeners hear the steps on the way and not just the end
    // value.
    EXPECT_GT(heard, 1);

    RectTransform* view = MakeRect("view", nullptr, {300, 300});
    RectTransform* content = MakeRect("content", view);
    // Content 1200 high in a view of 300 leaves 900 to scroll.
    content->SetLayout({0, 1}, {0, 1}, {0, 1}, {0, 0}, {300, 1200});
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    DOVerticalNormalizedPos(scroll, 0, 0.2f);
    Frames(20);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-3f);

    DOAnchorPosX(content, 500, 1.f);
    Frames(2);
    // The tween lasts a second and is still running here. Content is a child of the view and is
    // destroyed with it.
    Object::DestroyImmediate(view->gameObject());
    Frames(5); // the tween of a destroyed rect stops quietly

    LogCapture log;
    // A null target gives back an inactive tween and logs an error. The cast is needed to choose
    // an overload, as a bare nullptr has no type to choose by.
    EXPECT_FALSE(DOFade(static_cast<CanvasGroup*>(nullptr), 1, 1).IsActive());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "DOFade"));
}

} // namespace
