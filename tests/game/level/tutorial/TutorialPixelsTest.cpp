// The tutorial drawn headless over a plain light backdrop: the overlay darkens the screen except a
// round hole over the highlight frame, and the later steps leave the map undarkened where they do not
// cover it. Set VT_TUTORIAL_SHOTS to a folder to also keep the three steps as pictures.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "TutorialFixture.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Image.h"

using namespace vt_tutorial;
using namespace engine;

namespace {

class TutorialPixelsTest : public TutorialFixture {
protected:
    static constexpr int W = 270, H = 480; // a quarter of the design resolution
    void SetUp() override {
        TutorialFixture::SetUp();
        Graphics::Options g;
        g.width = W;
        g.height = H;
        ASSERT_TRUE(Graphics::Init(g));
        // A light backdrop in the UI's own canvas, drawn before the tutorial's layer.
        Transform* root = App::UI()->GetUIRoot();
        ASSERT_NE(root, nullptr);
        GameObject* go = GameObject::Create("backdrop", root, std::make_unique<RectTransform>());
        auto* rt = static_cast<RectTransform*>(go->transform());
        rt->SetAnchors({0, 0}, {1, 1});
        rt->SetSizeDelta({0, 0});
        go->layer = 5;
        go->AddComponent<Image>()->SetColor(Color::FromHex("#f2d8a7"));
    }
    void TearDown() override {
        TutorialFixture::TearDown();
        RenderTexture::ClearPool();
        Graphics::Shutdown();
    }
    std::array<int, 3> Pixel(int x, int y) {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(Graphics::ReadPixels(rgba, w, h));
        if (x < 0 || y < 0 || x >= w || y >= h) return {-1, -1, -1};
        size_t i = (static_cast<size_t>(y) * w + x) * 4; // top row first
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    static void Keep(const std::string& name) {
        if (const char* dir = std::getenv("VT_TUTORIAL_SHOTS"))
            Graphics::SaveScreenshot(std::string(dir) + "/" + name);
    }
};

// The backdrop's sand, and the same under two thirds of black.
constexpr std::array<int, 3> Sand{0xf2, 0xd8, 0xa7};

bool Near(std::array<int, 3> a, std::array<int, 3> b, int tolerance = 12) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > tolerance) return false;
    return true;
}

std::array<int, 3> Darkened(std::array<int, 3> c) {
    return {int(c[0] * 0.34f + 0.5f), int(c[1] * 0.34f + 0.5f), int(c[2] * 0.34f + 0.5f)};
}

TEST_F(TutorialPixelsTest, TheFirstStepDarkensAllButTheHoleAndTheLaterStepsLeaveTheMapClear) {
    TutorialView* view = OpenTutorial();
    ASSERT_NE(view, nullptr);
    Seconds(0.6f);
    Frames(1);
    Keep("tutorial_step1.png");
    // The hole: 220 design units around the centre, 55 pixels here.
    const int cx = W / 2, cy = H / 2;
    EXPECT_TRUE(Near(Pixel(cx + 30, cy), Sand)) << "inside the hole";
    EXPECT_TRUE(Near(Pixel(cx + 75, cy), Darkened(Sand))) << "just outside it";
    EXPECT_TRUE(Near(Pixel(4, 4), Darkened(Sand))) << "the corners";
    EXPECT_TRUE(Near(Pixel(W - 4, H - 4), Darkened(Sand)));

    App::Event()->DispatchEvent(GameConst::Event_FindTreasure);
    Frames(2);
    Keep("tutorial_step2.png");
    EXPECT_FALSE(Near(Pixel(cx + 75, cy), Darkened(Sand))) << "the dark overlay has gone";

    view->_btnCollectUIGuide->Press();
    Frames(2);
    Keep("tutorial_step3.png");
    EXPECT_TRUE(Near(Pixel(4, 4), Sand)) << "the pinch step leaves the map clear";
    EXPECT_TRUE(Near(Pixel(cx + 75, cy + 60), Sand));
}

} // namespace
