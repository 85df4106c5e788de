// Picture memory let go goes to a bounded pool and comes out again: a block is taken again by a
// request of its size or cut for a smaller one, the pool never keeps more than its cap and makes room
// before asking the system for more, a picture decoded into reused memory is exactly a fresh decode
// (a render target from it starts clear), workers take and give back blocks at the same time, and the
// drawing device sets the cap and empties the pool.
#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <new>
#include <random>
#include <thread>
#include <vector>

#include "TestPng.h"
#include "engine/core/AppConfig.h"
#include "engine/render/Graphics.h"
#include "engine/render/PixelBlock.h"
#include "engine/render/SpanImage.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

constexpr size_t kMB = size_t{1} << 20;
constexpr size_t kPixelsPerMB = kMB / 4;

// Each test starts with an empty pool of a known cap, and leaves the default one.
class PixelPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        PixelPool::Clear();
        PixelPool::SetCap(PixelPool::kDefaultCapBytes);
        PixelPool::ResetStats();
    }
    void TearDown() override {
        PixelPool::Clear();
        PixelPool::SetCap(PixelPool::kDefaultCapBytes);
    }
};

// An 8-bit RGB or RGBA PNG.
std::vector<uint8_t> Png(int w, int h, bool alpha,
                         const std::function<void(int, std::vector<uint8_t>&)>& row) {
    return vt_test::WritePng(w, h, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, 8, false, row);
}

// Every texel, transparent black where a sparse picture covers nothing.
std::vector<uint32_t> Texels(const Texture& t) {
    std::vector<uint32_t> px(static_cast<size_t>(t.width()) * t.height());
    for (int y = 0; y < t.height(); ++y) {
        uint32_t* row = px.data() + static_cast<size_t>(y) * t.width();
        if (const SpanImage* spans = t.spanImage()) {
            spans->ExpandRow(y, row);
        } else {
            auto* s = static_cast<SDL_Surface*>(t.PixelSurface());
            std::memcpy(row, static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                        static_cast<size_t>(t.width()) * 4);
        }
    }
    return px;
}

// Blocks of these sizes written all over with a picture-like pattern (opaque, so a stray pixel
// shows), then all let go into the pool.
void Dirty(const std::vector<size_t>& sizes) {
    std::vector<PixelBlock> blocks;
    for (size_t pixels : sizes) {
        blocks.emplace_back(pixels);
        std::fill(blocks.back().data(), blocks.back().data() + pixels,
                  0xff5aa5c3u ^ static_cast<uint32_t>(pixels));
    }
}

