/*
 * Checks the meshes that Image builds, mostly by geometry: a test sets an image up, calls Mesh(),
 * then measures the covered area or probes single points. The helpers read the index buffer as a
 * plain triangle list, so area and coverage checks hold however a shape is cut into triangles.
 * After a property changes, the tests call Mesh() again, because that call brings the geometry up
 * to date. Points are in the image's local space, with 0,0 at the centre of the rects from
 * MakeImage.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Material.h"
#include "tests/engine/ui/UITestSupport.h"

using namespace engine;
using namespace uitest;

namespace {

// Area covered by a mesh and whether a point lies on it.
float Area(const VertexHelper& vh) {
    const auto& v = vh.vertices();
    const auto& i = vh.indices();
    float a = 0;
    // The bound k + 2 < size keeps an empty mesh out of the loop, where an unsigned size() - 2
    // would wrap around. The absolute value makes winding irrelevant, but overlapping triangles
    // count twice and so show up as too much area.
    for (size_t k = 0; k + 2 < i.size(); k += 3) {
        Vec3 p = v[i[k]].position, q = v[i[k + 1]].position, r = v[i[k + 2]].position;
        a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) / 2;
    }
    return a;
}

bool Covers(const VertexHelper& vh, Vec2 pt) {
    const auto& v = vh.vertices();
    const auto& i = vh.indices();
    for (size_t k = 0; k + 2 < i.size(); k += 3) {
        Vec2 a = v[i[k]].position.xy(), b = v[i[k + 1]].position.xy(), c = v[i[k + 2]].position.xy();
        auto side = [](Vec2 p, Vec2 q, Vec2 r) {
            return (q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y);
        };
        float d1 = side(a, b, pt), d2 = side(b, c, pt), d3 = side(c, a, pt);
        // A point is outside a triangle when the edge tests disagree in sign. Zero counts as
        // neither sign, so points on an edge are covered, and both windings work.
        bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
        if (!(neg && pos)) return true;
    }
    return false;
}

std::shared_ptr<Sprite> MakeSprite(int w, int h, Vec4 border = {}) {
    // Opaque white, four bytes per pixel. The cast comes first so the product is computed as
    // size_t, not int.
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 255);
    auto tex = Texture::FromPixels(w, h, px.data(), "test");
    return Sprite::Create(tex, Rect{0, 0, static_cast<float>(w), static_cast<float>(h)}, {0.5f, 0.5f}, 100.f,
                          border);
}

class ImageMeshTest : public UIFixture {
protected:
    Image* MakeImage(Vec2 size) {
        RectTransform* rt = MakeRect("img", nullptr, size);
        return rt->gameObject()->AddComponent<Image>();
    }
};

TEST_F(ImageMeshTest, FilledImagesCoverTheirFillAmount) {
    // The two points lie on either side of the fill's edge. Clockwise from the bottom, a quarter
    // turn covers the lower left, so -20,-20 is in and 20,-20 is out; going counter-clockwise
    // swaps them. Clockwise from the top, three quarters leave out the upper left.
    struct Case {
        const char* what;
        Image::FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        Vec2 inside, outside; // points in the 100x100 rect centred on 0
    } cases[] = {
        {"horizontal from left", Image::FillMethod::Horizontal, 0, true, 0.3f, {-30, 0}, {0, 0}},
        {"horizontal from right", Image::FillMethod::Horizontal, 1, true, 0.3f, {30, 0}, {0, 0}},
        {"vertical from top", Image::FillMethod::Vertical, 1, true, 0.5f, {0, 25}, {0, -25}},
        {"radial 360 from bottom, clockwise",
         Image::FillMethod::Radial360,
         0,
         true,
         0.25f,
         {-20, -20},
         {20, -20}},
        {"radial 360 from bottom, counter",
         Image::FillMethod::Radial360,
         0,
         false,
         0.25f,
         {20, -20},
         {-20, -20}},
        {"radial 360 from top, clockwise", Image::FillMethod::Radial360, 2, true, 0.75f, {20, 10}, {-20, 30}},
        {"radial 180 from bottom", Image::FillMethod::Radial180, 0, true, 0.5f, {-20, 20}, {20, 20}},
        {"radial 90 from bottom-left", Image::FillMethod::Radial90, 0, true, 0.5f, {-40, 40}, {40, -40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Image* img = MakeImage({100, 100});
        img->SetType(Image::Type::Filled);
        img->SetFillMethod(c.method);
        img->SetFillOrigin(c.origin);
        img->SetFillClockwise(c.clockwise);
        img->SetFillAmount(c.amount);
        const VertexHelper& m = img->Mesh();
        // This holds for the radial cases because their amounts stop on symmetry lines: a quarter
        // of 360 is one 50x50 quadrant, 2500 of 10000. An amount of 0.1 would cut the square at a
        // slant and cover about 908, not 1000.
        EXPECT_NEAR(Area(m), 10000 * c.amount, 1.f);
        EXPECT_TRUE(Covers(m, c.inside));
        EXPECT_FALSE(Covers(m, c.outside));
        Object::DestroyImmediate(img->gameObject());
    }
    Image* empty = MakeImage({100, 100});
    empty->SetType(Image::Type::Filled);
    empty->SetFillAmount(0);
    // No vertices at all is stricter than zero area, which flat triangles would also pass.
    EXPECT_EQ(empty->Mesh().currentVertCount(), 0);
}

TEST_F(ImageMeshTest, SlicedKeepsBordersAndShrinksThemInSmallRects) {
    Image* img = MakeImage({200, 100});
    img->SetSprite(MakeSprite(64, 64, {16, 16, 16, 16}));
    img->SetType(Image::Type::Sliced);
    const VertexHelper& m = img->Mesh();
    // Three columns by three rows of quads, six indices each.
    EXPECT_EQ(m.currentIndexCount(), 9 * 6);
    // Columns sit a border in from each edge and sample the border's texels there.
    std::set<float> xs;
    for (const auto& v : m.vertices()) {
        // Rounding merges columns that differ by float noise, so the exact set comparison works.
        // The inner columns are at -100 + 16 and 100 - 16, and u there is 16 / 64 = 0.25.
        xs.insert(std::round(v.position.x * 1000) / 1000);
        if (std::fabs(v.position.x + 84) < 1e-3f) {
            EXPECT_NEAR(v.uv.x, 0.25f, 1e-4f);
        }
    }
    EXPECT_EQ(xs, (std::set<float>{-100, -84, 84, 100}));

    img->SetFillCenter(false);
    EXPECT_EQ(img->Mesh().currentIndexCount(), 8 * 6);

    img->rectTransform()->SetSizeDelta({20, 100}); // narrower than both borders: they halve
    img->SetFillCenter(true);
    // Two borders of 16 need 32 but have 20, so they come out at 10 each and meet in the middle.
    const VertexHelper& small = img->Mesh();
    for (const auto& v : small.vertices())
        EXPECT_LE(std::fabs(v.position.x), 10.001f);
    EXPECT_NEAR(Area(small), 2000, 1.f);
}

TEST_F(ImageMeshTest, PreserveAspectAndNativeSizeFollowTheSprite) {
    Image* img = MakeImage({200, 100});
    img->SetSprite(MakeSprite(50, 100));
    img->SetPreserveAspect(true);
    const VertexHelper& m = img->Mesh();
    // The scale is the smaller of 200 / 50 and 100 / 100, so the sprite covers x from -25 to 25
    // and -80 stays empty.
    EXPECT_NEAR(Area(m), 50 * 100, 1.f);
    EXPECT_FALSE(Covers(m, {-80, 0}));
    EXPECT_TRUE(Covers(m, {0, 0}));
    EXPECT_NEAR(img->preferredWidth(), 50, 1e-3f);

    img->SetNativeSize();
    EXPECT_VEC2_NEAR(img->rectTransform()->rect().size(), (Vec2{50, 100}));
    // The override decides both preferred size and texture while the first sprite is still
    // assigned.
    img->SetOverrideSprite(MakeSprite(30, 10));
    EXPECT_NEAR(img->preferredWidth(), 30, 1e-3f);
    EXPECT_EQ(img->mainTexture(), img->overrideSprite()->texture().get());
}

TEST_F(ImageMeshTest, HoleMaskLeavesOutTheCircleInCanvasSpace) {
    RectTransform* root = MakeRect("canvas");
    root->gameObject()->AddComponent<Canvas>(); // an overlay: the root takes the screen's size
    RectTransform* overlay = MakeRect("overlay", root);
    overlay->SetAnchors({0, 0}, {1, 1});
    overlay->SetSizeDelta({0, 0});
    auto* img = overlay->gameObject()->AddComponent<Image>();
    auto mat = Material::Create(Material::HoleMaskShader);
    img->SetMaterial(mat);
    // The centre is in the canvas root's local space, and the slider is the hole's radius.
    mat->SetVector("_Center", {50, 100, 0, 0});
    mat->SetFloat("_Slider", 40);
    const VertexHelper& m = img->Mesh();
    // Goes through world space to reach the overlay's own space, in which the mesh is built.
    Vec2 centre = overlay->InverseTransformPoint(root->TransformPoint({50, 100, 0})).xy();
    EXPECT_FALSE(Covers(m, centre));
    EXPECT_FALSE(Covers(m, centre + Vec2{35, 0}));
    EXPECT_TRUE(Covers(m, centre + Vec2{45, 0}));
    Rect r = overlay->rect();
    EXPECT_TRUE(Covers(m, {r.xMin() + 1, r.yMin() + 1})); // corners stay dark
    EXPECT_TRUE(Covers(m, {r.xMax() - 1, r.yMax() - 1}));
    // The tolerance leaves room for a rim made of straight edges, which can't match the circle's
    // area exactly.
    EXPECT_NEAR(Area(m), r.width * r.height - 3.14159f * 40 * 40, 60.f);

    uint64_t builds = img->MeshBuildCount();
    img->Mesh();
    EXPECT_EQ(img->MeshBuildCount(), builds); // unchanged material: no rebuild
    // The image itself isn't touched, so Mesh() has to notice the material's change; radius 0
    // closes the hole.
    mat->SetFloat("_Slider", 0);
    EXPECT_NEAR(Area(img->Mesh()), r.width * r.height, 1.f);
}

} // namespace
