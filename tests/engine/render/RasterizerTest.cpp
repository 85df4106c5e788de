// The headless device's pixel work, checked against the sums it stands for: blending by every mode
// with and without a tint (the four-at-a-time rows and the single-pixel tail alike), solid fills on
// both vector widths, nearest-texel scaling from pixel centres, clips that cut a scaled copy without
// moving what is left, textured triangles that take the texel under each pixel centre, and meshes
// whose triangles share edges without drawing a pixel twice or leaving one out.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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
    // Dividing by 255.0 keeps the fraction, so the product is rounded only when it becomes a byte,
    // and a white tint changes nothing: 200 * 255 / 255.0 is 200 again.
    auto mod = [](int v, int m) { return v * m / 255.0; };
    double sr = mod(s.r, tint.r), sg = mod(s.g, tint.g), sb = mod(s.b, tint.b), sa = mod(s.a, tint.a);
    // The clamp comes before the narrowing, because an additive sum can pass 255. Blue 250 at
    // alpha 254 adds 249 to a destination of 90, and 339 cast straight to a byte would wrap to 83
    // instead of holding at 255.
    auto byte = [](double v) { return static_cast<uint8_t>(std::lround(std::min(255.0, std::max(0.0, v)))); };
    switch (mode) {
    case BlendMode::None:
        return {byte(sr), byte(sg), byte(sb), byte(sa)};
    case BlendMode::Alpha: {
        // The tinted alpha is rounded to a byte before it serves as the weight, and so are the
        // tinted colours. With {10, 220, 130, 128} over {30, 60, 90, 160}, untinted, a is 128 /
        // 255, red is 5.02 + 14.94 = 20, and alpha is 128 + 160 * (1 - a) = 208.
        double a = byte(sa) / 255.0;
        return {byte(byte(sr) * a + d.r * (1 - a)), byte(byte(sg) * a + d.g * (1 - a)),
                byte(byte(sb) * a + d.b * (1 - a)), byte(byte(sa) + d.a * (1 - a))};
    }
    case BlendMode::Additive: {
        // The weighted colour is rounded before it is added, and the destination's alpha stays as
        // it was. The same two pixels give red 30 + 5 = 35 and green 60 + 110 = 170, with alpha
        // still 160.
        double a = byte(sa) / 255.0;
        return {byte(d.r + byte(byte(sr) * a)), byte(d.g + byte(byte(sg) * a)),
                byte(d.b + byte(byte(sb) * a)), d.a};
    }
    }
    // Each case above returns, so only a mode value outside the three gets here, and it leaves the
    // destination unchanged.
    return d;
}

