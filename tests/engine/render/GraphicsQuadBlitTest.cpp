// The software renderer draws axis-aligned quads as blits: they must land on the same pixels with the
// same texels and tint as the triangle rasteriser would, keep their order among the other triangles
// of a mesh, and leave every quad the blit cannot express (mirrored uv, half-covering triangle
// pairs) to the rasteriser.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Graphics.h"
#include "tests/engine/render/RenderFixture.h"

using namespace engine;
using namespace vt_test;

namespace {

class GraphicsQuadBlitTest : public RenderFixture {
protected:
    void SetUp() override { Open(64, 40); }
    // 4x2 texels, every one a different colour.
    static std::shared_ptr<Texture> Checker() {
        std::vector<uint8_t> px;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
                px.insert(px.end(), {static_cast<uint8_t>(60 * x + 20), static_cast<uint8_t>(200 * y + 30),
                                     static_cast<uint8_t>(250 - 50 * x), 255});
        return Texture::FromPixels(4, 2, px.data(), "checker");
    }
    static Px Texel(int x, int y) { return {60 * x + 20, 200 * y + 30, 250 - 50 * x, 255}; }
    static Vertex V(float x, float y, Color c, float u, float v) { return {{x, y}, c, {u, v}}; }
};

TEST_F(GraphicsQuadBlitTest, QuadsOnFractionalPixelsCoverThePixelCentresWithTheirTexelsAndTint) {
    auto tex = Checker();
    struct Case {
        const char* name;
        float x, y; // top-left; the quad is 8x4, two pixels per texel
        Color tint;
    } cases[] = {
        {"whole pixels, untinted", 10, 6, Color::White()},
        {"fractional, untinted", 9.6f, 5.6f, Color::White()},
        {"fractional, tinted", 10.4f, 6.4f, Color{1, 0.5f, 0, 1}},
    };
    for (const Case& c : cases) {
        Graphics::BeginFrame(Color::Black());
        Vec2 corners[4] = {{c.x, c.y}, {c.x + 8, c.y}, {c.x + 8, c.y + 4}, {c.x, c.y + 4}};
        Graphics::DrawQuad(tex.get(), corners, {0, 0, 1, 1}, c.tint);
        for (int y = 4; y < 12; ++y)
            for (int x = 8; x < 20; ++x) {
                Px want{0, 0, 0, 255};
                if (x >= 10 && x < 18 && y >= 6 && y < 10) {
                    Px t = Texel((x - 10) / 2, (y - 6) / 2);
                    want = {static_cast<int>(t.r * c.tint.r + 0.5f), static_cast<int>(t.g * c.tint.g + 0.5f),
                            static_cast<int>(t.b * c.tint.b + 0.5f), 255};
                }
                Px got = At(x, y);
                EXPECT_NEAR(got.r, want.r, 1) << c.name << " at " << x << "," << y;
                EXPECT_NEAR(got.g, want.g, 1) << c.name << " at " << x << "," << y;
                EXPECT_NEAR(got.b, want.b, 1) << c.name << " at " << x << "," << y;
            }
    }
}

TEST_F(GraphicsQuadBlitTest, TilesEdgeToEdgeOnHalfPixelsNeitherOverlapNorLeaveASeam) {
    auto white = Solid(4, 4, 255, 255, 255);
    Graphics::BeginFrame(Color::Black());
    const Color half{1, 1, 1, 0.5f};
    for (float x0 : {10.5f, 20.5f}) {
        Vec2 corners[4] = {{x0, 2}, {x0 + 10, 2}, {x0 + 10, 12}, {x0, 12}};
        Graphics::DrawQuad(white.get(), corners, {0, 0, 1, 1}, half);
    }
    EXPECT_EQ(At(10, 5).r, 0);
    for (int x = 11; x <= 30; ++x)
        EXPECT_NEAR(At(x, 5).r, 128, 2) << x;
    EXPECT_EQ(At(31, 5).r, 0);
}

TEST_F(GraphicsQuadBlitTest, BlitsKeepTheirPlaceAmongTheMeshTriangles) {
    const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
    // Quad A, then a triangle over part of A and B, then quad B over both.
    std::vector<Vertex> v = {
        V(0, 0, red, 0, 0),   V(20, 0, red, 1, 0),   V(20, 20, red, 1, 1),  V(0, 20, red, 0, 1),
        V(5, 5, green, 0, 0), V(25, 5, green, 1, 0), V(5, 25, green, 0, 1), V(15, 0, blue, 0, 0),
        V(35, 0, blue, 1, 0), V(35, 20, blue, 1, 1), V(15, 20, blue, 0, 1),
    };
    std::vector<int> idx = {0, 1, 2, 0, 2, 3, 4, 5, 6, 7, 8, 9, 7, 9, 10};
    Graphics::BeginFrame(Color::Black());
    Graphics::DrawGeometry(nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                           static_cast<int>(idx.size()));
    EXPECT_EQ(At(2, 2), (Px{255, 0, 0, 255}));   // A alone
    EXPECT_EQ(At(7, 7), (Px{0, 255, 0, 255}));   // the triangle over A
    EXPECT_EQ(At(16, 6), (Px{0, 0, 255, 255}));  // B over the triangle and A
    EXPECT_EQ(At(7, 20), (Px{0, 255, 0, 255}));  // the triangle alone
    EXPECT_EQ(At(30, 10), (Px{0, 0, 255, 255})); // B alone
}

TEST_F(GraphicsQuadBlitTest, QuadsABlitCannotDrawAreLeftToTheRasteriser) {
    // 2x1: red, blue.
    const uint8_t px[8] = {255, 0, 0, 255, 0, 0, 255, 255};
    auto tex = Texture::FromPixels(2, 1, px, "pair");
    const Color w = Color::White();
    const int quad[6] = {0, 1, 2, 0, 2, 3};
    auto draw = [&](std::vector<Vertex> v, const int* idx) {
        Graphics::BeginFrame(Color::Black());
        Graphics::DrawGeometry(tex.get(), v.data(), 4, idx, 6);
    };

    draw({V(0, 0, w, 1, 0), V(20, 0, w, 0, 0), V(20, 20, w, 0, 1), V(0, 20, w, 1, 1)}, quad);
    EXPECT_EQ(At(3, 10), (Px{0, 0, 255, 255})) << "mirrored: blue on the left";
    EXPECT_EQ(At(17, 10), (Px{255, 0, 0, 255}));

    // Two triangles sharing an edge instead of a diagonal cover only part of the rectangle.
    const int edgeShared[6] = {0, 1, 2, 0, 1, 3};
    draw({V(0, 0, w, 0, 0), V(20, 0, w, 1, 0), V(20, 20, w, 1, 1), V(0, 20, w, 0, 1)}, edgeShared);
    EXPECT_EQ(At(10, 18), (Px{0, 0, 0, 255})) << "the uncovered bottom middle stays clear";
    EXPECT_NE(At(3, 3), (Px{0, 0, 0, 255}));
}

} // namespace
