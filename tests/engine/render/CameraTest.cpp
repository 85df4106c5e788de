/*
 * Checks the camera's conversions between world, viewport and screen space, its picking rays, and
 * how the main camera is chosen. The fixture starts a fresh engine with an active scene and sets a
 * 1080x1920 window, from which the camera takes its aspect. Some tests compare against positions
 * worked out by hand, while others convert a point and back again for many camera setups. In
 * screen and viewport points z carries the depth in front of the camera, which is what makes the
 * way back to world space possible.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RenderFixture.h"
#include "engine/core/AppConfig.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

void ExpectNear(Vec3 a, Vec3 b, float tol, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

class CameraMath : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Instance().Reset();
        Engine::Instance().Init({});
        SceneManager::SetActiveScene(SceneManager::CreateScene("Main"));
        AppConfig::Set("window", {{"width", 1080}, {"height", 1920}});
    }
    void TearDown() override {
        Engine::Instance().Reset();
        AppConfig::Clear();
    }
    // For an orthographic camera sizeOrFov is half the visible height in world units; for a
    // perspective one it is the full vertical angle in degrees.
    Camera* Make(bool ortho, Vec3 pos, float sizeOrFov, float rotZ = 0) {
        auto* go = GameObject::Create("Cam");
        go->transform()->SetPosition(pos);
        go->transform()->SetRotationZ(rotZ);
        auto* c = go->AddComponent<Camera>();
        c->orthographic = ortho;
        if (ortho)
            c->orthographicSize = sizeOrFov;
        else
            c->fieldOfView = sizeOrFov;
        return c;
    }
};

} // namespace

TEST_F(CameraMath, KnownPointsOfAnOrthographicAndAPerspectiveCamera) {
    // 1080x1920 screen without a device: the configured size.
    Camera* o = Make(true, {2, 3, -10}, 8);
    EXPECT_FLOAT_EQ(o->aspect(), 1080.f / 1920.f);
    ExpectNear(o->WorldToScreenPoint({2, 3, 0}), {540, 960, 10}, 1e-3f, "centre");
    // Half the view is 8 units high and 8 * 0.5625 = 4.5 units wide, so this point lies in the top
    // right corner.
    ExpectNear(o->WorldToScreenPoint({2 + 8 * o->aspect(), 3 + 8, 0}), {1080, 1920, 10}, 1e-2f, "top right");
    // The z given here is a distance from the camera, so 0.3 in front of -10 comes out at world z
    // -9.7.
    ExpectNear(o->ViewportToWorldPoint({0, 0, o->nearClipPlane}), {2 - 4.5f, 3 - 8, -10 + 0.3f}, 1e-4f,
               "view min");

    Camera* p = Make(false, {0, 0, -10}, 60);
    // Half of the 60 degree angle at distance 10 puts the upper edge of the view at about 5.77
    // units.
    float top = 10 * std::tan(30 * Mathf::Deg2Rad);
    ExpectNear(p->WorldToScreenPoint({0, top, 0}), {540, 1920, 10}, 1e-2f, "perspective top edge");
    // At depth 20 the visible half height has doubled, so the same y reaches only half way from
    // the centre to the top: 960 + 480 = 1440.
    ExpectNear(p->WorldToScreenPoint({0, top, 10}), {540, 1440, 20}, 1e-2f, "twice as far, half way up");
}

TEST_F(CameraMath, WorldScreenAndViewportRoundTrips) {
    struct Case {
        bool ortho;
        Vec3 pos;
        float sizeOrFov;
        float rotZ;
        Rect viewport;
        Vec3 world;
    };
    // The setups vary position, size, roll about z and a viewport that covers only part of the
    // screen, for both kinds of projection.
    const Case cases[] = {
        {true, {0, 0, -10}, 5, 0, {0, 0, 1, 1}, {1.5f, -2.25f, 0}},
        {true, {10, -4, -10}, 12, 0, {0, 0, 1, 1}, {3, 7, 2}},
        {true, {1, 1, -5}, 6, 30, {0, 0, 1, 1}, {-2, 4, 0}},
        {true, {0, 0, -10}, 5, 0, {0.25f, 0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0}},
        {false, {0, 0, -10}, 60, 0, {0, 0, 1, 1}, {2, -3, 0}},
        {false, {5, 2, -7}, 35, 0, {0, 0, 1, 1}, {6, 3, 4}},
        {false, {0, 0, -3}, 90, -45, {0, 0, 1, 1}, {1, 1, 1}},
        {false, {0, 0, -10}, 60, 0, {0.1f, 0.1f, 0.8f, 0.4f}, {-1, 2, 5}},
    };
    for (const Case& c : cases) {
        Camera* cam = Make(c.ortho, c.pos, c.sizeOrFov, c.rotZ);
        cam->rect = c.viewport;
        std::string what =
            (c.ortho ? "ortho " : "persp ") + std::to_string(c.sizeOrFov) + " rot " + std::to_string(c.rotZ);
        Vec3 s = cam->WorldToScreenPoint(c.world);
        // Passing s with its depth returns the original point. With x and y alone, every point
        // along the pixel's ray would qualify.
        ExpectNear(cam->ScreenToWorldPoint(s), c.world, 1e-3f, what + " screen");
        Vec3 v = cam->WorldToViewportPoint(c.world);
        ExpectNear(cam->ViewportToWorldPoint(v), c.world, 1e-3f, what + " viewport");
        ExpectNear(cam->ViewportToScreenPoint(v), s, 1e-2f, what + " viewport->screen");
        ExpectNear(cam->ScreenToViewportPoint(s), v, 1e-4f, what + " screen->viewport");
        // The depth is the distance in front of the camera.
        EXPECT_NEAR(s.z, cam->worldToCameraMatrix().MultiplyPoint3x4(c.world).z, 1e-4f) << what;
        // The ray through the point's pixel passes through the point.
        Ray ray = cam->ScreenPointToRay(s);
        Vec3 toPoint = c.world - ray.origin;
        // Projects the vector to the point onto the ray. This is right only for a direction of
        // length 1, which the last check in the loop confirms.
        Vec3 along = ray.direction * Vec3::Dot(toPoint, ray.direction);
        ExpectNear(ray.origin + along, c.world, 1e-2f, what + " ray");
        EXPECT_NEAR(ray.direction.Magnitude(), 1.f, 1e-4f);
    }
}

TEST_F(CameraMath, OrthographicRayLooksStraightAheadFromTheNearPlane) {
    Camera* o = Make(true, {0, 0, -10}, 5);
    // Pixel (0, 0) is the lower left corner. Orthographic rays are parallel, so the pixel shifts
    // only the origin, here to x = -5 * 0.5625 = -2.8125.
    Ray r = o->ScreenPointToRay({0, 0, 0});
    ExpectNear(r.direction, {0, 0, 1}, 1e-6f, "dir");
    EXPECT_NEAR(r.origin.z, -10 + o->nearClipPlane, 1e-5f);
    EXPECT_NEAR(r.origin.x, -5 * o->aspect(), 1e-4f);
}

TEST_F(CameraMath, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    // The first camera gets no tag and must be passed over although it was created first. The
    // other two share the tag, so creation order decides between them.
    Camera* a = Make(true, {}, 5);
    Camera* b = Make(true, {}, 5);
    Camera* c = Make(true, {}, 5);
    b->gameObject()->tag = "MainCamera";
    c->gameObject()->tag = "MainCamera";
    EXPECT_EQ(Camera::main(), b);
    b->SetEnabled(false);
    EXPECT_EQ(Camera::main(), c);
    // Switching off the whole object counts like disabling the component. The list of all cameras
    // leaves out both kinds but ignores tags, so the untagged one remains.
    c->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras().size(), 1u);
    EXPECT_EQ(Camera::allCameras()[0], a);
}
