/*
 * Loads an image's settings and turns its sprite, or plain colour, into triangles that cover its
 * rectangle. Setters store a value and mark what went stale; geometry is built later in
 * OnPopulateMesh, which takes the area from DrawingRect and picks one mesh builder by shader, then
 * by type. Each builder starts from the texture corners of OuterUV and appends to the vertex
 * helper. Native, minimum and preferred sizes and the sliced borders are divided by pixelsPerUnit,
 * so they depend on the root canvas's reference. Angles run counter-clockwise in degrees from the
 * positive x axis.
 */
#include "engine/ui/Image.h"

#include "engine/assets/ComponentRegistry.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Fields every graphic shares: colour, ray target and material (a shader name: "UI/HoleMask").
void ReadGraphic(FieldReader& r, Graphic& g) {
    // Starting from the current colour means the setter is reached only when the field was really
    // read.
    Color c = g.color();
    if (r.Read("color", c)) g.SetColor(c);
    r.Read("raycastTarget", g.raycastTarget);
    std::string shader;
    if (r.Read("material", shader) && !shader.empty()) g.SetMaterial(Material::Create(shader));
}
} // namespace

// Each local is seeded with the present value and goes through its setter only when Read succeeds,
// so absent fields keep their defaults, while present ones get the setter's clamping and dirty
// marking.
VT_REGISTER_COMPONENT(Image, [](FieldReader& r, Image& i) {
    ReadGraphic(r, i);
    std::shared_ptr<Sprite> s;
    if (r.ReadSprite("sprite", s)) i.SetSprite(s);
    auto t = i.type();
    if (r.ReadEnum("type", t, {"Simple", "Sliced", "Tiled", "Filled"})) i.SetType(t);
    bool b;
    if (r.Read("preserveAspect", b = i.preserveAspect())) i.SetPreserveAspect(b);
    if (r.Read("fillCenter", b = i.fillCenter())) i.SetFillCenter(b);
    auto m = i.fillMethod();
    if (r.ReadEnum("fillMethod", m, {"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"}))
        i.SetFillMethod(m);
    float f = i.fillAmount();
    if (r.Read("fillAmount", f)) i.SetFillAmount(f);
    if (r.Read("fillClockwise", b = i.fillClockwise())) i.SetFillClockwise(b);
    int o = i.fillOrigin();
    if (r.Read("fillOrigin", o)) i.SetFillOrigin(o);
    f = i.pixelsPerUnitMultiplier();
    if (r.Read("pixelsPerUnitMultiplier", f)) i.SetPixelsPerUnitMultiplier(f);
})

namespace {
// Maps a point of `r` to the texture by its relative position. With u running from 0 to 1 across a
// width of 200, a point 50 from the left gets u = 0.25. A zero-sized axis uses the first corner's
// coordinate instead of dividing by zero.
Vec2 LerpUV(Vec2 bl, Vec2 tr, const Rect& r, Vec2 p) {
    float tx = r.width != 0 ? (p.x - r.x) / r.width : 0;
    float ty = r.height != 0 ? (p.y - r.y) / r.height : 0;
    return {bl.x + (tr.x - bl.x) * tx, bl.y + (tr.y - bl.y) * ty};
}

// Where a ray from `c` (inside or on the edge of `r`) at `degrees` leaves the rectangle.
Vec2 RayToEdge(const Rect& r, Vec2 c, float degrees) {
    float a = degrees * Mathf::Deg2Rad;
    Vec2 d{std::cos(a), std::sin(a)};
    float t = 1e30f;
    // Directions almost parallel to an axis skip that axis's edges. Straight up from the
    // bottom-left corner, cos(90°) comes out as a tiny nonzero number; testing it against the left
    // edge could give distance 0 and collapse the ray.
    const float eps = 1e-5f;
    if (d.x > eps) t = std::min(t, (r.xMax() - c.x) / d.x);
    if (d.x < -eps) t = std::min(t, (r.xMin() - c.x) / d.x);
    if (d.y > eps) t = std::min(t, (r.yMax() - c.y) / d.y);
    if (d.y < -eps) t = std::min(t, (r.yMin() - c.y) / d.y);
    // No edge was tested, so the ray stays at its start instead of running off to a huge distance.
    if (t > 1e29f) t = 0;
    return c + d * std::max(0.f, t);
}

// fmod keeps the sign of its input, so negative results are lifted by a full turn: -405 becomes
// -45, then 315.
float Wrap360(float a) {
    a = std::fmod(a, 360.f);
    return a < 0 ? a + 360.f : a;
}
} // namespace

