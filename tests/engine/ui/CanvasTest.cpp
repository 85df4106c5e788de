/*
 * Checks how canvases scale, nest, sort and draw. The scaler is tested as plain arithmetic,
 * CanvasTest looks at layout and at which canvas collects a graphic, and CanvasPixelTest renders
 * to a small headless screen and reads colours back. Pixel tests change the scene, call Frame and
 * then sample with At, since a change shows up in the pixels only after another frame.
 */
#include <gtest/gtest.h>

#include "engine/core/AppConfig.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Material.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "tests/engine/ui/UITestSupport.h"

using namespace engine;
using namespace uitest;

namespace {

// Width and height each give a ratio to the reference size, and the mode decides how they combine.
// A match of 0 takes the width and 1 the height. At 0.5 with ratios 2 and 1 the result is 2^0.5 *
// 1^0.5 = 1.41421, not the plain average of 1.5. Expand takes the smaller ratio and Shrink the
// larger.
TEST(CanvasScalerTest, ScaleFactorByScreenAndMatch) {
    struct Case {
        CanvasScaler::ScreenMatchMode mode;
        float match, w, h, expect;
    } cases[] = {
        {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0, 1080, 1920, 1},
        {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0, 540, 960, 0.5f},
        {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1, 1080, 960, 0.5f},
        {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.5f, 2160, 1920, 1.41421f},
        {CanvasScaler::ScreenMatchMode::Expand, 0, 2160, 1920, 1},
        {CanvasScaler::ScreenMatchMode::Shrink, 0, 2160, 1920, 2},
    };
    CanvasScaler s;
    s.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    s.referenceResolution = {1080, 1920};
    for (const auto& c : cases) {
        s.screenMatchMode = c.mode;
        s.matchWidthOrHeight = c.match;
        EXPECT_NEAR(s.ComputeScaleFactor(c.w, c.h), c.expect, 1e-4f) << c.w << "x" << c.h;
    }
    // In this mode the screen size and the reference size play no part: scaleFactor comes back as
    // it was set.
    s.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    s.scaleFactor = 2;
    EXPECT_FLOAT_EQ(s.ComputeScaleFactor(100, 100), 2);
}

class CanvasTest : public UIFixture {
protected:
    void TearDown() override {
        UIFixture::TearDown();
        // The window size set by a test is shared state and would otherwise carry over into the
        // next one.
        AppConfig::Clear();
    }
    Canvas* MakeCanvas(int order = 0, const char* name = "canvas") {
        RectTransform* rt = MakeRect(name);
        auto* c = rt->gameObject()->AddComponent<Canvas>();
        c->sortingOrder = order;
        return c;
    }
};

TEST_F(CanvasTest, OverlayRootCoversTheScreenInCanvasUnits) {
    AppConfig::Set("window.width", 540);
    AppConfig::Set("window.height", 960);
    Canvas* c = MakeCanvas();
    auto* scaler = c->gameObject()->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1080, 1920};
    c->UpdateRootPlacement();
    auto* rt = static_cast<RectTransform*>(c->transform());
    // 540 / 1080 and 960 / 1920 are both 0.5. The rect is measured in canvas units and keeps the
    // reference size, while the world corners are in pixels, half as large.
    EXPECT_FLOAT_EQ(c->scaleFactor(), 0.5f);
    EXPECT_VEC2_NEAR(rt->rect().size(), (Vec2{1080, 1920}));
    Vec3 corners[4];
    rt->GetWorldCorners(corners);
    EXPECT_VEC2_NEAR(corners[0].xy(), (Vec2{0, 0}));
    EXPECT_VEC2_NEAR(corners[2].xy(), (Vec2{540, 960}));
    // A child pinned to the top edge stays there when the screen changes.
    RectTransform* bar = MakeRect("bar", rt, {0, 100});
    // Anchored along the whole top edge with the pivot on it: the width stretches with the canvas
    // and the height stays 100 units.
    bar->SetLayout({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100});
    AppConfig::Set("window.width", 1080);
    AppConfig::Set("window.height", 2400);
    // Nothing is placed again by hand here; PreRender has to notice the new window size and move
    // the root, and the bar with it.
    UISystem::PreRender();
    bar->GetWorldCorners(corners);
    // Corners 1 and 2 are the upper left and upper right.
    EXPECT_NEAR(corners[1].y, 2400, 1e-2f);
    EXPECT_NEAR(corners[2].x, 1080, 1e-2f);
    EXPECT_TRUE(c->IsScreenOverlay());
    EXPECT_EQ(c->EventCamera(), nullptr);
}

