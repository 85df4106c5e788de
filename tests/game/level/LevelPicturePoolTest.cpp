// A level's pictures give their memory to the picture pool when the level is left, and the next level
// of the same map size takes all of its big pictures' memory from there instead of the system; the
// pool keeps no more than its cap.
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "engine/render/PixelBlock.h"

using namespace vt_level;
using engine::PixelPool;

namespace {

class LevelPicturePoolTest : public LevelFixture {
public:
    void SetUp() override {
        LevelFixture::SetUp();
        PixelPool::Clear();
        PixelPool::SetCap(PixelPool::kDefaultCapBytes);
        PixelPool::ResetStats();
    }
    void TearDown() override {
        LevelFixture::TearDown();
        PixelPool::Clear();
        PixelPool::SetCap(PixelPool::kDefaultCapBytes);
    }
    static FixtureLevel WithMap(const std::string& id) {
        FixtureLevel level;
        level.id = id;
        // A background and a layer big enough to start as spans and be written out whole.
        level.layers = {{"background", 900, 700, 0}, {"midground", 1100, 1000, 10}};
        return level;
    }
    void Unload() {
        auto unload = Controller().UnloadLevel(true);
        Await(unload);
    }
};

TEST_F(LevelPicturePoolTest, ALevelLeftAndAnotherLoadedTakesItsPicturesMemoryFromThePool) {
    ASSERT_TRUE(Load(WithMap("l90_fixture_normal"), LevelPlayType::AllDisplay, "9"));
    const auto first = PixelPool::Stats();
    EXPECT_GE(first.fresh, 2u) << "the map's pictures, from the system";
    EXPECT_EQ(first.taken, 0u);
    Unload();
    const auto left = PixelPool::Stats();
    EXPECT_GE(left.returned, 2u);
    EXPECT_GE(left.keptBytes, size_t{900} * 700 * 4 + size_t{1100} * 1000 * 4);
    EXPECT_LE(left.keptBytes, PixelPool::Cap());

    PixelPool::ResetStats();
    ASSERT_TRUE(Load(WithMap("l91_fixture_normal"), LevelPlayType::AllDisplay, "9"));
    const auto next = PixelPool::Stats();
    EXPECT_EQ(next.fresh, 0u) << "nothing asked of the system";
    EXPECT_GE(next.taken, first.fresh);
    EXPECT_EQ(Controller().GetTreasureCount("key"), 3);
    Unload();

    // A cap below one map picture: what is let go is given back to the system.
    PixelPool::SetCap(size_t{1} << 20);
    EXPECT_LE(PixelPool::Stats().keptBytes, size_t{1} << 20);
    PixelPool::ResetStats();
    ASSERT_TRUE(Load(WithMap("l92_fixture_normal"), LevelPlayType::AllDisplay, "9"));
    Unload();
    const auto capped = PixelPool::Stats();
    EXPECT_GE(capped.fresh, 2u);
    EXPECT_LE(capped.keptBytes, size_t{1} << 20);
}

} // namespace
