// The enter-level zoom: its geometry (where the window starts on screen, what the camera ends on), its
// timing, and the home frame that shows the level before it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/assets/TemplateLoader.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RawImage.h"
#include "game/data/UIUtils.h"
#include "game/screens/preview/GamePreviewCamera.h"
#include "game/screens/preview/MainEnterCamera.h"
#include "game/screens/preview/ScenePreviewWidget.h"
#include "game/screens/support/SmallScreenFixture.h"

using namespace engine;

namespace {

constexpr const char* RootAddress = "Assets/VantorelleGame/Bundles/Root/Root.prefab";

class EnterZoomTest : public SmallScreenFixture {
protected:
    void SetUp() override {
        SmallScreenFixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NE(TemplateLoader::Instantiate(RootAddress), nullptr);
        Frames(1);
        enter = MainEnterCamera::Instance();
        level = GameObject::Find("GameRoot/GameCamera")->GetComponent<Camera>();
    }
    // The screen rectangle (pixels) a canvas rectangle covers through the enter camera.
    Rect OnScreen(RectTransform* rt) const {
        Vec3 corners[4];
        rt->GetWorldCorners(corners);
        Vec3 a = enter->camera->WorldToScreenPoint(corners[0]);
        Vec3 b = enter->camera->WorldToScreenPoint(corners[2]);
        return {a.x, a.y, b.x - a.x, b.y - a.y};
    }
    MainEnterCamera* enter = nullptr;
    Camera* level = nullptr;
};

// Levels of several sizes and frames at several places: the window starts exactly over the frame, and
// the zoom ends on what the level camera shows.
TEST_F(EnterZoomTest, TheWindowStartsOverTheFrameAndTheZoomEndsOnTheLevelView) {
    struct Case {
        Vec3 levelPos;
        float size;
        Vec2 frame;
        Vec2 centre;
    };
    const std::vector<Case> cases = {
        {{0, 0, -10}, 8, {562, 1000}, {0, 0}},
        {{3.5f, -2, -10}, 9.6f, {562, 1000}, {0, 80}},
        {{-12, 7, -10}, 6.5f, {800, 1422}, {-40, -120}},
        {{1, 1, -10}, 12, {300, 534}, {0, 0}},
    };
    const Vec2 screen{1080, 1920};
    const float px = 216.f / 1080.f; // screen pixels per interface unit in this test
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        level->transform()->SetPosition(c.levelPos);
        level->orthographicSize = c.size;
        int calls = 0;
        enter->StartEnterGame(
            c.frame, screen, [&] { ++calls; }, c.centre);
        Camera* cam = enter->camera.Get();
        ASSERT_TRUE(cam->gameObject()->activeSelf());
        EXPECT_FALSE(cam->orthographic);
        EXPECT_NEAR(cam->transform()->position().z, c.levelPos.z - 2.f, 1e-4f);
        EXPECT_NEAR(cam->fieldOfView, enter->StartFieldOfView(), 1e-4f);

        // The window's size follows the level view, not the canvas's distance.
        float k = enter->rectCanvas->localScale().y;
        Vec2 mask = enter->rectMask->sizeDelta();
        EXPECT_NEAR(mask.x, 2.f * c.size * cam->aspect() / k, 0.05f);
        EXPECT_NEAR(mask.y, enter->mask_width_height_radio * mask.x, 0.05f);
        EXPECT_NEAR(enter->rectBg->sizeDelta().x, screen.x * mask.x / c.frame.x, 0.05f);

        // On screen the window is the frame: same size, same place.
        Rect window = OnScreen(enter->rectMask.Get());
        EXPECT_NEAR(window.width, c.frame.x * px, 1.f);
        EXPECT_NEAR(window.height, c.frame.y * px, 0.5f);
        EXPECT_NEAR(window.x + window.width / 2, 108.f + c.centre.x * px, 0.5f);
        EXPECT_NEAR(window.y + window.height / 2, 192.f + c.centre.y * px, 0.5f);
        // The background fills the screen around it.
        Rect bg = OnScreen(enter->rectBg.Get());
        EXPECT_NEAR(bg.x, 0.f, 1.f);
        EXPECT_NEAR(bg.y, 0.f, 0.5f);
        EXPECT_NEAR(bg.width, 216.f, 1.f);
        EXPECT_NEAR(bg.height, 384.f, 0.5f);
        // Through the window the map shows the level camera's view, as the frame does.
        Vec3 mapCorner{c.levelPos.x + c.size * level->aspect(), c.levelPos.y + c.size, 0};
        Vec3 seen = cam->WorldToScreenPoint(mapCorner);
        EXPECT_NEAR(seen.x, window.x + window.width, 0.5f);
        EXPECT_NEAR(seen.y, window.y + window.height, 0.5f);

        Seconds(0.5f);
        EXPECT_NEAR(cam->fieldOfView, enter->TargetFieldOfView(), 1e-3f)
            << "the field of view is there first";
        EXPECT_NEAR(enter->TargetFieldOfView(),
                    2.f * std::atan(c.size / std::fabs(c.levelPos.z)) * MainEnterCamera::Rad2Deg, 1e-3f);
        Seconds(0.4f);
        EXPECT_EQ(calls, 1) << "the level starts at 0.9 s, while the zoom finishes";
        EXPECT_TRUE(enter->IsEntering());
        Frames(4);
        // Just before the end the canvas is almost 5 ahead of the level camera's plane and the window
        // covers the whole screen.
        EXPECT_NEAR(enter->rectCanvas->transform()->position().z, c.levelPos.z + 5.f, 0.01f);
        Rect full = OnScreen(enter->rectMask.Get());
        EXPECT_LE(full.x, 0.f);
        EXPECT_LE(full.y, 0.f);
        EXPECT_GE(full.x + full.width, 216.f);
        EXPECT_GE(full.y + full.height, 384.f);
        Seconds(0.1f);
        EXPECT_FALSE(enter->IsEntering());
        EXPECT_FALSE(cam->gameObject()->activeSelf()) << "hidden once the zoom is over";
        // Where it ended, the enter camera saw the map exactly as the level camera does.
        Vec3 camPos = cam->transform()->position();
        EXPECT_NEAR(camPos.x, c.levelPos.x, 1e-3f);
        EXPECT_NEAR(camPos.y, c.levelPos.y, 1e-3f);
        EXPECT_NEAR(camPos.z, c.levelPos.z, 1e-3f);
        // (the level camera's view of half height S puts that corner of the map on the screen's corner)
        Vec3 byEnter = cam->WorldToScreenPoint(mapCorner);
        EXPECT_NEAR(byEnter.x, 216.f, 0.5f);
        EXPECT_NEAR(byEnter.y, 384.f, 0.5f);
        Vec3 centre = cam->WorldToScreenPoint({c.levelPos.x, c.levelPos.y, 0});
        EXPECT_NEAR(centre.x, 108.f, 0.5f);
        EXPECT_NEAR(centre.y, 192.f, 0.5f);
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(EnterZoomTest, TheCanvasWaitsOnTheMapPlaneAndComesBackThereAfterEachZoom) {
    // Two behind a level camera at z -10, the canvas stands on the map's plane.
    Vec3 anchored = enter->rectCanvas->anchoredPosition3D();
    EXPECT_FLOAT_EQ(anchored.z,
                    -MainEnterCamera::CameraBehindLevel - enter->camera->transform()->position().z);
    enter->StartEnterGame({562, 1000}, {1080, 1920}, nullptr);
    EXPECT_NEAR(enter->rectCanvas->transform()->position().z, 0.f, 1e-4f);
    Seconds(1.1f);
    EXPECT_FALSE(enter->IsEntering());
    EXPECT_EQ(enter->rectCanvas->anchoredPosition3D(), anchored);
}

TEST_F(EnterZoomTest, TheBackgroundLeavesTheWindowOpenAndCoversTheRest) {
    enter->StartEnterGame({562, 1000}, {1080, 1920}, nullptr, {0, 80});
    Rect window = OnScreen(enter->rectMask.Get());
    std::vector<Rect> pieces;
    for (RawImage* raw : enter->rectBg->gameObject()->GetComponentsInChildren<RawImage>()) {
        pieces.push_back(OnScreen(raw->rectTransform()));
        // Each piece shows its own part of the one picture.
        Rect uv = raw->uvRect();
        RectTransform* rt = raw->rectTransform();
        EXPECT_FLOAT_EQ(uv.x, rt->anchorMin().x);
        EXPECT_FLOAT_EQ(uv.y, rt->anchorMin().y);
        EXPECT_FLOAT_EQ(uv.width, rt->anchorMax().x - rt->anchorMin().x);
        EXPECT_FLOAT_EQ(uv.height, rt->anchorMax().y - rt->anchorMin().y);
    }
    ASSERT_EQ(pieces.size(), 4u);
    auto covered = [&](float x, float y) {
        int n = 0;
        for (const Rect& r : pieces)
            if (x > r.x && x < r.x + r.width && y > r.y && y < r.y + r.height) ++n;
        return n;
    };
    float cx = window.x + window.width / 2, cy = window.y + window.height / 2;
    EXPECT_EQ(covered(cx, cy), 0) << "the window is open";
    EXPECT_EQ(covered(window.x + 2, window.y + 2), 0);
    for (Vec2 outside : {Vec2{2, 2}, Vec2{cx, window.y + window.height + 2}, Vec2{window.x - 2, cy},
                         Vec2{window.x + window.width + 2, cy}, Vec2{cx, window.y - 2}, Vec2{214, 382}})
        EXPECT_EQ(covered(outside.x, outside.y), 1) << outside.x << "," << outside.y;
}

TEST_F(EnterZoomTest, WithoutAFrameSizeOrALevelCameraTheLevelStillStarts) {
    int calls = 0;
    enter->StartEnterGame({0, 1000}, {1080, 1920}, [&] { ++calls; });
    EXPECT_FALSE(enter->camera->gameObject()->activeSelf()) << "nothing to zoom from";
    enter->gameMainCamera = nullptr;
    GameObject::Find("GameRoot/GameCamera")->SetActive(false);
    enter->StartEnterGame({562, 1000}, {1080, 1920}, [&] { ++calls; });
    EXPECT_FALSE(enter->camera->gameObject()->activeSelf());
    Seconds(1.f);
    EXPECT_EQ(calls, 2);
}

} // namespace