TEST_F(CanvasTest, NestedCanvasesDrawInlineUnlessTheyOverrideSorting) {
    Canvas* root = MakeCanvas();
    RectTransform* childRt = MakeRect("nested", root->transform());
    auto* nested = childRt->gameObject()->AddComponent<Canvas>();
    auto* img = MakeRect("img", childRt)->gameObject()->AddComponent<Image>();
    // Without overrideSorting the nested canvas adds its graphics to the root's pass, so the image
    // is found there.
    EXPECT_FALSE(nested->DrawsItself());
    Canvas::Pass pass;
    root->CollectPass(pass, false);
    ASSERT_EQ(pass.entries.size(), 1u);
    EXPECT_EQ(pass.entries[0].graphic, img);

    nested->overrideSorting = true;
    EXPECT_TRUE(nested->DrawsItself());
    EXPECT_TRUE(nested->IsScreenOverlay());
    // The same pass object still holds the image from the first call, so an empty result also
    // shows that CollectPass clears what it is given.
    root->CollectPass(pass, false);
    EXPECT_TRUE(pass.entries.empty());
    nested->CollectPass(pass, false);
    EXPECT_EQ(pass.entries.size(), 1u);
    // A graphic belongs to the nearest canvas above it.
    EXPECT_EQ(img->canvas(), nested);
}

// Headless pixels: overlay canvases on a small software screen.
class CanvasPixelTest : public CanvasTest {
protected:
    void SetUp() override {
        Graphics::Options o;
        o.headless = true;
        o.width = 120;
        o.height = 200;
        ASSERT_TRUE(Graphics::Init(o));
    }
    void TearDown() override {
        CanvasTest::TearDown();
        Graphics::Shutdown();
    }
    // One full UI frame. PreRender goes first so that the drawing sees the current layout and
    // sorting.
    void Frame() {
        UISystem::PreRender();
        RenderSystem::RenderFrame();
    }
    // Reads the colour at a point counted from the bottom left, while the stored rows start at the
    // top: on the 120 by 200 screen (10, 150) is row 49, byte (49 * 120 + 10) * 4 = 23560. Each
    // call fetches the whole screen again, so it shows the latest frame.
    Color At(int x, int yFromBottom) {
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(Graphics::ReadPixels(px, w, h));
        size_t i = (static_cast<size_t>(h - 1 - yFromBottom) * w + x) * 4;
        return {px[i] / 255.f, px[i + 1] / 255.f, px[i + 2] / 255.f, px[i + 3] / 255.f};
    }
    Image* Panel(Transform* parent, Rect r, Color c) {
        RectTransform* rt = MakeRect("panel", parent, {r.width, r.height});
        // Anchors and pivot at the lower left make r an offset from the parent's lower left
        // corner, not a place on the screen.
        rt->SetLayout({0, 0}, {0, 0}, {0, 0}, {r.x, r.y}, {r.width, r.height});
        auto* img = rt->gameObject()->AddComponent<Image>();
        img->SetColor(c);
        return img;
    }
    // Alpha is left out. The margin of 0.03 is about 7 steps of 255, enough for rounding in
    // blending.
    static bool Near(Color a, Color b) {
        return std::fabs(a.r - b.r) < 0.03f && std::fabs(a.g - b.g) < 0.03f && std::fabs(a.b - b.b) < 0.03f;
    }
};

