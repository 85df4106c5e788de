// Pictures decoded from PNG bytes hold the pixels the general image loader gives for every kind of
// PNG (truecolour with and without alpha, palette with transparency, grey, 16-bit, packed bits, and
// interlaced files, which it hands over); a big mostly clear picture is held as spans and a damaged
// file is refused. Flattened layers are the picture drawing them one over the other gives.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "TestPng.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/SpanImage.h"
#include "engine/render/Texture.h"

using namespace engine;
using vt_test::WritePng;

namespace {

// What the general loader makes of the bytes, in the device's format.
std::vector<uint32_t> GeneralLoader(const std::vector<uint8_t>& bytes, int& w, int& h) {
    // The 1 makes SDL_image close the stream, also when loading fails. The stream reads `bytes` in
    // place. A failed load gives an empty vector, which the caller asserts against.
    SDL_Surface* s = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!s) return {};
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    w = c->w;
    h = c->h;
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    // Surface rows may be padded, so pitch can be more than w * 4. Copying row by row leaves the
    // result packed, with texel (x, y) at y * w + x.
    for (int y = 0; y < h; ++y)
        std::memcpy(px.data() + static_cast<size_t>(y) * w, static_cast<uint8_t*>(c->pixels) + y * c->pitch,
                    static_cast<size_t>(w) * 4);
    SDL_FreeSurface(c);
    return px;
}

// Reads one texel however the texture holds its picture: from the spans if it has them, otherwise
// from the surface, stepping rows by the pitch in bytes. x and y must lie inside the picture.
uint32_t TexelOf(const Texture& t, int x, int y) {
    if (const SpanImage* spans = t.spanImage()) return spans->At(x, y);
    auto* s = static_cast<SDL_Surface*>(t.PixelSurface());
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch)[x];
}

// Decodes the bytes both ways and compares size, each texel and the opaque flag. A failed ASSERT
// leaves only this helper, so the calling test goes on to its next picture; `what` tells which one
// failed.
void ExpectSamePixels(const std::vector<uint8_t>& bytes, const std::string& what) {
    int w = 0, h = 0;
    std::vector<uint32_t> want = GeneralLoader(bytes, w, h);
    ASSERT_FALSE(want.empty()) << what;
    auto t = Texture::LoadFromMemory(bytes.data(), bytes.size(), what);
    ASSERT_TRUE(t) << what;
    ASSERT_EQ(t->width(), w) << what;
    ASSERT_EQ(t->height(), h) << what;
    // Worked out from the reference texels and not from the colour type, so an rgba file whose
    // alphas are all 255 has to be reported as opaque.
    bool opaque = true;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t p = want[static_cast<size_t>(y) * w + x];
            opaque = opaque && (p >> 24) == 0xff;
            // A clear texel draws nothing whatever its colour; spans keep it as transparent black.
            uint32_t got = TexelOf(*t, x, y);
            if ((p >> 24) == 0 && t->isSparse()) p = 0;
            ASSERT_EQ(got, p) << what << " at " << x << "," << y;
        }
    EXPECT_EQ(t->isOpaque(), opaque) << what;
}