TEST_F(PixelPoolTest, BlocksAreTakenAgainOrCutAndThePoolKeepsNoMoreThanItsCap) {
    PixelPool::SetCap(8 * kMB);
    uint32_t* first = nullptr;
    {
        PixelBlock a(kPixelsPerMB * 4);
        first = a.data();
        std::fill(a.data(), a.data() + a.pixels(), 1u);
    }
    auto s = PixelPool::Stats();
    EXPECT_EQ(s.fresh, 1u);
    EXPECT_EQ(s.returned, 1u);
    EXPECT_EQ(s.keptBytes, 4 * kMB);
    {
        // The same size again is the same memory; smaller requests cut it, their pixels side by side.
        PixelBlock same(kPixelsPerMB * 4);
        EXPECT_EQ(same.data(), first);
        EXPECT_EQ(PixelPool::Stats().keptBytes, 0u);
    }
    PixelBlock small(kPixelsPerMB);
    PixelBlock rest(kPixelsPerMB * 3 - 100); // whole pages: the rest of the block exactly
    EXPECT_EQ(small.data(), first);
    EXPECT_EQ(rest.data(), first + kPixelsPerMB);
    std::fill(small.data(), small.data() + small.pixels(), 2u);
    std::fill(rest.data(), rest.data() + rest.pixels(), 3u);
    EXPECT_EQ(small.data()[kPixelsPerMB - 1], 2u);
    s = PixelPool::Stats();
    EXPECT_EQ(s.taken, 3u);
    EXPECT_EQ(s.fresh, 1u);
    EXPECT_EQ(s.keptBlocks, 0u);
    small = PixelBlock();
    rest = PixelBlock();
    EXPECT_EQ(PixelPool::Stats().keptBytes, 4 * kMB);

    // Nothing kept holds 6 MB: the oldest kept blocks make room before the system is asked.
    {
        PixelBlock big(kPixelsPerMB * 6);
        s = PixelPool::Stats();
        EXPECT_EQ(s.fresh, 2u);
        EXPECT_EQ(s.released, 2u);
        EXPECT_EQ(s.keptBytes, 0u);
    }
    EXPECT_EQ(PixelPool::Stats().keptBytes, 6 * kMB);

    // Past the cap: a block bigger than it is not kept, and the oldest kept go first.
    PixelPool::Clear();
    PixelPool::ResetStats();
    {
        PixelBlock p(kPixelsPerMB * 3), q(kPixelsPerMB * 3), r(kPixelsPerMB * 3), huge(kPixelsPerMB * 9);
        EXPECT_EQ(PixelPool::Stats().fresh, 4u);
        huge = PixelBlock();
        EXPECT_EQ(PixelPool::Stats().keptBytes, 0u) << "bigger than the cap";
        p = PixelBlock();
        q = PixelBlock();
        EXPECT_EQ(PixelPool::Stats().keptBytes, 6 * kMB);
        r = PixelBlock();
        s = PixelPool::Stats();
        EXPECT_EQ(s.keptBytes, 6 * kMB) << "the oldest went when r came back over the cap";
        EXPECT_EQ(s.released, 2u);
    }
    PixelPool::SetCap(2 * kMB);
    s = PixelPool::Stats();
    EXPECT_EQ(s.keptBytes, 0u) << "a smaller cap trims at once";
    EXPECT_EQ(s.released, 4u);
    PixelPool::SetCap(8 * kMB);
    { PixelBlock again(kPixelsPerMB); }
    EXPECT_EQ(PixelPool::Stats().keptBlocks, 1u);
    PixelPool::Clear();
    s = PixelPool::Stats();
    EXPECT_EQ(s.keptBytes, 0u);
    EXPECT_EQ(s.keptBlocks, 0u);
    // A size whose bytes, rounded up to whole pages, would wrap around is refused, not made small.
    EXPECT_THROW(PixelBlock(SIZE_MAX / 4), std::bad_alloc);
    EXPECT_THROW(PixelBlock(SIZE_MAX / 4 - 100), std::bad_alloc);
}

TEST_F(PixelPoolTest, TheDeviceSetsTheCapFromItsSettingAndEmptiesThePoolWhenItShutsDown) {
    Graphics::Options o;
    o.headless = true;
    o.width = 32;
    o.height = 32;
    AppConfig::Set("render.picturePoolMB", 3);
    ASSERT_TRUE(Graphics::Init(o));
    EXPECT_EQ(PixelPool::Cap(), 3 * kMB);
    { PixelBlock b(kPixelsPerMB * 2); }
    EXPECT_EQ(PixelPool::Stats().keptBytes, 2 * kMB);
    Graphics::Shutdown();
    EXPECT_EQ(PixelPool::Stats().keptBytes, 0u);
    AppConfig::Set("render.picturePoolMB", nullptr);
    ASSERT_TRUE(Graphics::Init(o));
    EXPECT_EQ(PixelPool::Cap(), PixelPool::kDefaultCapBytes);
    Graphics::Shutdown();
}