TEST_F(CanvasPixelTest, SortingOrderGroupsAndMasksDecideWhatShows) {
    RenderSystem::clearColor = Color::Black();
    Canvas* low = MakeCanvas(0, "low");
    Canvas* high = MakeCanvas(5, "high");
    Panel(low->transform(), {0, 0, 120, 200}, {1, 0, 0, 1});
    Panel(high->transform(), {0, 100, 60, 100}, {0, 0, 1, 1});
    // Children draw over parents, later siblings over earlier ones.
    Image* under = Panel(low->transform(), {60, 0, 60, 50}, {0, 1, 0, 1});
    // Its x of 0 is relative to the green panel, so it covers screen x 60 to 90 and leaves green
    // showing from 90 to 120.
    Panel(under->transform(), {0, 0, 30, 50}, {1, 1, 1, 1});
    Frame();
    EXPECT_TRUE(Near(At(10, 150), {0, 0, 1, 1})); // high canvas over low
    EXPECT_TRUE(Near(At(90, 150), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(At(70, 20), {1, 1, 1, 1})); // child over parent
    EXPECT_TRUE(Near(At(110, 20), {0, 1, 0, 1}));

    high->sortingOrder = -1; // now under the low canvas
    Frame();
    EXPECT_TRUE(Near(At(10, 150), {1, 0, 0, 1}));

    // A transparent group hides its subtree; a rect mask clips it.
    auto* group = under->gameObject()->AddComponent<CanvasGroup>();
    group->alpha = 0;
    Frame();
    // Red is the full-screen panel behind: the green panel and its white child are both gone,
    // though only the parent carries the group.
    EXPECT_TRUE(Near(At(70, 20), {1, 0, 0, 1}));
    // Restored first, or the hidden group would make the mask check pass by itself.
    group->alpha = 1;
    under->gameObject()->AddComponent<RectMask2D>();
    // Lies at screen x 0 to 60, while the mask keeps only 60 to 120, so all of it is cut and red
    // stays at (30, 20).
    auto* spill = Panel(under->transform(), {-60, 0, 60, 50}, {1, 1, 0, 1}); // outside its mask
    Frame();
    EXPECT_TRUE(Near(At(30, 20), {1, 0, 0, 1}));
    spill->gameObject()->SetActive(false);
}

TEST_F(CanvasPixelTest, TextDrawsInsideItsRectAndStaticTextIsNotRebuilt) {
    RenderSystem::clearColor = Color::Black();
    Canvas* c = MakeCanvas();
    RectTransform* rt = MakeRect("label", c->transform(), {100, 40});
    rt->SetLayout({0, 0}, {0, 0}, {0, 0}, {10, 10}, {100, 40});
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->SetFontSize(30);
    t->SetText("Hi 42");
    Frame();
    int lit = 0, outside = 0;
    // Every second pixel in both directions is enough to find strokes at this font size and saves
    // three quarters of the screen reads.
    for (int y = 0; y < 200; y += 2)
        for (int x = 0; x < 120; x += 2) {
            bool on = At(x, y).r > 0.5f;
            bool in = x >= 10 && x < 110 && y >= 10 && y < 50;
            if (on && in) ++lit;
            if (on && !in) ++outside;
        }
    EXPECT_GT(lit, 20);
    EXPECT_EQ(outside, 0);
    // Taken after the first frame, which had to build the mesh and upload glyphs. Two idle frames
    // must add nothing to either count.
    uint64_t builds = t->MeshBuildCount();
    uint64_t uploads = GlyphAtlas::Instance().UploadCount();
    Frame();
    Frame();
    EXPECT_EQ(t->MeshBuildCount(), builds);
    EXPECT_EQ(GlyphAtlas::Instance().UploadCount(), uploads);
    t->SetText("Hi 43");
    Frame();
    // One change of text costs one rebuild.
    EXPECT_EQ(t->MeshBuildCount(), builds + 1);
}

} // namespace

TEST_F(CanvasPixelTest, HoleMaskDarkensEverythingButTheHole) {
    RenderSystem::clearColor = Color::Black();
    Canvas* c = MakeCanvas();
    // White at half opacity over black gives 0.5 when drawn once. A part that is missing would
    // show 0 and one drawn twice 0.5 + 0.5 * 0.5 = 0.75, so a single colour check tells all three
    // apart.
    Image* overlay = Panel(c->transform(), {0, 0, 120, 200}, {1, 1, 1, 0.5f});
    auto mat = Material::Create(Material::HoleMaskShader);
    overlay->SetMaterial(mat);
    // The hole straight above the middle column, so rays from it could run exactly up and down; and
    // uv computed in floating point lands a hair outside 0..1 on some edges. Every part of the
    // overlay must be drawn once: none missing, none twice.
    Vec3 hole = c->transform()->InverseTransformPoint({60, 140, 0});
    mat->SetVector("_Center", {hole.x, hole.y, 0, 0});
    mat->SetFloat("_Slider", 20);
    Frame();
    const Color dim{0.5f, 0.5f, 0.5f, 1};
    EXPECT_TRUE(Near(At(60, 140), Color::Black())) << "the hole shows what is under it";
    for (int y = 0; y < 200; y += 7)
        for (int x : {56, 58, 60, 62, 64}) {
            // Skips the hole of radius 20 and 3 more pixels around it, where the edge may be
            // neither dark nor clear. With y in steps of 7, rows 119 and 161 are 21 away and
            // skipped at x = 60, while 112 and 168 are checked.
            if (std::hypot(x - 60.f, y - 140.f) < 23) continue;
            Color got = At(x, y);
            ASSERT_TRUE(Near(got, dim)) << x << "," << y << ": " << got.r << " " << got.g << " " << got.b;
        }
}