// One step of slack per channel lets the integer blends round differently from the floating-point
// sums. A check that needs exact pixels has to compare packed values instead. These are EXPECTs,
// so one wrong channel does not hide the others.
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
    // The destination is partly transparent on purpose: over an opaque one, Alpha mode would give
    // alpha 255 for any source, and a wrong alpha sum would go unseen.
    const Rgba dst{30, 60, 90, 160};
    // The tints differ per channel, so swapped channels show, and some scale alpha too. Under
    // "alpha tinted" the opaque {200, 100, 50, 255} becomes {200, 50, 0, 180}, which blends over
    // the destination to {150, 53, 26, 227}.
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
        // The copy fills columns 1 to 7 of 9. Columns 0 and 8 are guards that show a row starting
        // too early, or a tail written as a full group of four.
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
    // The vector width is static state that outlives the test, so the value found here is kept and
    // put back at the end.
    const bool wide = Rasterizer::WideVectors();
    // Without wide rows both pictures would come from the same portable code, and comparing them
    // would prove nothing.
    if (!Rasterizer::SetWideVectors(true)) GTEST_SKIP() << "this processor has no AVX2";
    // A fixed seed gives the same picture on each run, so a failure can be repeated.
    std::mt19937 rng(21);
    // Runs of clear, opaque and in-between pixels, so whole groups take each shortcut and mixed ones blend.
    Image picture(203, 9, 0);
    for (size_t i = 0; i < picture.px.size(); ++i) {
        // The kind changes every eight pixels: 0 to 7 are clear, 8 to 15 opaque, 16 to 31 mixed.
        // Since 203 is 25 * 8 + 3, the pattern slides by three pixels from row to row, so groups
        // counted from a row's start are uniform in some rows and straddle two kinds in others.
        const uint32_t kind = (i / 8) % 4;
        const uint32_t a = kind == 0 ? 0u : kind == 1 ? 255u : static_cast<uint32_t>(rng() & 0xff);
        // Clear pixels still get random colour bits. They matter in None mode, which copies a
        // pixel whatever its alpha.
        picture.px[i] = a << 24 | (rng() & 0xffffff);
    }
    const Rgba tints[] = {{}, {255, 128, 0, 180}, {17, 240, 99, 255}};
    // The widths sit on both sides of one and two groups of eight, giving tails of 7, 0 and 1, and
    // some rows too short for a single group. 203 is 25 groups and a tail of 3.
    for (BlendMode mode : {BlendMode::Alpha, BlendMode::Additive, BlendMode::None})
        for (const Rgba& tint : tints)
            for (int width : {1, 7, 8, 9, 15, 16, 17, 203}) {
                // The widest copy ends at column 206 of 210, so there is untouched background on
                // both sides. The whole buffers are compared, which means a write outside the copy
                // by one path alone also fails.
                Image wideOut(210, 9, 0x80402010u), portableOut(210, 9, 0x80402010u);
                const Rasterizer::Box src{0, 0, width, 9}, dst{3, 0, width, 9};
                Rasterizer::SetWideVectors(true);
                Rasterizer::Blit(wideOut.target(), wideOut.whole(), picture.source(), src, dst, tint, mode);
                Rasterizer::SetWideVectors(false);
                Rasterizer::Blit(portableOut.target(), portableOut.whole(), picture.source(), src, dst, tint,
                                 mode);
                // Equality is exact here, with no slack of one: the output must not depend on the
                // processor. Whether the pixels are right is left to the tests that compare with
                // Expected.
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
            // The background is opaque blue while each texel has blue 0, so a pixel left undrawn
            // cannot pass for a copied one. The texels are opaque too, so both modes must give the
            // same picture.
            Image screen(16, 10, 0xff0000ffu);
            Rasterizer::Blit(screen.target(), screen.whole(), picture.source(), c.src, c.dst, {}, mode);
            for (int y = 0; y < screen.height; ++y)
                for (int x = 0; x < screen.width; ++x) {
                    // The box is half open: its right and bottom edges belong to the next pixel.
                    // Only pixels on the screen are visited, so the parts of a box beyond the
                    // target need no case of their own.
                    bool inside =
                        x >= c.dst.x && x < c.dst.x + c.dst.w && y >= c.dst.y && y < c.dst.y + c.dst.h;
                    Rgba want{0, 0, 255, 255};
                    if (inside) {
                        // The 0.5 samples at the pixel's centre. Enlarging 5 texels to 13 pixels,
                        // column 2 gives 2.5 * 5 / 13 = 0.96, texel 0, and column 3 gives 1.35,
                        // texel 1. A centre exactly on a texel edge takes the later texel: in the
                        // third case the second column gives 1 + 1.5 * 4 / 3 = 3.
                        double u = c.src.x + (x - c.dst.x + 0.5) * c.src.w / c.dst.w;
                        double v = c.src.y + (y - c.dst.y + 0.5) * c.src.h / c.dst.h;
                        want = {static_cast<uint8_t>(std::floor(u)), static_cast<uint8_t>(std::floor(v)), 0,
                                255};
                    }
                    Rgba got = screen.at(x, y);
                    // Neighbouring texels differ by just 1 in red or green, which ExpectNear would
                    // let through, so the packed values must be equal.
                    ASSERT_EQ(Rasterizer::Pack(got), Rasterizer::Pack(want))
                        << "dst " << c.dst.w << "x" << c.dst.h << " at " << x << "," << y << " got r"
                        << int(got.r) << " g" << int(got.g) << " b" << int(got.b);
                }
        }
}