TEST_F(PixelPoolTest, APictureInReusedMemoryIsExactlyAFreshOne) {
    const int w = 1024, h = 1024; // big enough to be kept as spans while mostly clear
    std::mt19937 rng(3);
    auto opaque = Png(w, h, false, [&](int, std::vector<uint8_t>& row) {
        row.resize(static_cast<size_t>(w) * 3);
        for (auto& b : row)
            b = static_cast<uint8_t>(rng());
    });
    // Clear but for blocks: spans; covered all over: spans first, then written out whole.
    auto layer = [&](int coveredEvery) {
        return Png(w, h, true, [&, coveredEvery](int y, std::vector<uint8_t>& row) {
            row.assign(static_cast<size_t>(w) * 4, 0);
            for (int x = 0; x < w; ++x)
                if ((x / 40 + y / 30) % coveredEvery == 0)
                    for (int c = 0; c < 4; ++c)
                        row[static_cast<size_t>(x) * 4 + c] = static_cast<uint8_t>(rng() | (c == 3));
        });
    };
    auto sparse = layer(6), dense = layer(1);
    struct Case {
        const char* name;
        std::function<std::shared_ptr<Texture>()> make;
    } cases[] = {
        {"opaque", [&] { return Texture::LoadFromMemory(opaque.data(), opaque.size(), "opaque"); }},
        {"sparse", [&] { return Texture::LoadFromMemory(sparse.data(), sparse.size(), "sparse"); }},
        {"dense", [&] { return Texture::LoadFromMemory(dense.data(), dense.size(), "dense"); }},
        {"render target", [&] { return Texture::CreateRenderTarget(w, h, "target"); }},
        {"flattened over a held sparse base",
         [&] {
             auto base = Texture::LoadFromMemory(sparse.data(), sparse.size(), "base");
             return Texture::Flatten(base, {}, "flat"); // held here, so its pixels are copied
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PixelPool::Clear();
        std::vector<uint32_t> fresh;
        {
            auto t = c.make();
            ASSERT_TRUE(t);
            fresh = Texels(*t);
        }
        PixelPool::Clear();
        const size_t whole = static_cast<size_t>(w) * h, spanBlock = size_t{1} << 18;
        Dirty({whole, whole, spanBlock, spanBlock, spanBlock, spanBlock});
        PixelPool::ResetStats();
        auto again = c.make();
        ASSERT_TRUE(again);
        EXPECT_TRUE(Texels(*again) == fresh); // a render target's pixels are made here
        const auto s = PixelPool::Stats();
        EXPECT_GT(s.taken, 0u);
        EXPECT_EQ(s.fresh, 0u) << "all of it from the pool";
    }
}

TEST_F(PixelPoolTest, WorkersTakeAndGiveBackBlocksAtOnce) {
    PixelPool::SetCap(24 * kMB); // small enough that blocks are cut, trimmed and made room for
    constexpr int kThreads = 8, kRounds = 150;
    const size_t sizes[] = {kPixelsPerMB / 4, kPixelsPerMB, kPixelsPerMB * 3 / 2, kPixelsPerMB * 4, 70000};
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            std::mt19937 rng(static_cast<unsigned>(t));
            std::vector<PixelBlock> held;
            for (int r = 0; r < kRounds; ++r) {
                const size_t n = sizes[rng() % std::size(sizes)];
                PixelBlock b(n);
                const uint32_t mark = static_cast<uint32_t>(t) << 24 | static_cast<uint32_t>(r);
                std::fill(b.data(), b.data() + n, mark);
                held.push_back(std::move(b));
                if (held.size() > 3 || rng() % 3 == 0) {
                    // Nobody else wrote into it while it was held.
                    const PixelBlock& old = held.front();
                    for (size_t i = 0; i < old.pixels(); i += 997)
                        if (old.data()[i] != old.data()[0]) ++wrong;
                    if (old.data()[old.pixels() - 1] != old.data()[0]) ++wrong;
                    held.erase(held.begin());
                }
                if (t == 0 && r % 50 == 49) PixelPool::Clear();
            }
        });
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(wrong.load(), 0);
    const auto s = PixelPool::Stats();
    EXPECT_EQ(s.taken + s.fresh, static_cast<uint64_t>(kThreads) * kRounds);
    EXPECT_GT(s.taken, 0u);
    EXPECT_LE(s.keptBytes, 24 * kMB);
}

} // namespace
