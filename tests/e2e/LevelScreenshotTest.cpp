// The level screen drawn headless. The start of a level is compared at a quarter of the design
// resolution with the committed reference tests/data/e2e/level_start.png; the pictures of
// docs/screens/level.md (start, a hint circle mid-level, the win) are the same screens at full size.
// After a deliberate change to the level screen, its art or the renderer, look at the new pictures
// and refresh both with: VT_UPDATE_REFERENCE=1 ./test_e2e --gtest_filter='LevelScreenshot*'
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

#include "e2e/LevelPlayFixture.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture.h"
#include "game/data/MainDailyChestData.h"

namespace {

struct Frame {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    std::array<int, 3> At(int x, int y) const {
        size_t i = (static_cast<size_t>(y) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
};

int Distance(std::array<int, 3> a, std::array<int, 3> b) {
    int d = 0;
    for (int i = 0; i < 3; ++i)
        d = std::max(d, std::abs(a[i] - b[i]));
    return d;
}

Frame Read() {
    Frame f;
    EXPECT_TRUE(engine::Graphics::ReadPixels(f.rgba, f.width, f.height));
    return f;
}

bool Updating() {
    return std::getenv("VT_UPDATE_REFERENCE") != nullptr;
}

class LevelScreenshotTest : public LevelPlayFixture {
protected:
    Frame ReadReference(const std::string& path) {
        auto tex = engine::Texture::LoadFromFile(path);
        EXPECT_TRUE(tex) << path;
        if (!tex) return {};
        engine::Graphics::BeginFrame(engine::Color::Black());
        const float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
        engine::Vec2 corners[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
        engine::Graphics::DrawQuad(tex.get(), corners, {0, 0, 1, 1}, engine::Color::White(),
                                   engine::BlendMode::None);
        return Read();
    }
    // The first level of a returning player, its entrance over and its list settled.
    void StartLevel() {
        PlayFromHome(0);
        Seconds(1);
    }
};

TEST_F(LevelScreenshotTest, TheStartOfALevelMatchesItsReference) {
    StartLevel();
    Frame shot = Read();
    ASSERT_EQ(shot.width, screenWidth);
    const std::string reference = std::string(VT_SOURCE_DIR) + "/tests/data/e2e/level_start.png";
    if (Updating()) {
        ASSERT_TRUE(engine::WritePng(reference, shot.width, shot.height, shot.rgba.data()));
        GTEST_SKIP() << "reference written: " << reference;
    }
    // What the picture must show whatever the reference: the teal pause button at the top left, the
    // cream info panel at the bottom with the honey hint button beside it, the banner strip below.
    EXPECT_LE(Distance(shot.At(18, 18), {0x2f, 0x8f, 0x83}), 50) << "the pause button is teal";
    EXPECT_LE(Distance(shot.At(40, 395), {0xff, 0xf4, 0xdf}), 30) << "the info panel is cream";
    auto hint = shot.At(245, 400);
    EXPECT_GT(hint[0], hint[2] + 60) << "the hint button is honey";
    EXPECT_LE(Distance(shot.At(135, 470), {0x1f, 0x5f, 0x63}), 30) << "the banner space is deep teal";

    Frame ref = ReadReference(reference);
    ASSERT_EQ(ref.width, shot.width);
    int off = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            if (Distance(shot.At(x, y), ref.At(x, y)) > 24) ++off;
    EXPECT_LE(off, shot.width * shot.height / 200) << off << " pixels differ from " << reference;
}

// The full-size pictures of the notes, written only when references are refreshed.
class LevelScreenshotDocsTest : public LevelScreenshotTest {
protected:
    LevelScreenshotDocsTest() {
        screenWidth = 1080;
        screenHeight = 1920;
    }
    static void Save(const std::string& name) {
        Frame f = Read();
        const std::string path = std::string(VT_SOURCE_DIR) + "/docs/screens/" + name;
        EXPECT_TRUE(engine::WritePng(path, f.width, f.height, f.rgba.data())) << path;
    }
};

TEST_F(LevelScreenshotDocsTest, WritesTheLevelPicturesOfTheNotes) {
    if (!Updating()) GTEST_SKIP() << "only when references are refreshed";
    StartLevel();
    Save("level_start.png");

    TapItem(Remaining().front());
    Seconds(1.5f);
    TapWidget(View()->HintPropWidget()->transform());
    Seconds(1.3f);
    Save("level_hint.png");

    // The daily chest is not due after this win, so the success screen shows its buttons.
    MainDailyChestData::Instance().CheatSetDailyChestTaskIndex(2);
    MainDailyChestData::Instance().CheatSetPassLevel(0);
    for (auto left = Remaining(); !left.empty(); left = Remaining()) {
        TapItem(left.front());
        Seconds(0.4f);
    }
    ASSERT_TRUE(StepUntil([] { return Success() != nullptr; }, 400));
    Seconds(3);
    Save("level_win.png");
}

} // namespace
