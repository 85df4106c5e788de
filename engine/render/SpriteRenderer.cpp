/*
 * Turns a sprite, its two flips and a tint into one textured quad. The registered reader fills the
 * public fields; Draw and WorldBounds then both start from LocalRect and map its corners through
 * the object's matrix, so the reported box and the drawn quad follow the same flips.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/render/Graphics.h"

namespace engine {

VT_REGISTER_COMPONENT(SpriteRenderer, [](FieldReader& r, SpriteRenderer& c) {
    r.ReadSprite("sprite", c.sprite);
    r.Read("color", c.color);
    r.Read("flipX", c.flipX);
    r.Read("flipY", c.flipY);
    std::string layer;
    if (r.Read("sortingLayerName", layer)) c.SetSortingLayerName(layer);
    r.Read("sortingOrder", c.sortingOrder);
})

Rect SpriteRenderer::LocalRect() const {
    // Reads the sprite unchecked: both callers return early when there is none.
    Rect b = sprite->bounds();
    // Mirroring around the pivot at 0 makes the old right edge, negated, the new left: x -1 with
    // width 3 spans -1..2 and becomes -2..1.
    if (flipX) b.x = -b.xMax();
    if (flipY) b.y = -b.yMax();
    return b;
}

Rect SpriteRenderer::WorldBounds() const {
    if (!sprite || !transform()) return {};
    Rect b = LocalRect();
    const Mat4& m = transform()->localToWorldMatrix();
    Vec3 c[4] = {m.MultiplyPoint3x4({b.x, b.y}), m.MultiplyPoint3x4({b.xMax(), b.y}),
                 m.MultiplyPoint3x4({b.xMax(), b.yMax()}), m.MultiplyPoint3x4({b.x, b.yMax()})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec3& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 SpriteRenderer::size() const {
    if (!sprite) return {};
    Rect b = sprite->bounds();
    return {b.width, b.height};
}

void SpriteRenderer::Draw(const RenderContext& ctx) {
    if (!sprite || !sprite->texture()) return;
    Color c = color;
    c.a *= ctx.alpha;
    if (c.a <= 0.f) return;
    Rect b = LocalRect();
    const Mat4& m = transform()->localToWorldMatrix();
    // Top-left, top-right, bottom-right, bottom-left as seen on screen (world y is up).
    const Vec3 local[4] = {{b.x, b.yMax()}, {b.xMax(), b.yMax()}, {b.xMax(), b.y}, {b.x, b.y}};
    Vec2 screen[4];
    for (int i = 0; i < 4; ++i) {
        Vec3 w = m.MultiplyPoint3x4(local[i]);
        // One corner outside the range drops the whole quad; it is not clipped.
        if (!ctx.InDepthRange(w)) return;
        Vec3 s = ctx.ToScreen(w);
        screen[i] = {s.x, s.y};
    }
    Rect uv = sprite->uv();
    // LocalRect moved the rectangle but kept its width positive, so the picture is mirrored here:
    // u 0.25 with width 0.5 becomes 0.75 with width -0.5.
    if (flipX) {
        uv.x += uv.width;
        uv.width = -uv.width;
    }
    if (flipY) {
        uv.y += uv.height;
        uv.height = -uv.height;
    }
    Graphics::DrawQuad(sprite->texture().get(), screen, uv, c);
}

} // namespace engine
