// The headless device's pixel work, checked against the sums it stands for: blending by every mode
// with and without a tint (the four-at-a-time rows and the single-pixel tail alike), nearest-texel
// scaling from pixel centres, clips that cut a scaled copy without moving what is left, and
// triangles that share an edge without drawing its pixels twice.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "TestImage.h"
#include "engine/render/Rasterizer.h"

using namespace engine;

namespace {

using Rgba = Rasterizer::Rgba;

using vt_test::Image;

// The blend sums in floating point, rounded once.
Rgba Expected(Rgba d, Rgba s, Rgba tint, BlendMode mode) {
    auto mod = [](int v, int m) { return v * m / 255.0; };
    double sr = mod(s.r, tint.r), sg = mod(s.g, tint.g), sb = mod(s.b, tint.b), sa = mod(s.a, tint.a);
    auto byte = [](double v) { return static_cast<uint8_t>(std::lround(std::min(255.0, std::max(0.0, v)))); };
    switch (mode) {
    case BlendMode::None:
        return {byte(sr), byte(sg), byte(sb), byte(sa)};
    case BlendMode::Alpha: {
        double a = byte(sa) / 255.0;
        return {byte(byte(sr) * a + d.r * (1 - a)), byte(byte(sg) * a + d.g * (1 - a)),
                byte(byte(sb) * a + d.b * (1 - a)), byte(byte(sa) + d.a * (1 - a))};
    }
    case BlendMode::Additive: {
        double a = byte(sa) / 255.0;
        return {byte(d.r + byte(byte(sr) * a)), byte(d.g + byte(byte(sg) * a)),
                byte(d.b + byte(byte(sb) * a)), d.a};
    }
    }
    return d;
}

void ExpectNear(Rgba got, Rgba want, const std::string& what) {
    EXPECT_NEAR(got.r, want.r, 1) << what;
    EXPECT_NEAR(got.g, want.g, 1) << what;
    EXPECT_NEAR(got.b, want.b, 1) << what;
    EXPECT_NEAR(got.a, want.a, 1) << what;
}

TEST(RasterizerTest, BlendsEveryModeWithAndWithoutATintInRowsAndTails) {
    // Seven source pixels: a group of four and a tail of three, with clear, opaque and in-between alphas.
    const Rgba src[7] = {{200, 100, 50, 0},  {200, 100, 50, 255}, {10, 220, 130, 128}, {255, 255, 255, 1},
                         {90, 40, 250, 254}, {0, 0, 0, 77},       {240, 180, 20, 200}};
    const Rgba dst{30, 60, 90, 160};
    struct Case {
        const char* name;
        BlendMode mode;
        Rgba tint;
    } cases[] = {
        {"alpha", BlendMode::Alpha, {}},       {"alpha tinted", BlendMode::Alpha, {255, 128, 0, 180}},
        {"additive", BlendMode::Additive, {}}, {"additive tinted", BlendMode::Additive, {100, 255, 200, 255}},
        {"none", BlendMode::None, {}},         {"none tinted", BlendMode::None, {128, 128, 128, 128}},
    };
    Image picture(7, 1, 0);
    for (int i = 0; i < 7; ++i)
        picture.px[static_cast<size_t>(i)] = Rasterizer::Pack(src[i]);
    for (const Case& c : cases) {
        Image screen(9, 1, Rasterizer::Pack(dst));
        Rasterizer::Blit(screen.target(), screen.whole(), picture.source(), picture.whole(), {1, 0, 7, 1},
                         c.tint, c.mode);
        ExpectNear(screen.at(0, 0), dst, std::string(c.name) + ": left of the copy");
        ExpectNear(screen.at(8, 0), dst, std::string(c.name) + ": right of the copy");
        for (int i = 0; i < 7; ++i)
            ExpectNear(screen.at(i + 1, 0), Expected(dst, src[i], c.tint, c.mode),
                       std::string(c.name) + " pixel " + std::to_string(i));
    }
}

TEST(RasterizerTest, EightAtATimeRowsGiveThePixelsOfTheFourAtATimeOnes) {
    const bool wide = Rasterizer::WideVectors();
    if (!Rasterizer::SetWideVectors(true)) GTEST_SKIP() << "this processor has no AVX2";
    std::mt19937 rng(21);
    // Runs of clear, opaque and in-between pixels, so whole groups take each shortcut and mixed ones blend.
    Image picture(203, 9, 0);
    for (size_t i = 0; i < picture.px.size(); ++i) {
        const uint32_t kind = (i / 8) % 4;
        const uint32_t a = kind == 0 ? 0u : kind == 1 ? 255u : static_cast<uint32_t>(rng() & 0xff);
        picture.px[i] = a << 24 | (rng() & 0xffffff);
    }
    const Rgba tints[] = {{}, {255, 128, 0, 180}, {17, 240, 99, 255}};
    for (BlendMode mode : {BlendMode::Alpha, BlendMode::Additive, BlendMode::None})
        for (const Rgba& tint : tints)
            for (int width : {1, 7, 8, 9, 15, 16, 17, 203}) {
                Image wideOut(210, 9, 0x80402010u), portableOut(210, 9, 0x80402010u);
                const Rasterizer::Box src{0, 0, width, 9}, dst{3, 0, width, 9};
                Rasterizer::SetWideVectors(true);
                Rasterizer::Blit(wideOut.target(), wideOut.whole(), picture.source(), src, dst, tint, mode);
                Rasterizer::SetWideVectors(false);
                Rasterizer::Blit(portableOut.target(), portableOut.whole(), picture.source(), src, dst, tint,
                                 mode);
                ASSERT_EQ(wideOut.px, portableOut.px) << "mode " << static_cast<int>(mode) << " width "
                                                      << width << " tinted " << !tint.IsWhite();
            }
    Rasterizer::SetWideVectors(wide);
}

TEST(RasterizerTest, ScaledCopiesTakeTheTexelUnderEachPixelCentre) {
    // Texel x holds x in red, y in green.
    Image picture(5, 3, 0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            picture.px[static_cast<size_t>(y) * 5 + x] =
                Rasterizer::Pack({static_cast<uint8_t>(x), static_cast<uint8_t>(y), 0, 255});
    struct Case {
        Rasterizer::Box src, dst;
    } cases[] = {
        {{0, 0, 5, 3}, {2, 1, 5, 3}},    // 1:1
        {{0, 0, 5, 3}, {0, 0, 13, 7}},   // enlarged, uneven
        {{1, 1, 4, 2}, {3, 2, 3, 5}},    // part of the picture, narrower and taller
        {{0, 0, 5, 3}, {-4, -2, 20, 9}}, // reaching past the target's edges
    };
    for (const Case& c : cases)
        for (BlendMode mode : {BlendMode::None, BlendMode::Alpha}) {
            Image screen(16, 10, 0xff0000ffu);
            Rasterizer::Blit(screen.target(), screen.whole(), picture.source(), c.src, c.dst, {}, mode);
            for (int y = 0; y < screen.height; ++y)
                for (int x = 0; x < screen.width; ++x) {
                    bool inside =
                        x >= c.dst.x && x < c.dst.x + c.dst.w && y >= c.dst.y && y < c.dst.y + c.dst.h;
                    Rgba want{0, 0, 255, 255};
                    if (inside) {
                        double u = c.src.x + (x - c.dst.x + 0.5) * c.src.w / c.dst.w;
                        double v = c.src.y + (y - c.dst.y + 0.5) * c.src.h / c.dst.h;
                        want = {static_cast<uint8_t>(std::floor(u)), static_cast<uint8_t>(std::floor(v)), 0,
                                255};
                    }
                    Rgba got = screen.at(x, y);
                    ASSERT_EQ(Rasterizer::Pack(got), Rasterizer::Pack(want))
                        << "dst " << c.dst.w << "x" << c.dst.h << " at " << x << "," << y << " got r"
                        << int(got.r) << " g" << int(got.g) << " b" << int(got.b);
                }
        }
}

TEST(RasterizerTest, AClipCutsAScaledCopyWithoutMovingWhatIsLeft) {
    Image picture(7, 7, 0);
    for (size_t i = 0; i < picture.px.size(); ++i)
        picture.px[i] = Rasterizer::Pack({static_cast<uint8_t>(i * 5), static_cast<uint8_t>(i * 3), 9, 255});
    const Rasterizer::Box dst{3, 2, 17, 11};
    Image whole(24, 16, 0xff000000u), cut(24, 16, 0xff000000u);
    Rasterizer::Blit(whole.target(), whole.whole(), picture.source(), picture.whole(), dst, {},
                     BlendMode::Alpha);
    const Rasterizer::Box clip{6, 5, 7, 4};
    Rasterizer::Blit(cut.target(), clip, picture.source(), picture.whole(), dst, {}, BlendMode::Alpha);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) {
            bool inClip = x >= clip.x && x < clip.x + clip.w && y >= clip.y && y < clip.y + clip.h;
            uint32_t want = inClip ? whole.px[static_cast<size_t>(y) * 24 + x] : 0xff000000u;
            ASSERT_EQ(cut.px[static_cast<size_t>(y) * 24 + x], want) << x << "," << y;
        }
}

TEST(RasterizerTest, FilledRectsAndTrianglesCoverPixelCentresOnce) {
    Image screen(12, 12, 0xff000000u);
    Rasterizer::Fill(screen.target(), {0, 0, 6, 12}, {2, 2, 8, 3}, {255, 0, 0, 128}, BlendMode::Alpha);
    ExpectNear(screen.at(3, 3), {128, 0, 0, 255}, "blended fill");
    ExpectNear(screen.at(7, 3), {0, 0, 0, 255}, "fill beyond the clip");

    // Two halves of a square at half alpha: a pixel on the shared diagonal drawn twice would be darker.
    Image square(10, 10, 0xff000000u);
    auto corner = [](float x, float y) { return Rasterizer::Corner{x, y, 0, 0, {255, 255, 255, 128}}; };
    const Rasterizer::Corner a[3] = {corner(0, 0), corner(10, 0), corner(10, 10)};
    const Rasterizer::Corner b[3] = {corner(0, 0), corner(10, 10), corner(0, 10)};
    Rasterizer::Triangle(square.target(), square.whole(), nullptr, a, BlendMode::Alpha);
    Rasterizer::Triangle(square.target(), square.whole(), nullptr, b, BlendMode::Alpha);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_NEAR(square.at(x, y).r, 128, 1) << x << "," << y;

    // Vertex colours blend across the triangle; a wound-the-other-way triangle draws the same.
    Image shaded(8, 8, 0);
    const Rasterizer::Corner ccw[3] = {
        {0, 0, 0, 0, {255, 0, 0, 255}}, {0, 8, 0, 0, {0, 0, 255, 255}}, {8, 0, 0, 0, {0, 255, 0, 255}}};
    Rasterizer::Triangle(shaded.target(), shaded.whole(), nullptr, ccw, BlendMode::None);
    Rgba nearRed = shaded.at(0, 0), nearGreen = shaded.at(6, 0), nearBlue = shaded.at(0, 6);
    EXPECT_GT(nearRed.r, 200);
    EXPECT_GT(nearGreen.g, 150);
    EXPECT_GT(nearBlue.b, 150);
    EXPECT_EQ(shaded.at(7, 7).a, 0) << "outside the triangle stays untouched";
}

} // namespace