TEST(TextureTest, PngPicturesHoldThePixelsOfTheGeneralLoaderForEveryKind) {
    // The fixed seed gives the same bytes on every run. The cases draw from one generator in turn,
    // so adding or reordering cases changes the bytes of those after it.
    std::mt19937 rng(5);
    auto bytes = [&](int n) {
        std::vector<uint8_t> v(static_cast<size_t>(n));
        for (auto& b : v)
            b = static_cast<uint8_t>(rng());
        return v;
    };
    // Neither side is a multiple of 8, so packed rows end inside a byte and Adam7's 8 by 8 tiles
    // are cut at the edges. At 2 bits a row is 74 bits, hence (74 + 7) / 8 = 10 bytes with 6 bits
    // unused.
    const int w = 37, h = 19;
    std::vector<png_color> palette;
    // Sixteen entries are just what a 4-bit index can reach, so random bytes are valid as packed
    // palette rows. The last entry is 240, 120, 75, so no channel overflows a byte.
    for (int i = 0; i < 16; ++i)
        palette.push_back({static_cast<png_byte>(i * 16), static_cast<png_byte>(255 - i * 9),
                           static_cast<png_byte>(i * 5)});
    struct Case {
        const char* name;
        int colour, depth, bytesPerRow;
        bool interlaced;
        std::vector<uint8_t> trns;
    } cases[] = {
        {"rgb", PNG_COLOR_TYPE_RGB, 8, w * 3, false, {}},
        {"rgba", PNG_COLOR_TYPE_RGBA, 8, w * 4, false, {}},
        {"rgba 16-bit", PNG_COLOR_TYPE_RGBA, 16, w * 8, false, {}},
        {"grey", PNG_COLOR_TYPE_GRAY, 8, w, false, {}},
        {"grey 2-bit", PNG_COLOR_TYPE_GRAY, 2, (w * 2 + 7) / 8, false, {}},
        {"grey with alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, w * 2, false, {}},
        {"palette", PNG_COLOR_TYPE_PALETTE, 4, (w * 4 + 7) / 8, false, {}},
        {"palette with transparency", PNG_COLOR_TYPE_PALETTE, 8, w, false, {0, 128, 255, 7}},
        {"interlaced rgba", PNG_COLOR_TYPE_RGBA, 8, w * 4, true, {}},
    };
    for (const Case& c : cases) {
        auto png = WritePng(
            w, h, c.colour, c.depth, c.interlaced,
            [&](int, std::vector<uint8_t>& row) {
                row = bytes(c.bytesPerRow);
                // An 8-bit index can point past the 16 colours, so it is folded back: 200 becomes
                // 8. In the case with transparency, indices 0 to 3 take alphas 0, 128, 255 and 7,
                // which covers clear, partial and full.
                if (c.colour == PNG_COLOR_TYPE_PALETTE && c.depth == 8)
                    for (auto& b : row)
                        b %= 16;
            },
            c.colour == PNG_COLOR_TYPE_PALETTE ? palette : std::vector<png_color>{}, c.trns);
        ExpectSamePixels(png, c.name);
    }
    // Opaque rows written as rgba are still known to be opaque.
    ExpectSamePixels(WritePng(w, h, PNG_COLOR_TYPE_RGBA, 8, false,
                              [&](int, std::vector<uint8_t>& row) {
                                  row = bytes(w * 4);
                                  for (int x = 0; x < w; ++x)
                                      row[static_cast<size_t>(x) * 4 + 3] = 255;
                              }),
                     "opaque rgba");
}

TEST(TextureTest, ABigMostlyClearPictureIsHeldAsItsCoveredSpans) {
    const int w = 1200, h = 1000; // past the size where spans pay
    auto layer = [&](int coveredEvery) {
        return WritePng(w, h, PNG_COLOR_TYPE_RGBA, 8, false, [&](int y, std::vector<uint8_t>& row) {
            // The row starts clear and is filled in tiles of 50 by 40. With coveredEvery 5, the
            // tile in column 2, row 3 is drawn (2 + 3 = 5) and the one below it is not. With 1,
            // every tile is drawn.
            row.assign(static_cast<size_t>(w) * 4, 0);
            for (int x = 0; x < w; ++x)
                if ((x / 50 + y / 40) % coveredEvery == 0) {
                    // Every seventh texel gets alpha 90, so a covered stretch mixes partial and
                    // full alpha and the spans must keep both.
                    uint8_t* p = row.data() + static_cast<size_t>(x) * 4;
                    p[0] = static_cast<uint8_t>(x), p[1] = static_cast<uint8_t>(y), p[2] = 99,
                    p[3] = (x % 7) ? 255 : 90;
                }
        });
    };
    auto sparse = layer(5), dense = layer(1);
    ExpectSamePixels(sparse, "a fifth covered");
    auto t = Texture::LoadFromMemory(sparse.data(), sparse.size(), "sparse");
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->isSparse());
    // Held whole, the picture takes 4,800,000 bytes, so the limit is 1,600,000. A fifth of the
    // texels is 960,000 bytes, which leaves room for the spans' own records.
    EXPECT_LT(t->PixelBytes(), static_cast<size_t>(w) * h * 4 / 3);
    // Covered more than half: written out whole once that is known.
    ExpectSamePixels(dense, "all covered");
    auto d = Texture::LoadFromMemory(dense.data(), dense.size(), "dense");
    ASSERT_TRUE(d);
    EXPECT_FALSE(d->isSparse());
    EXPECT_EQ(d->PixelBytes(), static_cast<size_t>(w) * h * 4);
}

