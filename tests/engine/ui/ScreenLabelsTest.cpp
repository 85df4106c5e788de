/*
 * Checks screen labels drawn in immediate mode and text that sizes its own rect. A component
 * registers a draw handler, the interface pass runs it, and the test looks at both the recorded
 * labels and the pixels read back from a headless frame. Disabling or destroying the owner has to
 * silence its handler.
 */
#include <gtest/gtest.h>

#include "engine/render/Graphics.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/ScreenLabels.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UITestSupport.h"

using namespace engine;
using namespace uitest;

namespace {

class Overlay : public Behaviour {
public:
    int token = 0;
    void Awake() override {
        // Passing this as the owner ties the handler to the component, so it is skipped while the
        // component is disabled and gone once it is destroyed.
        token = ScreenLabels::AddHandler(this, [] {
            LabelStyle s;
            s.textColor = {0, 1, 0, 1};
            s.fontSize = 24;
            ScreenLabels::Label({4, 4, 200, 40}, "FPS:60.0", s);
        });
    }
};

class ScreenLabelsTest : public UIFixture {};

TEST_F(ScreenLabelsTest, HandlersDrawWhileTheirOwnerIsActiveAndEnabled) {
    Graphics::Options o;
    o.headless = true;
    o.width = 120;
    o.height = 80;
    ASSERT_TRUE(Graphics::Init(o));
    GameObject* go = GameObject::Create("overlay");
    auto* overlay = go->AddComponent<Overlay>();
    ScreenLabels::Label({0, 0, 10, 10}, "outside a pass", {}); // ignored
    Graphics::BeginFrame(Color::Black());
    ScreenLabels::RunInterfacePass();
    ASSERT_EQ(ScreenLabels::LastPass().size(), 1u);
    EXPECT_EQ(ScreenLabels::LastPass()[0].text, "FPS:60.0");
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(Graphics::ReadPixels(px, w, h));
    int green = 0, elsewhere = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Four bytes per pixel with green second. The background is black, so a high green
            // value can only come from the label's text.
            bool on = px[(y * w + x) * 4 + 1] > 128;
            bool inside = x >= 4 && x < 204 && y >= 4 && y < 44; // top-left origin
            green += on && inside;
            elsewhere += on && !inside;
        }
    EXPECT_GT(green, 30);
    EXPECT_EQ(elsewhere, 0);

    overlay->SetEnabled(false);
    ScreenLabels::RunInterfacePass();
    EXPECT_TRUE(ScreenLabels::LastPass().empty());
    // Enabled again first, so that the empty pass below is due to the destruction and not to the
    // disabled state.
    overlay->SetEnabled(true);
    Object::DestroyImmediate(go);
    ScreenLabels::RunInterfacePass();
    EXPECT_TRUE(ScreenLabels::LastPass().empty());
    Graphics::Shutdown();
}

TEST_F(ScreenLabelsTest, TextWithAFitterTakesItsPreferredSize) {
    RectTransform* rt = MakeRect("label", nullptr, {10, 10});
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->SetFontSize(32);
    t->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    auto* fit = rt->gameObject()->AddComponent<ContentSizeFitter>();
    fit->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fit->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    t->SetText("Coins 1234");
    // The new size is needed at once, so the rebuild is forced. The 10 by 10 start size must give
    // way to the preferred one.
    LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
    float w = rt->rect().width;
    EXPECT_GT(w, 100);
    EXPECT_NEAR(w, t->preferredWidth(), 1e-3f);
    EXPECT_NEAR(rt->rect().height, t->preferredHeight(), 1e-3f);
    t->SetText("Coins 1234567");
    LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
    EXPECT_GT(rt->rect().width, w);
}

} // namespace
