// A picture held as its covered runs draws exactly what the whole picture draws: for every blend mode,
// tinted or not, copied 1:1, scaled up and down, cut by clips and by a part of the picture, and through
// the triangle path, while it keeps only the covered pixels. Also the scaled rows a big picture keeps:
// what it copies out of them equals gathering texel by texel, at every width a pan alternates between,
// and a width that changes every draw (a pinch) prepares nothing.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "TestImage.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/ScaledRows.h"
#include "engine/render/SpanImage.h"

using namespace engine;

namespace {

using vt_test::Image;

// Blobs of colour on a clear picture, with soft and hard edges, whole clear rows and a run to the edge.
Image Sparse(int w, int h, unsigned seed) {
    Image img(w, h, 0);
    std::mt19937 rng(seed);
    for (int k = 0; k < 6; ++k) {
        int cx = static_cast<int>(rng() % static_cast<unsigned>(w)),
            cy = static_cast<int>(rng() % static_cast<unsigned>(h));
        int r = 2 + static_cast<int>(rng() % 5u);
        for (int y = std::max(0, cy - r); y < std::min(h, cy + r); ++y)
            for (int x = std::max(0, cx - r); x < std::min(w, cx + r + 3); ++x) {
                uint32_t a = (x + y) % 3 == 0 ? 255u : 40u + static_cast<uint32_t>(rng() % 200u);
                img.px[static_cast<size_t>(y) * w + x] = a << 24 | (rng() & 0xffffffu);
            }
    }
    for (int x = w - 4; x < w; ++x)
        img.px[static_cast<size_t>(1) * w + x] = 0xff336699u;
    return img;
}

SpanImage SpansOf(const Image& img) {
    SpanImage spans(img.width, img.height);
    for (int y = 0; y < img.height; ++y)
        spans.AddRow(img.px.data() + static_cast<size_t>(y) * img.width);
    spans.Finish();
    return spans;
}

TEST(SpanImageTest, KeepsOnlyTheCoveredPixelsAndGivesEveryPixelBack) {
    const Image img = Sparse(37, 23, 7);
    const SpanImage spans = SpansOf(img);
    size_t covered = 0;
    for (uint32_t p : img.px)
        covered += (p >> 24) != 0;
    EXPECT_EQ(spans.CoveredPixels(), covered);
    std::vector<uint32_t> row(static_cast<size_t>(img.width));
    for (int y = 0; y < img.height; ++y) {
        spans.ExpandRow(y, row.data());
        for (int x = 0; x < img.width; ++x) {
            const uint32_t want = img.px[static_cast<size_t>(y) * img.width + x];
            const uint32_t keep = (want >> 24) ? want : 0;
            ASSERT_EQ(row[static_cast<size_t>(x)], keep) << x << "," << y;
            ASSERT_EQ(spans.At(x, y), keep) << x << "," << y;
        }
    }
}

TEST(SpanImageTest, DrawsWhatTheWholePictureDraws) {
    const Image img = Sparse(41, 29, 3);
    const SpanImage spans = SpansOf(img);
    Rasterizer::Source sparse{nullptr, img.width, img.height, 0, &spans};
    struct Case {
        const char* name;
        Rasterizer::Box src, dst, clip;
    } cases[] = {
        {"1:1", {0, 0, 41, 29}, {5, 3, 41, 29}, {0, 0, 64, 48}},
        {"enlarged", {0, 0, 41, 29}, {-3, -2, 67, 53}, {0, 0, 64, 48}},
        {"shrunk", {0, 0, 41, 29}, {4, 4, 23, 17}, {0, 0, 64, 48}},
        {"a part, clipped", {6, 3, 30, 20}, {-7, 1, 71, 43}, {9, 5, 30, 31}},
        {"a part 1:1 past the left edge", {2, 1, 37, 27}, {-11, 2, 37, 27}, {0, 0, 64, 48}},
    };
    const Rasterizer::Rgba tints[] = {{}, {200, 90, 255, 130}};
    for (const Case& c : cases)
        for (BlendMode mode : {BlendMode::Alpha, BlendMode::Additive, BlendMode::None})
            for (const Rasterizer::Rgba& tint : tints) {
                Image want(64, 48, 0xff204060u), got(64, 48, 0xff204060u);
                Rasterizer::Blit(want.target(), c.clip, img.source(), c.src, c.dst, tint, mode);
                Rasterizer::Blit(got.target(), c.clip, sparse, c.src, c.dst, tint, mode);
                for (size_t i = 0; i < want.px.size(); ++i)
                    ASSERT_EQ(got.px[i], want.px[i])
                        << c.name << " mode " << static_cast<int>(mode) << " tinted " << !tint.IsWhite()
                        << " at " << i % 64 << "," << i / 64;
            }

    // A rotated quad samples texels one by one.
    Image want(48, 48, 0xff000000u), got(48, 48, 0xff000000u);
    const Rasterizer::Corner tri[3] = {
        {3, 10, 0, 0, {}}, {40, 2, 1, 0, {}}, {30, 45, 1, 1, {255, 255, 255, 200}}};
    Rasterizer::Source whole = img.source();
    Rasterizer::Triangle(want.target(), want.whole(), &whole, tri, BlendMode::Alpha);
    Rasterizer::Triangle(got.target(), got.whole(), &sparse, tri, BlendMode::Alpha);
    EXPECT_EQ(got.px, want.px);
}

TEST(SpanImageTest, KeptScaledRowsCopyWhatGatheringTexelsGives) {
    Image pic(300, 120, 0);
    std::mt19937 rng(11);
    for (uint32_t& p : pic.px)
        p = 0xff000000u | (rng() & 0xffffffu);
    Rasterizer::Source plain = pic.source();
    ScaledRows rows;
    Rasterizer::Source kept = plain;
    kept.scaled = &rows;
    // A pan at a fractional zoom: the width rounds to 700 or 701 by turns while the box moves.
    struct Draw {
        Rasterizer::Box dst;
        Rasterizer::Rgba tint;
        BlendMode mode;
    } draws[] = {
        {{-100, -40, 700, 280}, {}, BlendMode::None},
        {{-96, -38, 701, 281}, {}, BlendMode::None},
        {{-90, -35, 700, 280}, {}, BlendMode::None},
        {{-85, -31, 701, 280}, {}, BlendMode::None},
        {{-80, -30, 700, 281}, {}, BlendMode::None},
        {{-70, -20, 701, 280}, {255, 200, 100, 180}, BlendMode::Alpha},
        {{-400, -90, 700, 280}, {}, BlendMode::None},
        {{10, 5, 700, 280}, {}, BlendMode::Additive},
    };
    for (const Draw& d : draws) {
        // Clipped first, then whole: the rows made under the clip are completed, not reused half made.
        Image want(320, 200, 0xff102030u), got(320, 200, 0xff102030u);
        const Rasterizer::Box clip{7, 3, 300, 190};
        Rasterizer::Blit(want.target(), clip, plain, pic.whole(), d.dst, d.tint, d.mode);
        Rasterizer::Blit(want.target(), want.whole(), plain, pic.whole(), d.dst, d.tint, d.mode);
        Rasterizer::Blit(got.target(), clip, kept, pic.whole(), d.dst, d.tint, d.mode);
        Rasterizer::Blit(got.target(), got.whole(), kept, pic.whole(), d.dst, d.tint, d.mode);
        ASSERT_EQ(got.px, want.px) << "dst " << d.dst.x << "," << d.dst.y << " " << d.dst.w << "x" << d.dst.h;
    }
    EXPECT_EQ(rows.Prepared(), 2) << "both widths of the pan are kept";

    // A pinch draws a new width every frame: nothing is prepared, and the pixels are the same.
    ScaledRows pinch;
    kept.scaled = &pinch;
    for (int w = 400; w < 460; w += 3) {
        Image want(320, 200, 0), got(320, 200, 0);
        Rasterizer::Blit(want.target(), want.whole(), plain, pic.whole(), {-20, -10, w, w * 2 / 5}, {},
                         BlendMode::None);
        Rasterizer::Blit(got.target(), got.whole(), kept, pic.whole(), {-20, -10, w, w * 2 / 5}, {},
                         BlendMode::None);
        ASSERT_EQ(got.px, want.px) << w;
    }
    EXPECT_EQ(pinch.Prepared(), 0);
}

} // namespace
