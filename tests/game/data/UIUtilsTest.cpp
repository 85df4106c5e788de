/*
 * Tests the screen helpers by writing a window size into AppConfig and checking what UIUtils
 * derives from it. UIUtils keeps the first size it reads for the whole process, so a new size
 * counts only after ResetCache; the fixture therefore clears both config and cache before and
 * after each test.
 */
#include <gtest/gtest.h>

#include "engine/core/AppConfig.h"
#include "game/data/UIUtils.h"

namespace {
struct UIUtilsTest : ::testing::Test {
    void SetUp() override {
        engine::AppConfig::Clear();
        UIUtils::ResetCache();
    }
    void TearDown() override {
        engine::AppConfig::Clear();
        UIUtils::ResetCache();
    }
    void Screen(int w, int h) {
        engine::AppConfig::Set("window.width", w);
        engine::AppConfig::Set("window.height", h);
    }
};
} // namespace

TEST_F(UIUtilsTest, DeviceTypeByAspectRatio) {
    struct Case {
        int w, h;
        DeviceType type;
    } cases[] = {{1200, 2000, DeviceType::Pad},
                 {1080, 1920, DeviceType::Phone},
                 {1536, 2048, DeviceType::Pad},
                 {1080, 2340, DeviceType::Phone}};
    // Width over height decides: 0.6 and 0.75 are pads, 0.5625 and about 0.46 are phones, so the
    // limit lies between 0.5625 and 0.6.
    for (auto& c : cases) {
        UIUtils::ResetCache();
        Screen(c.w, c.h);
        UIUtils::CheckDeviceType();
        EXPECT_EQ(UIUtils::deviceType, c.type) << c.w << "x" << c.h;
    }
}

TEST_F(UIUtilsTest, ScreenSizeIsReadOnce) {
    Screen(1080, 1920);
    EXPECT_EQ(UIUtils::GetScreenWidth(), 1080);
    EXPECT_EQ(UIUtils::GetScreenHeight(), 1920);
    Screen(1920, 1080); // a rotation later does not change what the game saw first
    EXPECT_EQ(UIUtils::GetScreenWidth(), 1080);
    EXPECT_EQ(UIUtils::GetScreenHeight(), 1920);
}

TEST_F(UIUtilsTest, FixedResolutionStaysZeroUntilSet) {
    Screen(540, 960);
    EXPECT_EQ(UIUtils::GetFixedResolution(), engine::Vec2(0, 0));
    // The width 540 is scaled by 2 to 1080, so the height becomes 960 x 2 = 1920.
    UIUtils::SetFixedResolution();
    EXPECT_EQ(UIUtils::GetFixedResolution(), engine::Vec2(1080, 1920)); // phone: by design width
    engine::Vec2 reference(1080, 1920);
    UIUtils::SetFixedResolution(&reference, true);
    EXPECT_EQ(UIUtils::GetFixedResolution(), engine::Vec2(1080, 1920));
}
