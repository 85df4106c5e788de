// A rectangle of a texture drawn as a picture: where it sits in the texture, its pivot, how many texture
// pixels make one world unit, and its nine-slice border. Shared (shared_ptr) and immutable once made;
// it does not load anything itself (engine/assets makes sprites from PNGs and their metadata).
#pragma once
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class Sprite {
public:
    // `rect` in texture pixels, origin bottom-left (the well-known shape, and the sprite metadata's); `pivot`
    // normalised, (0,0) bottom-left to (1,1) top-right; `border` left, bottom, right, top in pixels. Null
    // with a logged error when the rect leaves the texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, const Rect& rect,
                                          Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.f,
                                          Vec4 border = {}, std::string name = {});
    // The whole texture, centred pivot.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, std::string name = {});

    std::string name;

    const std::shared_ptr<Texture>& texture() const { return _texture; }
    const Rect& rect() const { return _rect; }
    const Rect& textureRect() const { return _rect; }
    // Pivot in pixels from the rect's bottom-left corner (the well-known shape); normalizedPivot in 0..1.
    Vec2 pivot() const { return {_pivot.x * _rect.width, _pivot.y * _rect.height}; }
    Vec2 normalizedPivot() const { return _pivot; }
    float pixelsPerUnit() const { return _ppu; }
    const Vec4& border() const { return _border; }
    // The rect in 0..1 texture coordinates with origin top-left (the drawing device's), for the uv of a quad.
    Rect uv() const;
    // Local bounds in world units around the pivot, y up.
    Rect bounds() const;

private:
    Sprite() = default;
    std::shared_ptr<Texture> _texture;
    Rect _rect;
    Vec2 _pivot{0.5f, 0.5f};
    float _ppu = 100.f;
    Vec4 _border;
};

} // namespace engine