void Image::SetSprite(std::shared_ptr<Sprite> s) {
    if (s == _sprite) return;
    _sprite = std::move(s);
    // The sprite affects the texture and the layout sizes as well as the vertices, so everything
    // is marked, unlike the plain settings that go through Set.
    SetAllDirty();
}

void Image::SetOverrideSprite(std::shared_ptr<Sprite> s) {
    if (s == _override) return;
    _override = std::move(s);
    SetAllDirty();
}

void Image::SetAnimatedAlpha(float a) {
    Color c = color();
    c.a = a;
    SetColor(c);
}

// Converts between sprite pixels and canvas units. A sprite with 200 pixels per unit on a canvas
// with reference 100 gives 2, so 300 sprite pixels span 150 units. Without a sprite or canvas, 100
// stands in for the absent value; a reference of 0 or less gives 1, which keeps that division
// valid.
float Image::pixelsPerUnit() const {
    float spritePpu = activeSprite() ? activeSprite()->pixelsPerUnit() : 100.f;
    float reference = 100.f;
    if (Canvas* c = canvas()) reference = c->rootCanvas()->referencePixelsPerUnit;
    return reference > 0 ? spritePpu / reference : 1.f;
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    const auto& s = activeSprite();
    if (!rt || !s) return;
    float ppu = pixelsPerUnit();
    // Both anchors must meet at one point first: with stretched anchors the size delta would be
    // added to the parent's span instead of being the size itself.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta({s->rect().width / ppu, s->rect().height / ppu});
    SetAllDirty();
}

const Texture* Image::mainTexture() const {
    const auto& s = activeSprite();
    if (s && s->texture()) return s->texture().get();
    return Graphic::mainTexture();
}

// Only the sliced and tiled types have a minimum: the left and right borders, which should not be
// squeezed. Borders of 20 and 30 pixels at 2 pixels per unit ask for 25 units.
float Image::minWidth() const {
    const auto& s = activeSprite();
    if (!s || (_type != Type::Sliced && _type != Type::Tiled)) return 0;
    return (s->border().x + s->border().z) / pixelsPerUnit();
}
float Image::minHeight() const {
    const auto& s = activeSprite();
    if (!s || (_type != Type::Sliced && _type != Type::Tiled)) return 0;
    return (s->border().y + s->border().w) / pixelsPerUnit();
}
float Image::preferredWidth() const {
    const auto& s = activeSprite();
    return s ? s->rect().width / pixelsPerUnit() : 0;
}
float Image::preferredHeight() const {
    const auto& s = activeSprite();
    return s ? s->rect().height / pixelsPerUnit() : 0;
}

// The v coordinate runs downwards, so the bottom-left corner has the larger v; without a usable
// texture the full range 0 to 1 is returned in that same orientation.
void Image::OuterUV(Vec2& bl, Vec2& tr) const {
    const auto& s = activeSprite();
    if (!s || !s->texture() || s->texture()->width() <= 0) {
        bl = {0, 1};
        tr = {1, 0};
        return;
    }
    float w = static_cast<float>(s->texture()->width()), h = static_cast<float>(s->texture()->height());
    const Rect& r = s->rect();
    bl = {r.x / w, 1 - r.y / h};
    tr = {r.xMax() / w, 1 - r.yMax() / h};
}

