// Draws a sprite (or plain colour without one) in its rectangle: stretched, nine-sliced by the
// sprite's border, or filled horizontally, vertically or radially (90, 180, 360 degrees) from an
// origin, clockwise or not, by a fill amount. It can keep the sprite's aspect, size itself to the
// sprite, show an override sprite, and tells layouts the sprite's size. With the "UI/HoleMask"
// material it leaves out a circle (the tutorial's darkening overlay).
#pragma once
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteTarget.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"

namespace engine {

class Image : public Graphic, public ILayoutElement, public SpriteTarget {
    VT_COMPONENT(Image)
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // fillOrigin values per method, as in the well-known model.
    enum class OriginHorizontal { Left, Right };
    enum class OriginVertical { Bottom, Top };
    enum class Origin90 { BottomLeft, TopLeft, TopRight, BottomRight };
    enum class Origin180 { Bottom, Left, Top, Right };
    enum class Origin360 { Bottom, Right, Top, Left };

    Image() = default;
    Image(const Image& o) = default;

    const std::shared_ptr<Sprite>& sprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Sprite> s);
    const std::shared_ptr<Sprite>& overrideSprite() const { return _override ? _override : _sprite; }
    void SetOverrideSprite(std::shared_ptr<Sprite> s);
    // The sprite drawn: the override when set, else the sprite.
    const std::shared_ptr<Sprite>& activeSprite() const { return overrideSprite(); }

    Type type() const { return _type; }
    void SetType(Type t) { Set(_type, t); }
    bool preserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool v) { Set(_preserveAspect, v); }
    bool fillCenter() const { return _fillCenter; }
    void SetFillCenter(bool v) { Set(_fillCenter, v); }
    FillMethod fillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod m) { Set(_fillMethod, m); }
    float fillAmount() const { return _fillAmount; }
    void SetFillAmount(float v) { Set(_fillAmount, Mathf::Clamp01(v)); }
    bool fillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool v) { Set(_fillClockwise, v); }
    int fillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int v) { Set(_fillOrigin, v); }
    float pixelsPerUnitMultiplier() const { return _ppuMultiplier; }
    void SetPixelsPerUnitMultiplier(float v) { Set(_ppuMultiplier, std::max(0.01f, v)); }

    // Sprite pixels per canvas unit (sprite pixels per unit over the canvas's reference).
    float pixelsPerUnit() const;
    // Sizes the rectangle to the sprite's pixel size.
    void SetNativeSize();

    const Texture* mainTexture() const override;

    float minWidth() const override;
    float minHeight() const override;
    float preferredWidth() const override;
    float preferredHeight() const override;
    float flexibleWidth() const override { return -1; }
    float flexibleHeight() const override { return -1; }

    void SetAnimatedSprite(const std::shared_ptr<Sprite>& s) override { SetOverrideSprite(s); }
    void SetAnimatedAlpha(float a) override;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    template <class T> void Set(T& f, T v) {
        if (f == v) return;
        f = v;
        SetVerticesDirty();
    }
    Rect DrawingRect() const;
    void SimpleMesh(VertexHelper& vh, const Rect& r) const;
    void SlicedMesh(VertexHelper& vh, const Rect& r) const;
    void FilledMesh(VertexHelper& vh, const Rect& r) const;
    void HoleMesh(VertexHelper& vh, const Rect& r) const;
    // Outer texture coordinates (bottom-left, top-right) of the active sprite, or the whole texture.
    void OuterUV(Vec2& bl, Vec2& tr) const;

    std::shared_ptr<Sprite> _sprite;
    std::shared_ptr<Sprite> _override;
    Type _type = Type::Simple;
    bool _preserveAspect = false;
    bool _fillCenter = true;
    FillMethod _fillMethod = FillMethod::Radial360;
    float _fillAmount = 1.f;
    bool _fillClockwise = true;
    int _fillOrigin = 0;
    float _ppuMultiplier = 1.f;
};

} // namespace engine
