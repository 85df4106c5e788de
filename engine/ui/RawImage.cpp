/*
 * Draws a texture as a single quad over the object's rectangle. The setters ignore unchanged
 * values and otherwise mark the vertices dirty, so that OnPopulateMesh supplies a new quad.
 */
#include "engine/ui/RawImage.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ComponentRegistry.h"

#include "engine/ui/RectTransform.h"

namespace engine {

VT_REGISTER_COMPONENT(RawImage, [](FieldReader& r, RawImage& i) {
    Color c = i.color();
    if (r.Read("color", c)) i.SetColor(c);
    r.Read("raycastTarget", i.raycastTarget);
    Rect uv = i.uvRect();
    if (r.Read("uvRect", uv)) i.SetUVRect(uv);
    std::string address;
    if (r.ReadAddress("texture", address) && !address.empty())
        i.SetTexture(AssetDatabase::LoadTexture(address));
})

void RawImage::SetTexture(std::shared_ptr<Texture> t) {
    if (t == _texture) return;
    _texture = std::move(t);
    SetVerticesDirty();
}

void RawImage::SetUVRect(Rect r) {
    if (r == _uvRect) return;
    _uvRect = r;
    SetVerticesDirty();
}

void RawImage::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !_texture) return;
    // With both anchors at one point the parent's size drops out and the size delta is the size
    // itself: a 256x128 texture with uv width 0.5 and height 1 gives 128x128.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta({_texture->width() * _uvRect.width, _texture->height() * _uvRect.height});
}

const Texture* RawImage::mainTexture() const {
    return _texture ? _texture.get() : Graphic::mainTexture();
}

// For the lower half of a texture, uv (0, 0, 1, 0.5), the bottom edge gets v = 1 and the top edge
// v = 0.5.
void RawImage::OnPopulateMesh(VertexHelper& vh) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    // The device samples with v down; the uv rectangle counts from the bottom.
    vh.AddRect({r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}, {_uvRect.x, 1 - _uvRect.y},
               {_uvRect.xMax(), 1 - _uvRect.yMax()}, color());
}

} // namespace engine
