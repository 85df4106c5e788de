/*
 * Builds small scenes of cameras, sprites and overlays, renders them, and compares screen pixels
 * with positions worked out by hand. The fixture has the engine, an active scene and a 200x100
 * device ready before a test creates its objects. With the standard camera at the origin's height
 * and column, world point (x, y) lands on pixel (100 + 10x, 50 - 10y), which most expected
 * positions rest on. Rendering goes through RenderFrame, through one camera's Render, or through a
 * whole engine frame when overlays matter. Some tests also look at the sorted renderer list or the
 * log, where pixels alone would not show the reason.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/Debug.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;
using vt_test::Px;

namespace {

// A screen overlay that paints a rect in overlay space (screen pixels, y up).
class OverlayBox : public Renderer {
    VT_COMPONENT(OverlayBox)
public:
    Rect box;
    Color color = Color::White();
    bool IsScreenOverlay() const override { return true; }
    void Draw(const RenderContext& ctx) override {
        // Overlay space has y going up while FillRect takes a top-left corner with y going down,
        // so the box's upper edge is the one converted. A box from 45 to 55 on the 100-pixel-high
        // screen starts at row 45. Width and height need no scaling, as overlay units are pixels.
        Vec3 a = ctx.ToScreen({box.x, box.yMax()});
        Graphics::FillRect({a.x, a.y, box.width, box.height}, color);
    }
};

class RenderSystemTest : public vt_test::RenderFixture {
protected:
    // 200x100 screen; an orthographic camera of size 5 shows 20x10 units: 10 pixels per unit.
    Camera* MakeCamera(const char* name = "Cam") {
        auto* go = GameObject::Create(name);
        // The camera looks along increasing z, so content at z 0 lies 10 units in front of it.
        go->transform()->SetPosition({0, 0, -10});
        auto* c = go->AddComponent<Camera>();
        c->orthographicSize = 5;
        c->backgroundColor = {0, 0, 0, 1};
        return c;
    }
    // A 1x1-unit sprite (10 px at 10 px per unit).
    SpriteRenderer* MakeSprite(const char* name, Vec3 pos, Color tint, Vec2 pivot = {0.5f, 0.5f}) {
        // Tests that depend on creation order rely on the order of their calls to this helper.
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        auto* sr = go->AddComponent<SpriteRenderer>();
        // Ten texels at 10 per unit make one unit. The texture is plain white, so the tint is
        // exactly the colour seen on screen.
        sr->sprite = Sprite::Create(Solid(10, 10, 255, 255, 255), {0, 0, 10, 10}, pivot, 10.f, {}, name);
        sr->color = tint;
        return sr;
    }
};

} // namespace

TEST_F(RenderSystemTest, SpriteLandsOnThePixelsItsCameraMapsItTo) {
    Camera* cam = MakeCamera();
    MakeSprite("red", {2, 1, 0}, {1, 0, 0, 1});
    // With its pivot on the view's lower-left corner the sprite fills columns 0..9 and rows
    // 90..99, so (10, 89) is the first pixel diagonally outside.
    MakeSprite("corner", {-10, -5, 0}, {0, 1, 0, 1}, {0, 0}); // bottom-left pivot at the view's corner
    RenderSystem::RenderFrame();
    // (2, 1) is 20 px right of and 10 px above the centre (100, 50); the sprite spans 115..125, 35..45.
    EXPECT_EQ(At(120, 40), (Px{255, 0, 0, 255}));
    EXPECT_EQ(At(115, 35), (Px{255, 0, 0, 255}));
    EXPECT_EQ(At(126, 40), (Px{0, 0, 0, 255}));
    EXPECT_EQ(At(120, 46), (Px{0, 0, 0, 255}));
    EXPECT_EQ(At(0, 99), (Px{0, 255, 0, 255}));
    EXPECT_EQ(At(9, 90), (Px{0, 255, 0, 255}));
    EXPECT_EQ(At(10, 89), (Px{0, 0, 0, 255}));
    // Moving the camera moves the picture the other way.
    cam->transform()->SetPosition({1, 0, -10});
    RenderSystem::RenderFrame();
    // The camera is now at x = 1, so the sprite sits one unit right of the centre and spans
    // 105..115, leaving column 122 empty.
    EXPECT_EQ(At(110, 40), (Px{255, 0, 0, 255}));
    EXPECT_EQ(At(122, 40), (Px{0, 0, 0, 255}));
}

TEST_F(RenderSystemTest, SortingLayerThenOrderThenCreationDecidesWhatIsOnTop) {
    Camera* cam = MakeCamera();
    auto* green = MakeSprite("green", {0, 0, 0}, {0, 1, 0, 1});
    // Its order is never raised, yet it ends on top of blue's 10: the layer is compared before the
    // order.
    green->SetSortingLayerName("SceneLayer");
    auto* blue = MakeSprite("blue", {0, 0, -1}, {0, 0, 1, 1}); // nearer the camera, still below by order
    blue->sortingOrder = 10;
    auto* red = MakeSprite("red", {0, 0, 0}, {1, 0, 0, 1});
    red->sortingOrder = 5;
    auto* late = MakeSprite("late", {0, 0, 0}, {1, 1, 0, 1});
    // Same layer, depth and order as red, so only the later creation is left to place it above.
    late->sortingOrder = 5;
    // The list runs from back to front: what comes last is drawn last and covers the others.
    std::vector<Renderer*> order = RenderSystem::VisibleRenderers(*cam);
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0], red);
    EXPECT_EQ(order[1], late);
    EXPECT_EQ(order[2], blue);
    EXPECT_EQ(order[3], green);
    RenderSystem::RenderFrame();
    EXPECT_EQ(At(100, 50), (Px{0, 255, 0, 255}));
    // A disabled renderer drops out, and the next one down the list, blue, becomes visible.
    green->SetEnabled(false);
    RenderSystem::RenderFrame();
    EXPECT_EQ(At(100, 50), (Px{0, 0, 255, 255}));
}

TEST_F(RenderSystemTest, CullingMaskDepthRangeAndViewBoundsDecideWhatACameraDraws) {
    Camera* cam = MakeCamera();
    auto* hidden = MakeSprite("hidden", {0, 0, 0}, {1, 0, 0, 1});
    hidden->gameObject()->layer = 5;
    // Clears only bit 5, so layers other than 5 stay visible to this camera.
    cam->cullingMask = ~(1 << 5);
    // The camera stands at z = -10, so z = -20 is behind it and z = 2000 below is 2010 units away,
    // past its far limit. Their x offsets give each sprite a pixel column of its own, so a wrongly
    // drawn one shows up at 110 or 120 without hiding another.
    auto* behind = MakeSprite("behind", {1, 0, -20}, {1, 0, 0, 1});
    auto* far = MakeSprite("far", {2, 0, 2000}, {1, 0, 0, 1});
    // The view reaches 10 units to each side, so x = 50 is far outside it.
    auto* offscreen = MakeSprite("offscreen", {50, 0, 0}, {1, 0, 0, 1});
    auto* shown = MakeSprite("shown", {3, 0, 0}, {0, 1, 0, 1});
    std::vector<Renderer*> seen = RenderSystem::VisibleRenderers(*cam);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), hidden), 0);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), offscreen), 0);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), shown), 1);
    RenderSystem::RenderFrame();
    EXPECT_EQ(At(100, 50), (Px{0, 0, 0, 255}));
    EXPECT_EQ(At(110, 50), (Px{0, 0, 0, 255})) << behind->name;
    EXPECT_EQ(At(120, 50), (Px{0, 0, 0, 255})) << far->name;
    EXPECT_EQ(At(130, 50), (Px{0, 255, 0, 255}));
}

TEST_F(RenderSystemTest, PerspectiveCameraScalesByDistance) {
    auto* go = GameObject::Create("Persp");
    go->transform()->SetPosition({0, 0, -10});
    auto* cam = go->AddComponent<Camera>();
    cam->orthographic = false;
    // Half the height is 10 * tan(45 degrees) = 10 units, so 100 rows show 20 units.
    cam->fieldOfView = 90; // 20 units tall at distance 10: 5 px per unit
    MakeSprite("near", {0, 0, 0}, {1, 0, 0, 1});
    // Twice as far: 2.5 px per unit, so a 2-unit sprite spans 5 px around x = 100 + 4 * 2.5.
    MakeSprite("far", {4, 0, 10}, {0, 1, 0, 1})->transform()->SetLocalScale({2, 2, 1});
    RenderSystem::RenderFrame();
    EXPECT_EQ(At(100, 50), (Px{255, 0, 0, 255}));
    EXPECT_EQ(At(101, 51), (Px{255, 0, 0, 255}));
    // The near sprite spans 97.5 to 102.5, so column 104 is already clear. The far one spans 107.5
    // to 112.5, which puts 106 and 114 just outside it on either side.
    EXPECT_EQ(At(104, 50), (Px{0, 0, 0, 255}));
    EXPECT_EQ(At(110, 50), (Px{0, 255, 0, 255}));
    EXPECT_EQ(At(114, 50), (Px{0, 0, 0, 255}));
    EXPECT_EQ(At(106, 50), (Px{0, 0, 0, 255}));
}

TEST_F(RenderSystemTest, FlipMirrorsTheTexture) {
    MakeCamera();
    const uint8_t px[8] = {255, 0, 0, 255, 0, 255, 0, 255}; // red | green
    auto* go = GameObject::Create("flip");
    auto* sr = go->AddComponent<SpriteRenderer>();
    // At 0.2 texels per unit the two texels are 10 units wide, 100 pixels from column 50 to 150.
    // Red fills the half up to the centre and green the other, with the samples at 60 and 140 well
    // inside each.
    sr->sprite = Sprite::Create(Texture::FromPixels(2, 1, px, "rg"), {0, 0, 2, 1}, {0.5f, 0.5f}, 0.2f);
    RenderSystem::RenderFrame();
    EXPECT_EQ(At(60, 50), (Px{255, 0, 0, 255}));
    EXPECT_EQ(At(140, 50), (Px{0, 255, 0, 255}));
    sr->flipX = true;
    RenderSystem::RenderFrame();
    EXPECT_EQ(At(60, 50), (Px{0, 255, 0, 255}));
    EXPECT_EQ(At(140, 50), (Px{255, 0, 0, 255}));
}

TEST_F(RenderSystemTest, CameraRendersIntoItsTargetAndTheScreenShowsThePicture) {
    // The capture camera sees layer 3 only; the screen camera sees everything else.
    Camera* capture = MakeCamera("Capture");
    capture->cullingMask = 1 << 3;
    capture->backgroundColor = {0, 0, 1, 1};
    capture->targetTexture = RenderTexture::GetTemporary(40, 20);
    // Disabled, this camera is drawn by hand with Render() below and not as part of the screen's
    // frame.
    capture->SetEnabled(false);
    auto* subject = MakeSprite("subject", {0, 0, 0}, {1, 0, 0, 1});
    subject->gameObject()->layer = 3;
    capture->Render();

    // At() reads the current target, so the capture has to be pushed for its pixels to be seen.
    Graphics::PushRenderTarget(capture->targetTexture.get());
    EXPECT_EQ(At(20, 10), (Px{255, 0, 0, 255})); // 2 px per unit in a 40x20 target: the centre pixels
    EXPECT_EQ(At(2, 2), (Px{0, 0, 255, 255}));
    Graphics::PopRenderTarget();

    Camera* screen = MakeCamera("Screen");
    // Leaves out the captured layer, so red on the screen can only come from the picture and not
    // from the subject itself.
    screen->cullingMask = ~(1 << 3);
    auto* frame = GameObject::Create("frame");
    auto* sr = frame->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Create(capture->targetTexture, {0, 0, 40, 20}, {0.5f, 0.5f}, 2.f);
    RenderSystem::RenderFrame();
    // 20x10 units fill the whole 200x100 screen.
    EXPECT_EQ(At(100, 50), (Px{255, 0, 0, 255}));
    // The 40x20 picture is enlarged five times: (100, 50) shows its pixel (20, 10) on the subject,
    // and (20, 20) shows (4, 4) on the blue background.
    EXPECT_EQ(At(20, 20), (Px{0, 0, 255, 255}));

    // A released picture draws nothing, so the frame falls back to the camera's background.
    RenderTexture::ReleaseTemporary(capture->targetTexture);
    // The sprite and the camera still hold the texture; being marked as released is what keeps it
    // off the screen.
    RenderSystem::RenderFrame();
    EXPECT_EQ(At(20, 20), (Px{0, 0, 0, 255}));
}

TEST_F(RenderSystemTest, TemporaryTargetsAreReusedOnlyOnceNobodyHoldsThem) {
    LogCapture log;
    auto a = RenderTexture::GetTemporary(32, 16);
    ASSERT_TRUE(a);
    // Kept only to compare addresses later; it does not count as a holder.
    Texture* first = a.get();
    RenderTexture::ReleaseTemporary(a);
    EXPECT_TRUE(a->isReleased());
    // Still held by `a`: a new one is made.
    auto b = RenderTexture::GetTemporary(32, 16);
    EXPECT_NE(b.get(), first);
    // Drops the last outside holder. The next request has the same size, so the pool can hand out
    // the first texture again, while b still keeps its own.
    a.reset();
    auto c = RenderTexture::GetTemporary(32, 16);
    EXPECT_EQ(c.get(), first);
    // Handing a texture out again must clear the released mark, or it would draw nothing for its
    // new user.
    EXPECT_FALSE(c->isReleased());
    RenderTexture::ReleaseTemporary(c);
    RenderTexture::ReleaseTemporary(c);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "released twice"));
    // A target made directly does not come from the pool, so giving it back is an error that names
    // it.
    RenderTexture::ReleaseTemporary(Texture::CreateRenderTarget(4, 4, "mine"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'mine' is not a temporary render target"));
    // A size of zero yields null, not an empty texture.
    EXPECT_EQ(RenderTexture::GetTemporary(0, 10), nullptr);
}

TEST_F(RenderSystemTest, EngineFrameDrawsCamerasThenOverlays) {
    Camera* cam = MakeCamera();
    cam->backgroundColor = {0, 0, 1, 1};
    auto* sprite = MakeSprite("s", {0, 0, 0}, {1, 0, 0, 1});
    // A named sorting layer orders sprites within a camera's picture; it must not lift this one
    // above the overlay.
    sprite->SetSortingLayerName("NotifyLayer");
    auto* box = GameObject::Create("overlay")->AddComponent<OverlayBox>();
    // Covers columns 95..99, while the sprite spans 95..105, so both remain visible side by side.
    box->box = {95, 45, 5, 10}; // overlay space: y up, so rows 45..55 from the bottom
    box->color = {0, 1, 0, 1};
    Engine::Instance().RunFrame();
    EXPECT_EQ(At(97, 50), (Px{0, 255, 0, 255}));  // the overlay covers the left half of the sprite
    EXPECT_EQ(At(102, 50), (Px{255, 0, 0, 255})); // the sprite
    EXPECT_EQ(At(10, 10), (Px{0, 0, 255, 255}));  // the camera's background
}

TEST_F(RenderSystemTest, TheScreenShowsTheClearColourWhereNoCameraClears) {
    // The frame's own clear and the first camera's are folded into one when that camera covers the
    // screen; what shows must not change with it.
    struct Case {
        const char* name;
        Rect viewport;
        CameraClearFlags flags;
        Px inside, outside; // at (150, 50) and at (10, 50)
    } cases[] = {
        {"whole screen", {0, 0, 1, 1}, CameraClearFlags::SolidColor, {0, 0, 255, 255}, {0, 0, 255, 255}},
        {"right half", {0.5f, 0, 0.5f, 1}, CameraClearFlags::SolidColor, {0, 0, 255, 255}, {0, 255, 0, 255}},
        {"no clear", {0, 0, 1, 1}, CameraClearFlags::Nothing, {0, 255, 0, 255}, {0, 255, 0, 255}},
    };
    // A static setting that outlives the test, which is why it is put back to black at the end.
    RenderSystem::clearColor = {0, 1, 0, 1};
    Camera* cam = MakeCamera();
    cam->backgroundColor = {0, 0, 1, 1};
    // A second, later camera that draws without clearing keeps the first one's picture.
    Camera* over = MakeCamera("Over");
    // The higher depth makes this camera draw after the first one, so a clear by mistake would
    // wipe the first one's picture.
    over->depth = 1;
    over->clearFlags = CameraClearFlags::Nothing;
    for (const Case& c : cases) {
        cam->rect = c.viewport;
        cam->clearFlags = c.flags;
        // No case expects red, so any pixel the frame fails to clear gives itself away.
        Graphics::BeginFrame(Color{1, 0, 0, 1}); // last frame's leftovers: red
        Engine::Instance().RunFrame();
        EXPECT_EQ(At(150, 50), c.inside) << c.name;
        EXPECT_EQ(At(10, 50), c.outside) << c.name;
    }
    RenderSystem::clearColor = Color::Black();
}

TEST_F(RenderSystemTest, SpriteRectCountsFromTheTexturesBottomLeft) {
    MakeCamera();
    // Rows top-down: red green / blue white. The rect (0, 0, 1, 1) is the bottom-left texel: blue.
    const uint8_t px[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    auto tex = Texture::FromPixels(2, 2, px, "quad");
    auto* sr = GameObject::Create("s")->AddComponent<SpriteRenderer>();
    // One texel at 0.1 per unit is 10 units wide; the scale of 2 below makes it 20 units, enough
    // to span the screen's width.
    sr->sprite = Sprite::Create(tex, {0, 0, 1, 1}, {0.5f, 0.5f}, 0.1f);
    sr->transform()->SetLocalScale({2, 2, 1});
    // size() leaves the transform's scale out, while WorldBounds() includes it: with a centred
    // pivot, 20 units run from -10 to 10.
    EXPECT_EQ(sr->size(), (Vec2{10, 10})); // unscaled world size
    EXPECT_EQ(sr->WorldBounds(), (Rect{-10, -10, 20, 20}));
    RenderSystem::RenderFrame();
    EXPECT_EQ(At(100, 50), (Px{0, 0, 255, 255}));
    // One texel right and one up from the bottom-left is the top-right texel, the green one.
    sr->sprite = Sprite::Create(tex, {1, 1, 1, 1}, {0.5f, 0.5f}, 0.1f);
    RenderSystem::RenderFrame();
    EXPECT_EQ(At(100, 50), (Px{0, 255, 0, 255}));
    LogCapture log;
    // Starts at column 1 and is 2 wide, so it would end at column 3 of a texture with 2. It is
    // refused with null and a logged error, not cut to fit.
    EXPECT_EQ(Sprite::Create(tex, Rect{1, 1, 2, 1}), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "outside its 2x2 texture"));
}

TEST_F(RenderSystemTest, CamerasAndSpriteRenderersComeFromTemplates) {
    // Builds the objects from text, so it checks that each field name reaches its member and that
    // names such as "Nothing", hex colours and number arrays are converted to the right types.
    GameObject* root = TemplateLoader::InstantiateText(R"({"objects": [{"name": "Root", "children": [
        {"name": "Cam", "tag": "MainCamera", "transform": {"position": [1, 2, -10]},
         "components": [{"type": "Camera", "fields": {"orthographicSize": 7, "depth": 2, "cullingMask": 5,
                         "clearFlags": "Nothing", "backgroundColor": "#ff0000", "rect": [0, 0, 0.5, 1]}}]},
        {"name": "Pic", "components": [{"type": "SpriteRenderer", "fields": {"color": [1, 0, 0, 0.5],
                         "flipX": true, "sortingLayerName": "PopupLayer", "sortingOrder": 3}}]}]}]})",
                                                       "test.prefab");
    // Asserts, because the lines below go through the pointer and a failed load would otherwise
    // crash the test program.
    ASSERT_NE(root, nullptr);
    // Found through the "MainCamera" tag given in the template, not by the object's name.
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 7);
    EXPECT_FLOAT_EQ(cam->depth, 2);
    // 5 is binary 101, so the mask selects layers 0 and 2.
    EXPECT_EQ(cam->cullingMask, 5);
    EXPECT_EQ(cam->clearFlags, CameraClearFlags::Nothing);
    // The hex text carries no alpha, and the colour comes out fully opaque.
    EXPECT_EQ(cam->backgroundColor, (Color{1, 0, 0, 1}));
    EXPECT_EQ(cam->rect, (Rect{0, 0, 0.5f, 1}));
    auto* sr = root->transform()->Find("Pic")->gameObject()->GetComponent<SpriteRenderer>();
    ASSERT_NE(sr, nullptr);
    EXPECT_TRUE(sr->flipX);
    EXPECT_EQ(sr->sortingLayerName(), "PopupLayer");
    EXPECT_EQ(sr->sortingOrder, 3);
    EXPECT_FLOAT_EQ(sr->color.a, 0.5f);
}