TEST(RasterizerTest, AClipCutsAScaledCopyWithoutMovingWhatIsLeft) {
    Image picture(7, 7, 0);
    // With 49 texels the largest red is 48 * 5 = 240, so nothing wraps and each texel has its own
    // colour.
    for (size_t i = 0; i < picture.px.size(); ++i)
        picture.px[i] = Rasterizer::Pack({static_cast<uint8_t>(i * 5), static_cast<uint8_t>(i * 3), 9, 255});
    const Rasterizer::Box dst{3, 2, 17, 11};
    Image whole(24, 16, 0xff000000u), cut(24, 16, 0xff000000u);
    Rasterizer::Blit(whole.target(), whole.whole(), picture.source(), picture.whole(), dst, {},
                     BlendMode::Alpha);
    // The clip starts three columns inside the copy, where the unclipped scaling shows texel
    // floor(3.5 * 7 / 17) = 1. Stepping that restarted at the clip's corner would show texel 0
    // there.
    const Rasterizer::Box clip{6, 5, 7, 4};
    Rasterizer::Blit(cut.target(), clip, picture.source(), picture.whole(), dst, {}, BlendMode::Alpha);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) {
            bool inClip = x >= clip.x && x < clip.x + clip.w && y >= clip.y && y < clip.y + clip.h;
            // The unclipped copy is the reference, so this test checks only that clipping keeps
            // the sampling; the scaling itself is checked above.
            uint32_t want = inClip ? whole.px[static_cast<size_t>(y) * 24 + x] : 0xff000000u;
            ASSERT_EQ(cut.px[static_cast<size_t>(y) * 24 + x], want) << x << "," << y;
        }
}

TEST(RasterizerTest, FilledRectsAndTrianglesCoverPixelCentresOnce) {
    Image screen(12, 12, 0xff000000u);
    // The box spans columns 2 to 9 but the clip ends before column 6. Pixel (3, 3) is therefore
    // blended, and (7, 3), inside the box, must stay black.
    Rasterizer::Fill(screen.target(), {0, 0, 6, 12}, {2, 2, 8, 3}, {255, 0, 0, 128}, BlendMode::Alpha);
    ExpectNear(screen.at(3, 3), {128, 0, 0, 255}, "blended fill");
    ExpectNear(screen.at(7, 3), {0, 0, 0, 255}, "fill beyond the clip");

    // Two halves of a square at half alpha: a pixel on the shared diagonal drawn twice would be darker.
    Image square(10, 10, 0xff000000u);
    // The triangles below are drawn with a null source, so the texture coordinates stay 0 and the
    // vertex colour alone gives the pixel.
    auto corner = [](float x, float y) { return Rasterizer::Corner{x, y, 0, 0, {255, 255, 255, 128}}; };
    // The shared diagonal from (0, 0) to (10, 10) runs exactly through the centres of ten pixels,
    // so the rule for ties on an edge decides which half draws them. White at alpha 128 over black
    // gives 128 when drawn once, 192 when drawn twice and 0 when missed.
    const Rasterizer::Corner a[3] = {corner(0, 0), corner(10, 0), corner(10, 10)};
    const Rasterizer::Corner b[3] = {corner(0, 0), corner(10, 10), corner(0, 10)};
    Rasterizer::Triangle(square.target(), square.whole(), nullptr, a, BlendMode::Alpha);
    Rasterizer::Triangle(square.target(), square.whole(), nullptr, b, BlendMode::Alpha);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_NEAR(square.at(x, y).r, 128, 1) << x << "," << y;

    // Vertex colours blend across the triangle; a wound-the-other-way triangle draws the same.
    Image shaded(8, 8, 0);
    // These corners turn the opposite way from those of the square's halves.
    const Rasterizer::Corner ccw[3] = {
        {0, 0, 0, 0, {255, 0, 0, 255}}, {0, 8, 0, 0, {0, 0, 255, 255}}, {8, 0, 0, 0, {0, 255, 0, 255}}};
    Rasterizer::Triangle(shaded.target(), shaded.whole(), nullptr, ccw, BlendMode::None);
    // Each colour's weight falls off linearly from its corner. At the centre (0.5, 0.5) red weighs
    // 1 - 2 * 0.5 / 8 = 0.875, about 223; at (6.5, 0.5) green weighs 6.5 / 8, about 207. The
    // limits below leave room for rounding.
    Rgba nearRed = shaded.at(0, 0), nearGreen = shaded.at(6, 0), nearBlue = shaded.at(0, 6);
    EXPECT_GT(nearRed.r, 200);
    EXPECT_GT(nearGreen.g, 150);
    EXPECT_GT(nearBlue.b, 150);
    EXPECT_EQ(shaded.at(7, 7).a, 0) << "outside the triangle stays untouched";
}