// Shrinks one side to keep the sprite's ratio, and never enlarges the rectangle. A 200x100 sprite
// in a 100x100 rectangle has ratio 2 against 1, so the height becomes 50. The pivot shares out the
// 50 left over: at pivot.y 0.5 the image moves up by 25 and is centred, at 0 it rests on the
// bottom.
Rect Image::DrawingRect() const {
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    const auto& s = activeSprite();
    if (_preserveAspect && s && s->rect().width > 0 && s->rect().height > 0 && r.width > 0 && r.height > 0 &&
        (_type == Type::Simple || _type == Type::Filled)) {
        float spriteRatio = s->rect().width / s->rect().height;
        float rectRatio = r.width / r.height;
        Vec2 pivot = rt->pivot();
        if (spriteRatio > rectRatio) {
            float old = r.height;
            r.height = r.width / spriteRatio;
            r.y += (old - r.height) * pivot.y;
        } else {
            float old = r.width;
            r.width = r.height * spriteRatio;
            r.x += (old - r.width) * pivot.x;
        }
    }
    return r;
}

void Image::OnPopulateMesh(VertexHelper& vh) {
    Rect r = DrawingRect();
    // An empty rectangle adds no vertices; the builders below can rely on a positive width and
    // height.
    if (r.width <= 0 || r.height <= 0) return;
    // The shader is tested before the type, so a hole mask ignores slicing and filling.
    if (material()->shader() == Material::HoleMaskShader) {
        HoleMesh(vh, r);
        return;
    }
    const auto& s = activeSprite();
    switch (_type) {
    case Type::Simple:
        SimpleMesh(vh, r);
        break;
    case Type::Sliced:
    case Type::Tiled:
        if (s && (s->border().x > 0 || s->border().y > 0 || s->border().z > 0 || s->border().w > 0))
            SlicedMesh(vh, r);
        else
            SimpleMesh(vh, r);
        break;
    case Type::Filled:
        FilledMesh(vh, r);
        break;
    }
}

void Image::SimpleMesh(VertexHelper& vh, const Rect& r) const {
    Vec2 bl, tr;
    OuterUV(bl, tr);
    vh.AddRect({r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}, bl, tr, color());
}

// Cuts the rectangle into a 3x3 grid: corners keep their size, edges stretch along one axis and
// the centre along both. Needs an active sprite, which OnPopulateMesh checks before calling.
void Image::SlicedMesh(VertexHelper& vh, const Rect& r) const {
    const auto& s = activeSprite();
    Vec2 obl, otr;
    OuterUV(obl, otr);
    float ppu = pixelsPerUnit() * _ppuMultiplier;
    Vec4 b = s->border(); // left, bottom, right, top in sprite pixels
    float bl = b.x / ppu, bb = b.y / ppu, br = b.z / ppu, bt = b.w / ppu;
    // A rectangle smaller than its borders shrinks them in proportion.
    if (bl + br > r.width && bl + br > 0) {
        // With borders of 30 and 30 in a width of 40, k is 2/3 and each becomes 20. The middle
        // column is then left without width.
        float k = r.width / (bl + br);
        bl *= k;
        br *= k;
    }
    if (bb + bt > r.height && bb + bt > 0) {
        float k = r.height / (bb + bt);
        bb *= k;
        bt *= k;
    }
    float tw = static_cast<float>(s->texture()->width()), th = static_cast<float>(s->texture()->height());
    const Rect& sr = s->rect();
    float xs[4] = {r.xMin(), r.xMin() + bl, r.xMax() - br, r.xMax()};
    float ys[4] = {r.yMin(), r.yMin() + bb, r.yMax() - bt, r.yMax()};
    // Texture cuts use the unshrunk border in pixels, so a squeezed border still shows its whole
    // part of the sprite, only smaller.
    float us[4] = {obl.x, (sr.x + b.x) / tw, (sr.xMax() - b.z) / tw, otr.x};
    float vs[4] = {obl.y, 1 - (sr.y + b.y) / th, 1 - (sr.yMax() - b.w) / th, otr.y};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            if (i == 1 && j == 1 && !_fillCenter) continue;
            // Pieces without area are dropped, such as the columns of a zero border.
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            vh.AddRect({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]},
                       color());
        }
}

