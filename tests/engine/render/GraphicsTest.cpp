/*
 * Draws through the static Graphics interface on a headless 64x48 device and judges the results by
 * reading pixels back. The device is shared static state, so the fixture opens it before a test
 * body and shuts it down afterwards. A test body starts a frame, draws, and then samples single
 * pixels on both sides of an edge it cares about. Textures are held by shared pointers and can
 * outlive the device, which one test uses by restarting it halfway. The last test does without the
 * fixture because it needs Graphics while no device is open.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <unistd.h>

#include "engine/core/Debug.h"
#include "engine/render/Graphics.h"

using namespace engine;

namespace {

struct Px {
    int r, g, b, a;
    bool operator==(const Px&) const = default;
};

// GoogleTest uses this operator in failure messages, so a mismatch shows the four channels instead
// of raw bytes.
std::ostream& operator<<(std::ostream& os, const Px& p) {
    return os << "(" << p.r << "," << p.g << "," << p.b << "," << p.a << ")";
}

class GraphicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Graphics::Options o;
        o.headless = true;
        o.width = 64;
        o.height = 48;
        // A fatal failure in SetUp makes GoogleTest skip the test body, so nothing is drawn on a
        // device that did not open.
        ASSERT_TRUE(Graphics::Init(o));
    }
    void TearDown() override { Graphics::Shutdown(); }

    // Reads back the whole current target on every call and takes the row width from the result,
    // so it also works while a smaller render target is pushed. The index is not range-checked: x
    // and y must lie inside the target. On the 64-wide screen (10, 5) starts at byte (5 * 64 + 10)
    // * 4 = 1320.
    Px At(int x, int y) {
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(Graphics::ReadPixels(px, w, h));
        size_t i = (static_cast<size_t>(y) * w + x) * 4;
        return {px[i], px[i + 1], px[i + 2], px[i + 3]};
    }
};

} // namespace

TEST_F(GraphicsTest, FilledRectAndClearReadBack) {
    Graphics::BeginFrame(Color{0, 0, 1, 1});
    // Position and size: 10 + 20 and 5 + 10 give columns 10..29 and rows 5..14, whose corners are
    // sampled below.
    Graphics::FillRect({10, 5, 20, 10}, Color{1, 0, 0, 1});
    EXPECT_EQ(At(10, 5), (Px{255, 0, 0, 255}));
    EXPECT_EQ(At(29, 14), (Px{255, 0, 0, 255}));
    EXPECT_EQ(At(30, 14), (Px{0, 0, 255, 255})); // right edge is exclusive
    EXPECT_EQ(At(9, 5), (Px{0, 0, 255, 255}));
    // The clear done by BeginFrame does not count as a draw call; only the fill does.
    EXPECT_EQ(Graphics::DrawCallsThisFrame(), 1u);
}

TEST_F(GraphicsTest, TexturedQuadKeepsTexelOrderAndTint) {
    // 2x2: red, green / blue, white
    const uint8_t px[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    auto tex = Texture::FromPixels(2, 2, px, "quad");
    ASSERT_TRUE(tex);
    EXPECT_TRUE(tex->isOpaque());
    // One step below full alpha in a single texel is enough to make the texture count as not
    // opaque.
    const uint8_t seeThrough[4] = {255, 255, 255, 254};
    EXPECT_FALSE(Texture::FromPixels(1, 1, seeThrough, "glass")->isOpaque());
    Graphics::BeginFrame(Color::Black());
    Vec2 corners[4] = {{0, 0}, {20, 0}, {20, 20}, {0, 20}};
    Graphics::DrawQuad(tex.get(), corners, {0, 0, 1, 1}, Color::White());
    EXPECT_EQ(At(4, 4), (Px{255, 0, 0, 255}));
    EXPECT_EQ(At(15, 4), (Px{0, 255, 0, 255}));
    EXPECT_EQ(At(4, 15), (Px{0, 0, 255, 255}));
    EXPECT_EQ(At(15, 15), (Px{255, 255, 255, 255}));
    // Half-transparent tint blends over what is there.
    Vec2 c2[4] = {{30, 0}, {40, 0}, {40, 10}, {30, 10}};
    // The uv rect starts at the middle and is half the texture in size, so it picks the white
    // texel alone. Half of 255 over black is 127.5, hence the tolerance.
    Graphics::DrawQuad(tex.get(), c2, {0.5f, 0.5f, 0.5f, 0.5f}, Color{1, 1, 1, 0.5f});
    Px blended = At(35, 5);
    EXPECT_NEAR(blended.r, 128, 2);
    EXPECT_NEAR(blended.g, 128, 2);
    EXPECT_NEAR(blended.b, 128, 2);
}

TEST_F(GraphicsTest, ClipRectsNestAndIntersect) {
    Graphics::BeginFrame(Color::Black());
    Graphics::PushClipRect({0, 0, 32, 48});
    Graphics::PushClipRect({16, 0, 48, 24}); // intersection: x 16..32, y 0..24
    // The fill asks for the whole screen, so only the clips limit it. Of the black samples, (40,
    // 10) is cut by the outer clip, (20, 30) and (10, 10) by the inner one.
    Graphics::FillRect({0, 0, 64, 48}, Color{0, 1, 0, 1});
    Graphics::PopClipRect();
    Graphics::PopClipRect();
    EXPECT_EQ(At(20, 10), (Px{0, 255, 0, 255}));
    EXPECT_EQ(At(40, 10), (Px{0, 0, 0, 255}));
    EXPECT_EQ(At(20, 30), (Px{0, 0, 0, 255}));
    EXPECT_EQ(At(10, 10), (Px{0, 0, 0, 255}));
}

TEST_F(GraphicsTest, RenderTargetIsDrawnIntoAndThenOntoTheScreen) {
    auto rt = Texture::CreateRenderTarget(8, 8, "rt");
    ASSERT_TRUE(rt);
    Graphics::BeginFrame(Color::Black());
    Graphics::PushRenderTarget(rt.get());
    // Target size and pixel readback both follow the pushed target, and go back to the screen
    // after the pop.
    EXPECT_EQ(Graphics::TargetWidth(), 8);
    EXPECT_EQ(At(3, 3), (Px{0, 0, 0, 0})); // a new target starts transparent
    Graphics::Clear(Color{1, 1, 0, 1});
    EXPECT_EQ(At(3, 3), (Px{255, 255, 0, 255}));
    Graphics::PopRenderTarget();
    EXPECT_EQ(Graphics::TargetWidth(), 64);
    EXPECT_EQ(At(3, 3), (Px{0, 0, 0, 255})); // the screen was left alone
    Vec2 corners[4] = {{0, 0}, {16, 0}, {16, 16}, {0, 16}};
    Graphics::DrawQuad(rt.get(), corners, {0, 0, 1, 1}, Color::White());
    EXPECT_EQ(At(8, 8), (Px{255, 255, 0, 255}));
}

TEST_F(GraphicsTest, ScreenshotRoundTripsThroughPng) {
    Graphics::BeginFrame(Color{0.2f, 0.4f, 0.6f, 1});
    Graphics::FillRect({0, 0, 8, 8}, Color{1, 0, 0, 1});
    // The process id keeps test processes running side by side from overwriting each other's file.
    auto path =
        std::filesystem::temp_directory_path() / ("vt_graphics_shot_" + std::to_string(getpid()) + ".png");
    ASSERT_TRUE(Graphics::SaveScreenshot(path.string()));
    auto tex = Texture::LoadFromFile(path.string());
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), 64);
    EXPECT_EQ(tex->height(), 48);
    Graphics::BeginFrame(Color::Black());
    Vec2 corners[4] = {{0, 0}, {64, 0}, {64, 48}, {0, 48}};
    Graphics::DrawQuad(tex.get(), corners, {0, 0, 1, 1}, Color::White(), BlendMode::None);
    EXPECT_EQ(At(2, 2), (Px{255, 0, 0, 255}));
    // 0.2, 0.4 and 0.6 of 255 are 51, 102 and 153. PNG is lossless and the quad is drawn one to
    // one without blending, so the comparison can be exact.
    EXPECT_EQ(At(40, 30), (Px{51, 102, 153, 255}));
    std::filesystem::remove(path);
}

TEST_F(GraphicsTest, BadInputIsLoggedNotFatal) {
    LogCapture log;
    const char junk[] = "not a png";
    EXPECT_EQ(Texture::LoadFromMemory(junk, sizeof junk, "junk.png"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "junk.png"));
    EXPECT_EQ(Texture::LoadFromFile("/nonexistent/x.png"), nullptr);
    EXPECT_EQ(Texture::FromPixels(0, 4, nullptr, "empty"), nullptr);
    EXPECT_EQ(Texture::CreateRenderTarget(-1, 4, "neg"), nullptr);
    Graphics::BeginFrame(Color::Black());
    // Nothing has been pushed, so both pops meet an empty stack and must leave Graphics usable for
    // the draw below.
    Graphics::PopRenderTarget();
    Graphics::PopClipRect();
    Vertex v[3] = {};
    // Index 7 points past the three vertices; the draw is refused as a whole and the call count
    // stays at zero.
    const int bad[3] = {0, 1, 7};
    Graphics::DrawGeometry(nullptr, v, 3, bad, 3);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "index out of range"));
    EXPECT_EQ(Graphics::DrawCallsThisFrame(), 0u);
}

TEST_F(GraphicsTest, TexturesSurviveADeviceRestart) {
    const uint8_t px[4] = {0, 255, 0, 255};
    auto tex = Texture::FromPixels(1, 1, px, "green");
    Graphics::BeginFrame(Color::Black());
    Vec2 corners[4] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    Graphics::DrawQuad(tex.get(), corners, {0, 0, 1, 1}, Color::White());
    Graphics::Shutdown();
    Graphics::Options o;
    o.width = 32;
    o.height = 32;
    ASSERT_TRUE(Graphics::Init(o));
    Graphics::BeginFrame(Color::Black());
    // The same texture object, made under the first device, must draw on the second one without
    // being loaded again.
    Graphics::DrawQuad(tex.get(), corners, {0, 0, 1, 1}, Color::White());
    EXPECT_EQ(At(1, 1), (Px{0, 255, 0, 255}));
    // With no render target pushed, the current target is the screen, so both sizes follow the
    // resize.
    Graphics::Resize(40, 20);
    EXPECT_EQ(Graphics::ScreenWidth(), 40);
    EXPECT_EQ(Graphics::TargetHeight(), 20);
}

// Uses plain TEST so that no SetUp opens a device first.
TEST(GraphicsNotReady, CallsBeforeInitAreHarmless) {
    LogCapture log;
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    EXPECT_FALSE(Graphics::ReadPixels(px, w, h));
    Graphics::FillRect({0, 0, 4, 4}, Color::White());
    Graphics::Present();
    EXPECT_FALSE(Graphics::IsReady());
}