TEST(RasterizerTest, SolidFillsBlendEveryModeOnBothVectorWidths) {
    const bool wide = Rasterizer::WideVectors();
    const Rgba dst{30, 60, 90, 160};
    // The last colour has alpha 0: Alpha and Additive must leave the destination as it is, while
    // None must still write the colour.
    const Rgba colours[] = {{200, 100, 50, 255}, {10, 220, 130, 128}, {255, 255, 255, 1}, {90, 40, 250, 0}};
    // Portable comes first and is always there, so it becomes the reference for the wide run. On a
    // processor without wide vectors the fills are still checked against Expected.
    std::vector<bool> widths{false};
    if (Rasterizer::SetWideVectors(true)) widths.push_back(true);
    for (BlendMode mode : {BlendMode::Alpha, BlendMode::Additive, BlendMode::None})
        for (const Rgba& colour : colours)
            for (int n : {1, 3, 7, 8, 9, 17, 40}) {
                std::vector<uint32_t> first;
                for (bool on : widths) {
                    Rasterizer::SetWideVectors(on);
                    // One spare pixel on each side of the filled run shows writes to the left,
                    // right, above or below it.
                    Image screen(n + 2, 3, Rasterizer::Pack(dst));
                    Rasterizer::Fill(screen.target(), screen.whole(), {1, 1, n, 1}, colour, mode);
                    const std::string what = "mode " + std::to_string(static_cast<int>(mode)) + " alpha " +
                                             std::to_string(colour.a) + " width " + std::to_string(n) +
                                             (on ? " wide" : " portable");
                    for (int y = 0; y < 3; ++y)
                        for (int x = 0; x < n + 2; ++x) {
                            const bool inside = y == 1 && x >= 1 && x <= n;
                            ExpectNear(screen.at(x, y), inside ? Expected(dst, colour, {}, mode) : dst,
                                       what + " at " + std::to_string(x) + "," + std::to_string(y));
                        }
                    // The buffer is never empty once drawn, so an empty one means this is the
                    // first width in the list. The second must match it exactly, which is stricter
                    // than the slack of one in ExpectNear.
                    if (first.empty())
                        first = screen.px;
                    else
                        ASSERT_EQ(screen.px, first)
                            << what << ": the wide fill differs from the portable one";
                }
            }
    Rasterizer::SetWideVectors(wide);
}

