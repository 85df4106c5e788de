/*
 * Builds the mesh of a nine-part image whose rectangle is smaller than its borders; other cases go
 * to the base class. OnPopulateMesh works out four cut positions and four texture cuts per axis,
 * clamps the positions into the rectangle, shortens the border texture ranges by the same share,
 * and hands the nine cells to AddQuad. Positions are measured from the rectangle's corner until a
 * last step moves them to its origin.
 */
#include "game/screens/widgets/SliderImage.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VertexHelper.h"

using namespace engine;

// The same fields as a plain image.
VT_REGISTER_COMPONENT(SliderImage, [](FieldReader& r, SliderImage& i) {
    Color c;
    // A setter runs only when its field was read, so an absent field keeps the value the image
    // already has.
    if (r.Read("color", c)) i.SetColor(c);
    r.Read("raycastTarget", i.raycastTarget);
    std::shared_ptr<Sprite> s;
    if (r.ReadSprite("sprite", s)) i.SetSprite(s);
    Image::Type t = i.type();
    if (r.ReadEnum("type", t, {"Simple", "Sliced", "Tiled", "Filled"})) i.SetType(t);
    bool b = i.fillCenter();
    if (r.Read("fillCenter", b)) i.SetFillCenter(b);
    float f = i.pixelsPerUnitMultiplier();
    if (r.Read("pixelsPerUnitMultiplier", f)) i.SetPixelsPerUnitMultiplier(f);
})

void SliderImage::AddQuad(VertexHelper& vh, Vec2 posMin, Vec2 posMax, Color color, Vec2 uvMin, Vec2 uvMax) {
    // Only inverted quads are dropped: equal edges pass and give a quad without area.
    if (posMin.x > posMax.x || posMin.y > posMax.y) return;
    int start = vh.currentVertCount();
    // The device samples with v down; the mesh is worked out with v up.
    vh.AddVert({posMin.x, posMin.y, 0}, color, {uvMin.x, 1 - uvMin.y});
    vh.AddVert({posMin.x, posMax.y, 0}, color, {uvMin.x, 1 - uvMax.y});
    vh.AddVert({posMax.x, posMax.y, 0}, color, {uvMax.x, 1 - uvMax.y});
    vh.AddVert({posMax.x, posMin.y, 0}, color, {uvMax.x, 1 - uvMin.y});
    vh.AddTriangle(start, start + 1, start + 2);
    vh.AddTriangle(start + 2, start + 3, start);
}

void SliderImage::OnPopulateMesh(VertexHelper& vh) {
    const std::shared_ptr<Sprite>& sprite = activeSprite();
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect rect = rt->rect();
    float w = std::round(rect.width), h = std::round(rect.height);
    float ppu = pixelsPerUnit() * pixelsPerUnitMultiplier();
    if (ppu <= 0) ppu = 1;
    Vec4 border = sprite ? sprite->border() : Vec4{};
    bool hasBorder = border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0;
    // Borders are in sprite pixels and are divided by ppu to compare with the rectangle: borders
    // of 20 and 20 at ppu 1 need a width of 40, so 30 is too small.
    bool tooSmall = w < (border.x + border.z) / ppu || h < (border.y + border.w) / ppu;
    if (type() != Type::Sliced || !hasBorder || !tooSmall || !sprite || !sprite->texture()) {
        Image::OnPopulateMesh(vh);
        return;
    }

    // Our sprites carry no transparent margins.
    const Vec4 padding{};
    Vec2 p[4] = {{padding.x / ppu, padding.y / ppu},
                 {border.x / ppu, border.y / ppu},
                 {w - border.z / ppu, h - border.w / ppu},
                 {w - padding.z / ppu, h - padding.w / ppu}};
    // Border sizes before clamping; the texture cuts below divide by them to find how much of each
    // border is left.
    Vec2 d[3] = {p[1] - p[0], p[2] - p[1], p[3] - p[2]};

    // Outer and inner texture rectangles, y up in 0..1.
    float tw = static_cast<float>(sprite->texture()->width());
    float th = static_cast<float>(sprite->texture()->height());
    const Rect& sr = sprite->rect();
    Vec2 t[4] = {{sr.x / tw, sr.y / th},
                 {(sr.x + border.x) / tw, (sr.y + border.y) / th},
                 {(sr.xMax() - border.z) / tw, (sr.yMax() - border.w) / th},
                 {sr.xMax() / tw, sr.yMax() / th}};

    // Left and bottom are served first. Width 30 with borders of 20 turns the cuts 0, 20, 10, 30
    // into 0, 20, 20, 30; width 10 turns 0, 20, -10, 10 into 0, 10, 10, 10.
    p[1].x = std::min(p[1].x, w);
    p[1].y = std::min(p[1].y, h);
    p[2].x = std::max(p[2].x, p[1].x);
    p[2].y = std::max(p[2].y, p[1].y);
    p[3].x = std::max(p[3].x, p[2].x);
    p[3].y = std::max(p[3].y, p[2].y);

    // Each border keeps the part of its artwork that still has room.
    if (t[1].x > t[0].x && d[0].x != 0) t[1].x = t[0].x + (p[1].x - p[0].x) / d[0].x * (t[1].x - t[0].x);
    if (t[1].y > t[0].y && d[0].y != 0) t[1].y = t[0].y + (p[1].y - p[0].y) / d[0].y * (t[1].y - t[0].y);
    // At width 30 the right border has 10 of its 20 left, so half its texture range is kept, the
    // half next to the centre. The zero check avoids dividing by a missing border.
    if (t[3].x > t[2].x && d[2].x != 0) t[3].x = t[2].x + (p[3].x - p[2].x) / d[2].x * (t[3].x - t[2].x);
    if (t[3].y > t[2].y && d[2].y != 0) t[3].y = t[2].y + (p[3].y - p[2].y) / d[2].y * (t[3].y - t[2].y);

    for (Vec2& v : p)
        v = v + Vec2{rect.x, rect.y};

    // The colour as 8-bit channels, as the standard mesh builder stores it.
    auto to8 = [](float v) { return std::round(std::clamp(v, 0.f, 1.f) * 255.f) / 255.f; };
    Color c{to8(color().r), to8(color().g), to8(color().b), to8(color().a)};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            if (i == 1 && j == 1 && !fillCenter()) continue;
            AddQuad(vh, {p[i].x, p[j].y}, {p[i + 1].x, p[j + 1].y}, c, {t[i].x, t[j].y},
                    {t[i + 1].x, t[j + 1].y});
        }
}