TEST(TextureTest, ADamagedPngIsRefusedWithoutACrash) {
    auto png = WritePng(64, 64, PNG_COLOR_TYPE_RGB, 8, false, [](int y, std::vector<uint8_t>& row) {
        row.assign(64 * 3, static_cast<uint8_t>(y));
    });
    // The cuts fall at different depths: after the 8-byte signature, 7 bytes past the end of the
    // 25-byte header chunk, halfway, and 13 bytes short. The last one loses the 12-byte end chunk
    // and one byte of the checksum before it.
    for (size_t keep : {size_t{8}, size_t{40}, png.size() / 2, png.size() - 13}) {
        std::vector<uint8_t> cut(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(keep));
        EXPECT_FALSE(Texture::LoadFromMemory(cut.data(), cut.size(), "cut")) << keep;
    }
    std::vector<uint8_t> flipped = png;
    flipped[png.size() / 2] ^= 0x5a; // inside the compressed data: its checksum fails
    EXPECT_FALSE(Texture::LoadFromMemory(flipped.data(), flipped.size(), "flipped"));
}

TEST(TextureTest, FlattenedLayersAreWhatDrawingThemInOrderGives) {
    const int w = 1100, h = 1000;
    std::mt19937 rng(9);
    // Makes a picture of random reds: RGB fills every texel and ignores coveredEvery, while RGBA
    // leaves the skipped tiles fully clear.
    auto make = [&](int colour, int coveredEvery) {
        return WritePng(w, h, colour, 8, false, [&](int y, std::vector<uint8_t>& row) {
            const int n = colour == PNG_COLOR_TYPE_RGB ? 3 : 4;
            row.assign(static_cast<size_t>(w) * n, 0);
            for (int x = 0; x < w; ++x) {
                uint8_t* p = row.data() + static_cast<size_t>(x) * n;
                if (n == 4 && (x / 30 + y / 20) % coveredEvery != 0) continue;
                p[0] = static_cast<uint8_t>(rng()), p[1] = static_cast<uint8_t>(x),
                p[2] = static_cast<uint8_t>(y);
                // Setting the lowest bit keeps the alpha from being 0, so a covered texel always
                // adds something to the blend.
                if (n == 4) p[3] = static_cast<uint8_t>(rng() | 1);
            }
        });
    };
    auto bgPng = make(PNG_COLOR_TYPE_RGB, 1), midPng = make(PNG_COLOR_TYPE_RGBA, 4),
         topPng = make(PNG_COLOR_TYPE_RGBA, 1);
    auto bg = Texture::LoadFromMemory(bgPng.data(), bgPng.size(), "bg");
    auto mid = Texture::LoadFromMemory(midPng.data(), midPng.size(), "mid");
    auto top = Texture::LoadFromMemory(topPng.data(), topPng.size(), "top");
    ASSERT_TRUE(bg && mid && top);
    // The middle layer is a quarter covered. This makes sure that flattening really meets a layer
    // held as spans.
    ASSERT_TRUE(mid->isSparse());
    // A base still held elsewhere keeps its picture; the last holder's pixels are taken over.
    auto copied = Texture::Flatten(bg, {mid.get(), top.get()}, "copied");
    auto bgAgain = Texture::LoadFromMemory(bgPng.data(), bgPng.size(), "bg again");
    // Noted before the move, because bgAgain gives up its texture to Flatten and must not be used
    // afterwards.
    const void* bgAgainPixels = static_cast<SDL_Surface*>(bgAgain->PixelSurface())->pixels;
    auto flat = Texture::Flatten(std::move(bgAgain), {mid.get(), top.get()}, "flat");
    ASSERT_TRUE(copied && flat);
    EXPECT_EQ(static_cast<SDL_Surface*>(flat->PixelSurface())->pixels, bgAgainPixels)
        << "taken over, not copied";
    EXPECT_TRUE(flat->isOpaque());
    EXPECT_FALSE(flat->isSparse());
    // A second decode of the same file stands for the untouched base. Comparing bg with itself
    // would not show whether the first Flatten wrote into it.
    auto fresh = Texture::LoadFromMemory(bgPng.data(), bgPng.size(), "fresh");
    for (int y = 0; y < h; y += 7)
        for (int x = 0; x < w; x += 5) {
            ASSERT_EQ(TexelOf(*copied, x, y), TexelOf(*flat, x, y)) << x << "," << y;
            ASSERT_EQ(TexelOf(*bg, x, y), TexelOf(*fresh, x, y))
                << "the held base changed at " << x << "," << y;
        }

    // Drawn scaled onto a screen one by one, and the flattened picture drawn the same way.
    auto source = [](const Texture& t) {
        // Fills in either the spans or the pixels, never both. The stride counts texels, so the
        // pitch in bytes is divided by 4.
        Rasterizer::Source s;
        s.width = t.width();
        s.height = t.height();
        if (t.spanImage()) {
            s.spans = t.spanImage();
        } else {
            auto* surf = static_cast<SDL_Surface*>(t.PixelSurface());
            s.pixels = static_cast<const uint32_t*>(surf->pixels);
            s.stride = surf->pitch / 4;
        }
        return s;
    };
    std::vector<uint32_t> layered(640u * 480u, 0xff000000u), flattened(640u * 480u, 0xff000000u);
    const Rasterizer::Target a{layered.data(), 640, 480, 640}, b{flattened.data(), 640, 480, 640};
    // The destination starts left of and above the screen and runs past its far edges, so the
    // pictures are scaled and clipped at once.
    const Rasterizer::Box clip{0, 0, 640, 480}, src{0, 0, w, h}, dst{-200, -90, 1321, 1203};
    // The base replaces what is on the screen, then the layers blend in the order Flatten was
    // given them. The flattened picture is opaque, so one replacing blit must give the same
    // screen, compared bit for bit.
    Rasterizer::Blit(a, clip, source(*bg), src, dst, {}, BlendMode::None);
    Rasterizer::Blit(a, clip, source(*mid), src, dst, {}, BlendMode::Alpha);
    Rasterizer::Blit(a, clip, source(*top), src, dst, {}, BlendMode::Alpha);
    Rasterizer::Blit(b, clip, source(*flat), src, dst, {}, BlendMode::None);
    EXPECT_EQ(flattened, layered);

    EXPECT_FALSE(Texture::Flatten(nullptr, {}, "none"));
    // 4 by 4 texels of 4 bytes are the 64 bytes passed. The layer differs from the base only in
    // being valid at another size, which is enough for a refusal.
    auto small = Texture::FromPixels(4, 4, std::vector<uint8_t>(64, 255).data(), "small");
    EXPECT_FALSE(Texture::Flatten(bg, {small.get()}, "mixed sizes"));
    EXPECT_TRUE(bg->PixelSurface()) << "a refused flatten leaves the base as it was";
}

} // namespace