// A picture whose texel (x, y) holds x in red and y in green, opaque.
Image CoordinatePicture(int w, int h) {
    // Coordinates are stored as bytes, so neither side may exceed 256, or texels would repeat.
    Image picture(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            picture.px[static_cast<size_t>(y) * w + x] =
                Rasterizer::Pack({static_cast<uint8_t>(x), static_cast<uint8_t>(y), 0, 255});
    return picture;
}

TEST(RasterizerTest, ARotatedSpriteTakesTheTexelUnderEachPixelCentreAndBlendsItOnce) {
    // A sprite quad turned by 30 degrees, scaled up and off whole pixels, as two triangles that share
    // a diagonal (a sprite's mesh), drawn half transparent over black.
    const int texW = 23, texH = 17;
    const Image picture = CoordinatePicture(texW, texH);
    const double angle = 30 * 3.14159265358979 / 180, scale = 4.3;
    const double ox = 31.37, oy = 6.21;
    const double ax = std::cos(angle) * scale, ay = std::sin(angle) * scale;  // one texel across
    const double bx = -std::sin(angle) * scale, by = std::cos(angle) * scale; // one texel down
    // The corner takes u and v from 0 to 1, as the vertex does, and multiplies by the texture's
    // size only for the position, since ax to by are steps per texel.
    auto corner = [&](double u, double v, Rgba tint) {
        return Rasterizer::Corner{static_cast<float>(ox + ax * u * texW + bx * v * texH),
                                  static_cast<float>(oy + ay * u * texW + by * v * texH),
                                  static_cast<float>(u), static_cast<float>(v), tint};
    };
    const Rgba tint{255, 255, 255, 128};
    const Rasterizer::Corner c00 = corner(0, 0, tint), c10 = corner(1, 0, tint), c11 = corner(1, 1, tint),
                             c01 = corner(0, 1, tint);
    // Both triangles use the very same c00 and c11 values, so their common edge is identical to
    // the last bit; corners computed separately could leave a gap or an overlap.
    const Rasterizer::Corner first[3] = {c00, c10, c11}, second[3] = {c00, c11, c01};
    const int w = 150, h = 130;
    const Rasterizer::Source source = picture.source();
    // Each call starts from a fresh opaque black screen, and a null pointer leaves that triangle
    // out, so the coverage of one can be seen without the other.
    auto draw = [&](const Rasterizer::Corner* a, const Rasterizer::Corner* b, BlendMode mode) {
        Image screen(w, h, 0xff000000u);
        if (a) Rasterizer::Triangle(screen.target(), screen.whole(), &source, a, mode);
        if (b) Rasterizer::Triangle(screen.target(), screen.whole(), &source, b, mode);
        return screen;
    };
    const Image both = draw(first, second, BlendMode::Alpha);
    // Each triangle's coverage alone: none shared, and together what the sprite covers.
    const Image onlyFirst = draw(first, nullptr, BlendMode::None),
                onlySecond = draw(nullptr, second, BlendMode::None);
    int covered = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The tint brings an opaque texel's alpha down to 128, and None writes it unblended,
            // so any alpha other than the background's 255 marks a drawn pixel, even for the black
            // texel (0, 0).
            const bool inFirst = onlyFirst.at(x, y).a != 255, inSecond = onlySecond.at(x, y).a != 255;
            ASSERT_FALSE(inFirst && inSecond) << "both triangles draw " << x << "," << y;
            const Rgba got = both.at(x, y);
            // The pixel centre in texels, by the inverse of the sprite's mapping.
            const double px = x + 0.5 - ox, py = y + 0.5 - oy, det = ax * by - bx * ay;
            const double u = (px * by - py * bx) / det, v = (ax * py - ay * px) / det;
            // The corners are rounded to float while this inverse works in double, so a centre
            // within a thousandth of a texel of the border may fall either way and is held to
            // neither rule.
            const double margin = 1e-3;
            const bool clearlyIn = u > margin && u < texW - margin && v > margin && v < texH - margin;
            const bool clearlyOut = u < -margin || u > texW + margin || v < -margin || v > texH + margin;
            if (clearlyOut) {
                ASSERT_FALSE(inFirst || inSecond) << "drawn outside the sprite at " << x << "," << y;
            }
            if (clearlyIn) {
                ASSERT_TRUE(inFirst || inSecond) << "left out inside the sprite at " << x << "," << y;
            }
            if (!(inFirst || inSecond)) {
                ASSERT_EQ(Rasterizer::Pack(got), 0xff000000u) << x << "," << y;
                continue;
            }
            ++covered;
            // Close to a boundary between texels, rounding may pick either neighbour, so the
            // colour is not checked there. The pixel has already been counted as covered.
            const bool onTexelEdge =
                std::fabs(u - std::round(u)) < margin || std::fabs(v - std::round(v)) < margin;
            if (!clearlyIn || onTexelEdge) continue;
            const Rgba texel = picture.at(static_cast<int>(std::floor(u)), static_cast<int>(std::floor(v)));
            ExpectNear(got, Expected({0, 0, 0, 255}, texel, tint, BlendMode::Alpha),
                       "blended once at " + std::to_string(x) + "," + std::to_string(y));
        }
    // The area is 23 * 17 * 18.49, about 7230 pixels, with a tolerance of 344, one pixel for each
    // pixel of outline. That also absorbs the corner c01, which lies at x = -5.2 and loses about
    // 31 pixels to the target's left edge.
    EXPECT_NEAR(covered, texW * texH * scale * scale, 2 * (texW + texH) * scale) << "about the sprite's area";

    // When wide rows are off, the picture above was already drawn by the portable ones. When they
    // are on, setting them to true again afterwards restores the state found here.
    if (!Rasterizer::WideVectors()) return;
    Rasterizer::SetWideVectors(false);
    const Image portable = draw(first, second, BlendMode::Alpha);
    Rasterizer::SetWideVectors(true);
    EXPECT_EQ(portable.px, both.px) << "the portable rows draw the sprite alike";
}