void Image::FilledMesh(VertexHelper& vh, const Rect& r) const {
    if (_fillAmount <= 0) return;
    Vec2 bl, tr;
    OuterUV(bl, tr);
    if (_fillMethod == FillMethod::Horizontal || _fillMethod == FillMethod::Vertical) {
        // Only the drawn area shrinks; the texture is still mapped against the whole of `r`, so
        // the picture is cropped and not squeezed. A width of 200 at amount 0.25 from the right
        // draws the last 50 units, with the last quarter of the sprite.
        Rect f = r;
        if (_fillMethod == FillMethod::Horizontal) {
            f.width = r.width * _fillAmount;
            if (_fillOrigin == 1) f.x = r.xMax() - f.width;
        } else {
            f.height = r.height * _fillAmount;
            if (_fillOrigin == 1) f.y = r.yMax() - f.height;
        }
        vh.AddRect({f.xMin(), f.yMin()}, {f.xMax(), f.yMax()}, LerpUV(bl, tr, r, {f.xMin(), f.yMin()}),
                   LerpUV(bl, tr, r, {f.xMax(), f.yMax()}), color());
        return;
    }
    // A full radial fill is the plain rectangle, so two triangles replace the fan.
    if (_fillAmount >= 1) {
        SimpleMesh(vh, r);
        return;
    }
    // Radial: a fan from the centre over the part of the rectangle the sweep covers.
    Vec2 centre;
    float start, sweep;
    int o = _fillOrigin;
    if (_fillMethod == FillMethod::Radial360) {
        static const float startByOrigin[4] = {270, 0, 90, 180};
        centre = r.center();
        // The double modulo brings any origin into 0 to 3, negative ones too: -1 becomes 3.
        start = startByOrigin[((o % 4) + 4) % 4];
        sweep = 360;
    } else if (_fillMethod == FillMethod::Radial180) {
        // Directions pointing from each edge's middle into the rectangle. The half turn starts 90
        // degrees to one side, so its middle lies on that direction: from the bottom, clockwise,
        // it runs from 180 through 90 to 0.
        static const float inward[4] = {90, 0, 270, 180};
        Vec2 edges[4] = {{r.center().x, r.yMin()},
                         {r.xMin(), r.center().y},
                         {r.center().x, r.yMax()},
                         {r.xMax(), r.center().y}};
        int k = ((o % 4) + 4) % 4;
        centre = edges[k];
        sweep = 180;
        start = _fillClockwise ? inward[k] + 90 : inward[k] - 90;
    } else {
        // Each corner's diagonal into the rectangle; starting 45 degrees to one side makes the
        // quarter turn run along one edge and end on the other.
        static const float inward[4] = {45, 315, 225, 135};
        Vec2 corners[4] = {
            {r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
        int k = ((o % 4) + 4) % 4;
        centre = corners[k];
        sweep = 90;
        start = _fillClockwise ? inward[k] + 45 : inward[k] - 45;
    }
    float dir = _fillClockwise ? -1.f : 1.f;
    float amount = sweep * _fillAmount;
    // A rim point and how many degrees into the sweep it lies, counted in the fill direction, so
    // one ascending sort serves both directions.
    struct P {
        float t;
        Vec2 p;
    };
    std::vector<P> pts;
    pts.push_back({0, RayToEdge(r, centre, start)});
    Vec2 corners[4] = {
        {r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    for (Vec2 c : corners) {
        Vec2 d = c - centre;
        // In a 90-degree fill the centre is itself a corner and has no direction from there.
        if (d.SqrMagnitude() < 1e-8f) continue;
        float ang = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
        float t = Wrap360((ang - start) * dir);
        // Corners strictly inside the sweep become rim points; those on its ends would repeat the
        // end points. In a square filled 0.25 clockwise from the bottom, start is 270 and the
        // bottom-left corner at -135 gives t = 45, inside the 90 swept.
        if (t > 1e-3f && t < amount - 1e-3f) pts.push_back({t, c});
    }
    // The start point stays first, and the end point is appended only after sorting, so the rim is
    // in sweep order.
    std::sort(pts.begin() + 1, pts.end(), [](const P& a, const P& b) { return a.t < b.t; });
    pts.push_back({amount, RayToEdge(r, centre, start + dir * amount)});
    // The helper may already hold vertices, so triangle indices count from here.
    int c0 = vh.currentVertCount();
    vh.AddVert({centre.x, centre.y, 0}, color(), LerpUV(bl, tr, r, centre));
    for (const P& p : pts)
        vh.AddVert({p.p.x, p.p.y, 0}, color(), LerpUV(bl, tr, r, p.p));
    for (int i = 0; i + 1 < static_cast<int>(pts.size()); ++i)
        vh.AddTriangle(c0, c0 + 1 + i, c0 + 2 + i);
}

void Image::HoleMesh(VertexHelper& vh, const Rect& r) const {
    const Material& m = *material();
    static const int centreId = Material::PropertyToID("_Center");
    static const int radiusId = Material::PropertyToID("_Slider");
    Vec4 c4 = m.GetVector(centreId);
    float radius = m.GetFloat(radiusId);
    Vec2 bl, tr;
    OuterUV(bl, tr);
    // The hole is given in the root canvas's space; bring it into this rectangle's.
    Vec2 centre{c4.x, c4.y};
    Canvas* cv = canvas();
    if (cv && transform()) {
        Transform* root = cv->rootCanvas()->transform();
        centre = transform()->InverseTransformPoint(root->TransformPoint({c4.x, c4.y, 0})).xy();
        // The radius is a length, so it is scaled by the x scales alone: 100 under a root scale of
        // 2 and an own scale of 4 becomes 50.
        float rootScale = root->lossyScale().x, ownScale = transform()->lossyScale().x;
        if (ownScale != 0) radius *= rootScale / ownScale;
    }
    // Without a radius, or with the centre outside, no hole is cut. RayToEdge also needs its start
    // inside the rectangle.
    if (radius <= 0 || !r.Contains(centre)) {
        vh.AddRect({r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}, bl, tr, color());
        return;
    }
    // Rays from the centre at even angles and through the four corners; between consecutive rays a
    // quad runs from the circle out to the rectangle's edge.
    std::vector<float> angles;
    const int segments = 72;
    // Half a step off the axes: SDL's software renderer takes a pair of triangles with an exactly
    // vertical or horizontal edge for a rectangle and draws it over its neighbour.
    for (int i = 0; i < segments; ++i)
        angles.push_back(360.f * (i + 0.5f) / segments);
    Vec2 corners[4] = {
        {r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    // Without rays through the corners, the quads beside them would cut the corners off.
    for (Vec2 k : corners)
        angles.push_back(Wrap360(std::atan2(k.y - centre.y, k.x - centre.x) * Mathf::Rad2Deg));
    std::sort(angles.begin(), angles.end());
    int base = vh.currentVertCount();
    int n = static_cast<int>(angles.size());
    for (float a : angles) {
        Vec2 outer = RayToEdge(r, centre, a);
        // Where the circle reaches past the rectangle, the inner point is held at the edge; it
        // meets the outer point and the quad narrows to nothing there.
        float dist = std::min(radius, Vec2::Distance(outer, centre));
        float rad = a * Mathf::Deg2Rad;
        Vec2 inner = centre + Vec2{std::cos(rad), std::sin(rad)} * dist;
        vh.AddVert({inner.x, inner.y, 0}, color(), LerpUV(bl, tr, r, inner));
        vh.AddVert({outer.x, outer.y, 0}, color(), LerpUV(bl, tr, r, outer));
    }
    for (int i = 0; i < n; ++i) {
        // Vertices come in inner and outer pairs, hence the factor 2; the modulo joins the last
        // ray to the first and closes the ring.
        int a = base + 2 * i, b = base + 2 * ((i + 1) % n);
        vh.AddTriangle(a, a + 1, b + 1);
        vh.AddTriangle(b + 1, b, a);
    }
}

} // namespace engine
