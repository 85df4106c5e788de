// A scene view with two popups stacked on it, drawn headless and compared with the committed
// reference picture. Set VT_UPDATE_REFERENCE=1 to write a new reference after a deliberate change.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "tests/framework/ui/UIKitFixture.h"

using namespace uitest;

namespace {

constexpr int Width = 270; // a quarter of the design resolution
constexpr int Height = 480;

struct Frame {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    std::array<int, 3> At(int x, int y) const {
        size_t i = (static_cast<size_t>(y) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
};

std::array<int, 3> Hex(unsigned rgb) {
    return {static_cast<int>(rgb >> 16 & 0xff), static_cast<int>(rgb >> 8 & 0xff),
            static_cast<int>(rgb & 0xff)};
}

bool Near(std::array<int, 3> a, std::array<int, 3> b, int tolerance = 3) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > tolerance) return false;
    return true;
}

class UIKitScreenshotTest : public UIKitFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        StartGraphics(Width, Height);
        StartHost();
    }
    static Frame Read() {
        Frame f;
        EXPECT_TRUE(engine::Graphics::ReadPixels(f.rgba, f.width, f.height));
        return f;
    }
    // The reference picture as the device reads it back (drawn over the whole screen unblended).
    static Frame ReadReference(const std::string& path) {
        auto tex = engine::Texture::LoadFromFile(path);
        EXPECT_TRUE(tex) << path;
        if (!tex) return {};
        engine::Graphics::BeginFrame(engine::Color::Black());
        engine::Vec2 corners[4] = {{0, 0}, {Width, 0}, {Width, Height}, {0, Height}};
        engine::Graphics::DrawQuad(tex.get(), corners, {0, 0, 1, 1}, engine::Color::White(),
                                   engine::BlendMode::None);
        return Read();
    }
};

TEST_F(UIKitScreenshotTest, SceneViewWithTwoStackedPopupsMatchesTheReference) {
    kit->OpenSync<UITestSceneView>();
    kit->OpenSync<UITestPopup>();
    kit->OpenSync<UITestPopup2>();
    Frames(20); // both open animations are over
    ASSERT_FALSE(kit->GetUI<UITestPopup>()->gameObject()->activeSelf());
    Frame shot = Read();
    ASSERT_EQ(shot.width, Width);
    ASSERT_EQ(shot.height, Height);

    // What the stack shows: the scene, the top popup's plum title bar, and sky where the hidden
    // popup's teal title bar would be.
    EXPECT_TRUE(Near(shot.At(135, 268), Hex(0x6b3f69)));
    EXPECT_TRUE(Near(shot.At(135, 95), Hex(0xbfe3ef)));
    EXPECT_TRUE(Near(shot.At(10, 470), Hex(0xf2d8a7)));
    EXPECT_TRUE(Near(shot.At(50, 65), Hex(0xf4b942)));

    const std::string path =
        std::string(VT_SOURCE_DIR) + "/tests/data/framework/ui/reference/scene_two_popups.png";
    if (std::getenv("VT_UPDATE_REFERENCE")) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_TRUE(engine::Graphics::SaveScreenshot(path));
    }
    ASSERT_TRUE(std::filesystem::exists(path)) << "no reference picture; run with VT_UPDATE_REFERENCE=1";
    Frame ref = ReadReference(path);
    ASSERT_EQ(ref.width, Width);
    ASSERT_EQ(ref.height, Height);
    // Edges may round differently between rasterisers; the picture may not.
    int off = 0;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            if (!Near(shot.At(x, y), ref.At(x, y), 24)) ++off;
    EXPECT_LE(off, Width * Height / 200) << off << " pixels differ from " << path;
}

} // namespace
