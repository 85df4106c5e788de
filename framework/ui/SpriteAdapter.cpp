/*
 * Scales a sprite to the view of the orthographic camera on this object, by the fill model given.
 * Awake must have found the camera, or the call returns without effect.
 */
#include "framework/ui/SpriteAdapter.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"

using engine::FieldReader;

VT_REGISTER_COMPONENT(SpriteAdapter, [](FieldReader& r, SpriteAdapter& c) {
    r.ReadEnum("TickType", c.TickType, {"UpdateOnAwake", "UpdateOnViewportChanged"});
    r.Read("ScreenRatio", c.ScreenRatio);
})

void SpriteAdapter::Awake() {
    Viewport = gameObject()->GetComponent<engine::Camera>();
}

void SpriteAdapter::AdaptSpriteRender(SpriteInfo info) {
    engine::SpriteRenderer* sr = info.Value.Get();
    engine::Camera* cam = Viewport.Get();
    if (!sr || !cam || !sr->sprite || !sr->sprite->texture()) return;
    // The orthographic size is half the view's height: size 5 with aspect 0.5625 gives 10 by
    // 5.625.
    float H = 2 * cam->orthographicSize;
    float W = H * cam->aspect();
    float f = H > 0 ? W / H : 0;
    const auto& tex = sr->sprite->texture();
    float e = tex->height() > 0 ? static_cast<float>(tex->width()) / static_cast<float>(tex->height()) : 0;
    engine::Rect b = sr->bounds();
    if (b.width <= 0 || b.height <= 0) return;
    bool fitHeight = false;
    float factor = 1;
    switch (info.Model) {
    case EFillModel::ShowAll:
        // A view wider than the texture is fitted by height so the whole sprite shows; Full takes
        // the other axis so the view is covered.
        fitHeight = f >= e;
        break;
    case EFillModel::Full:
        fitHeight = !(f >= e);
        break;
    case EFillModel::WithHeight:
        fitHeight = true;
        break;
    case EFillModel::WithWidth:
        fitHeight = false;
        break;
    case EFillModel::Show90Percent:
        // Makes 90 percent of the sprite's width span the view: W 5.625 and width 5 give 1.25, so
        // 6.25 wide.
        factor = W / (0.9f * b.width);
        break;
    }
    if (info.Model != EFillModel::Show90Percent) factor = fitHeight ? H / b.height : W / b.width;
    engine::Vec3 s = sr->transform()->localScale();
    sr->transform()->SetLocalScale(s * factor);
}