TEST(RasterizerTest, MeshesCoverEveryPixelCentreInsideThemExactlyOnce) {
    using Tri = std::array<std::array<float, 2>, 3>;
    // Each rim point is computed once and the index wraps round, so the last wedge ends on exactly
    // the point where the first began, and neighbouring wedges share identical edges.
    auto fan = [](float cx, float cy, float r, int sides, float turn) {
        std::vector<std::array<float, 2>> rim;
        for (int k = 0; k < sides; ++k) {
            const float a = turn + 6.2831853f * static_cast<float>(k) / static_cast<float>(sides);
            rim.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
        }
        std::vector<Tri> tris;
        for (int k = 0; k < sides; ++k)
            tris.push_back(
                {{{cx, cy}, rim[static_cast<size_t>(k)], rim[static_cast<size_t>((k + 1) % sides)]}});
        return tris;
    };
    // Triangles within a case must not overlap, and neighbours must repeat their shared corners
    // exactly, because the check below allows each pixel to be drawn once at most.
    struct Case {
        const char* name;
        std::vector<Tri> tris;
    } cases[] = {
        {"an octagon fanned from a centre off the pixel grid", fan(30.3f, 27.7f, 22.9f, 8, 0.1f)},
        {"a fan of thin wedges", fan(40.5f, 30.5f, 28.f, 37, 0.f)},
        {"long nearly level slivers sharing their edges",
         {{{{0.3f, 20.2f}, {79.7f, 21.9f}, {0.1f, 23.4f}}},
          {{{79.7f, 21.9f}, {79.9f, 25.1f}, {0.1f, 23.4f}}},
          {{{0.3f, 20.2f}, {79.6f, 20.f}, {79.7f, 21.9f}}}}},
        {"a steep sliver beside a steep wedge",
         {{{{10.2f, 0.3f}, {11.9f, 59.6f}, {10.4f, 59.9f}}},
          {{{10.2f, 0.3f}, {14.7f, 0.1f}, {11.9f, 59.6f}}}}},
        {"triangles reaching past the target's edges",
         {{{{-20.5f, -10.2f}, {95.1f, 30.3f}, {-5.f, 70.6f}}},
          {{{95.1f, 30.3f}, {90.f, 75.f}, {-5.f, 70.6f}}}}},
        {"corners on pixel centres and whole pixels",
         {{{{4.5f, 4.5f}, {40.5f, 4.5f}, {40.5f, 40.f}}}, {{{4.5f, 4.5f}, {40.5f, 40.f}, {4.f, 40.f}}}}},
    };
    const int w = 84, h = 64;
    for (const Case& c : cases) {
        Image screen(w, h, 0xff000000u);
        for (const Tri& t : c.tris) {
            Rasterizer::Corner corners[3];
            for (int k = 0; k < 3; ++k)
                corners[k] = {t[k][0], t[k][1], 0, 0, {255, 255, 255, 128}};
            Rasterizer::Triangle(screen.target(), screen.whole(), nullptr, corners, BlendMode::Alpha);
        }
        // Where a centre lies clearly inside one triangle or clearly outside all (a thousandth of a pixel).
        auto side = [&](const Tri& t, double px, double py) {
            double d[3];
            for (int k = 0; k < 3; ++k) {
                const auto& a = t[k];
                const auto& b = t[(k + 1) % 3];
                const double ex = b[0] - a[0], ey = b[1] - a[1];
                d[k] = (ex * (py - a[1]) - ey * (px - a[0])) / std::hypot(ex, ey);
            }
            // The sign of the doubled area tells which way the corners turn. For the other turn
            // the distances are negated, so inside is positive for both.
            const bool cw =
                (t[1][0] - t[0][0]) * (t[2][1] - t[0][1]) - (t[1][1] - t[0][1]) * (t[2][0] - t[0][0]) > 0;
            double least = 1e9;
            for (double v : d)
                least = std::min(least, cw ? v : -v);
            return least;
        };
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // The largest value over the triangles decides, as a centre is in the mesh if any
                // one triangle holds it. On a shared edge it is near 0, so neither rule below
                // applies and only the check against drawing twice remains.
                double best = -1e9;
                for (const Tri& t : c.tris)
                    best = std::max(best, side(t, x + 0.5, y + 0.5));
                const int r = screen.at(x, y).r;
                // One pass of white at alpha 128 over black leaves 128, and a second would leave
                // 192, so anything but 0 or about 128 means an overlap.
                ASSERT_TRUE(r == 0 || std::abs(r - 128) <= 1)
                    << c.name << ": drawn twice at " << x << "," << y;
                if (best > 1e-3) {
                    ASSERT_NE(r, 0) << c.name << ": left out at " << x << "," << y;
                }
                if (best < -1e-3) {
                    ASSERT_EQ(r, 0) << c.name << ": drawn outside at " << x << "," << y;
                }
            }
    }
}

} // namespace
