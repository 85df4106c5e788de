/*
 * Checks that a canvas placed in front of a camera fills that camera's view, and that layout, taps
 * and drawn pixels agree on where things are. SetUp starts headless graphics, then builds the
 * camera and the canvas that refers to it. The test then goes from canvas corners through the
 * camera to screen points, sends pointer events to a button, and finally renders a frame and reads
 * it back.
 */
#include <gtest/gtest.h>

#include "engine/core/AppConfig.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UISystem.h"
#include "tests/engine/ui/UITestSupport.h"

using namespace engine;
using namespace uitest;

namespace {

// A canvas in front of a UI camera, as the game's "UIRoot" holds it, on a small headless screen.
class CameraCanvasTest : public UIFixture {
protected:
    // The camera stands away from the origin, so world positions and screen pixels differ and a
    // mapping that ignored the camera would fail. An orthographicSize of 5 shows 10 world units of
    // height, and the 108 by 192 screen makes that 5.625 units wide.
    void SetUp() override {
        Graphics::Options o;
        o.headless = true;
        o.width = 108;
        o.height = 192;
        ASSERT_TRUE(Graphics::Init(o));
        GameObject* camGo = GameObject::Create("UICamera");
        camGo->transform()->SetPosition({50, 20, -10});
        cam = camGo->AddComponent<Camera>();
        cam->orthographicSize = 5;
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = Color::Black();
        RectTransform* rt = MakeRect("Root");
        canvas = rt->gameObject()->AddComponent<Canvas>();
        canvas->renderMode = RenderMode::ScreenSpaceCamera;
        canvas->worldCamera = cam;
        canvas->planeDistance = 50;
        rt->gameObject()->AddComponent<GraphicRaycaster>();
        // Placed by hand because the test measures the canvas before any frame has run.
        canvas->UpdateRootPlacement();
    }
    void TearDown() override {
        // The reverse of SetUp: the scene's objects go first and the graphics they draw with last.
        UIFixture::TearDown();
        Graphics::Shutdown();
    }
    Camera* cam = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(CameraCanvasTest, CanvasFillsTheCameraViewAndTakesTapsThroughIt) {
    auto* rt = static_cast<RectTransform*>(canvas->transform());
    EXPECT_VEC2_NEAR(rt->rect().size(), (Vec2{108, 192}));
    Vec3 c[4];
    rt->GetWorldCorners(c);
    // Corner 0 is the lower left and corner 2 the upper right, so together they show that the
    // canvas spans the whole screen.
    EXPECT_VEC2_NEAR(cam->WorldToScreenPoint(c[0]).xy(), (Vec2{0, 0}));
    EXPECT_VEC2_NEAR(cam->WorldToScreenPoint(c[2]).xy(), (Vec2{108, 192}));
    EXPECT_NEAR(c[0].z, 40, 1e-3f); // the plane sits planeDistance in front of the camera
    EXPECT_FALSE(canvas->IsScreenOverlay());
    EXPECT_EQ(canvas->OwnerCamera(), cam);

    // A button in the lower-left quarter, in canvas units (one unit is one screen pixel here).
    RectTransform* b = MakeRect("button", rt, {54, 96});
    // Anchors and pivot are all at the lower left, so the button covers 0..54 by 0..96 and its
    // local coordinates start at that corner. That is why the screen point (27, 48) is also the
    // local point (27, 48), and the button's centre.
    b->SetLayout({0, 0}, {0, 0}, {0, 0}, {0, 0}, {54, 96});
    auto* img = b->gameObject()->AddComponent<Image>();
    img->SetColor({0, 1, 0, 1});
    int clicks = 0;
    b->gameObject()->AddComponent<Button>()->onClick.AddListener([&clicks] { ++clicks; });
    auto* es = GameObject::Create("es")->AddComponent<EventSystem>();
    es->ProcessPointer(0, {20, 30}, true, false);
    es->ProcessPointer(0, {20, 30}, false, true);
    EXPECT_EQ(clicks, 1);
    // Beyond the button's 54 by 96 area, so the count must stay at 1.
    es->ProcessPointer(0, {80, 150}, true, false);
    es->ProcessPointer(0, {80, 150}, false, true);
    EXPECT_EQ(clicks, 1);
    Vec2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(b, {27, 48}, cam, local));
    EXPECT_VEC2_NEAR(local, (Vec2{27, 48}));
    EXPECT_VEC2_NEAR(RectTransformUtility::ScreenCenterOf(b), (Vec2{27, 48}));

    // The camera draws it where the taps land.
    UISystem::PreRender();
    RenderSystem::RenderFrame();
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(Graphics::ReadPixels(px, w, h));
    // Rows are stored from the top while the tests count y from the bottom, so the row is flipped.
    // Each pixel is 4 bytes and + 1 picks green: for (20, 30) the row is 192 - 1 - 30 = 161 and
    // the index (161 * 108 + 20) * 4 + 1 = 69633.
    auto green = [&](int x, int yFromBottom) { return px[((h - 1 - yFromBottom) * w + x) * 4 + 1]; };
    EXPECT_GT(green(20, 30), 200);
    EXPECT_LT(green(80, 150), 50);
}

} // namespace
