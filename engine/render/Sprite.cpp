/*
 * Builds sprites from a texture and a pixel rectangle, then derives texture coordinates and local
 * size from the stored values. Create refuses a missing texture, an empty or outlying rectangle
 * and a non-positive scale, so uv and bounds can divide without checks of their own.
 */
#include "engine/render/Sprite.h"

#include "engine/core/Debug.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, const Rect& rect, Vec2 pivot,
                                       float pixelsPerUnit, Vec4 border, std::string name) {
    if (!texture) {
        Debug::LogError("Sprite: no texture for '" + name + "'");
        return nullptr;
    }
    // Allows for float rounding at the edges: on a texture 64 wide, a right edge of 64.005 passes
    // and 64.02 is refused.
    const float eps = 0.01f;
    if (rect.width <= 0 || rect.height <= 0 || rect.x < -eps || rect.y < -eps ||
        rect.xMax() > texture->width() + eps || rect.yMax() > texture->height() + eps) {
        Debug::LogError("Sprite: rect of '" + name + "' lies outside its " +
                        std::to_string(texture->width()) + "x" + std::to_string(texture->height()) +
                        " texture");
        return nullptr;
    }
    // Written as a negation so that NaN is refused too.
    if (!(pixelsPerUnit > 0)) {
        Debug::LogError("Sprite: pixels per unit of '" + name + "' must be positive");
        return nullptr;
    }
    auto s = std::shared_ptr<Sprite>(new Sprite());
    s->_texture = std::move(texture);
    s->_rect = rect;
    s->_pivot = pivot;
    s->_ppu = pixelsPerUnit;
    s->_border = border;
    s->name = std::move(name);
    return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, std::string name) {
    if (!texture) {
        Debug::LogError("Sprite: no texture for '" + name + "'");
        return nullptr;
    }
    // The size has to be read before the texture pointer is moved into the call below.
    Rect whole{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    return Create(std::move(texture), whole, {0.5f, 0.5f}, 100.f, {}, std::move(name));
}

Rect Sprite::uv() const {
    float tw = static_cast<float>(_texture->width()), th = static_cast<float>(_texture->height());
    // Texture rows run top-down; the rect's y runs bottom-up.
    return {_rect.x / tw, (th - _rect.y - _rect.height) / th, _rect.width / tw, _rect.height / th};
}

// World units relative to the pivot, which sits at the origin. A 200x100 rectangle at 100 pixels
// per unit with a centred pivot gives x -1, y -0.5, width 2, height 1.
Rect Sprite::bounds() const {
    float w = _rect.width / _ppu, h = _rect.height / _ppu;
    return {-_pivot.x * w, -_pivot.y * h, w, h};
}

} // namespace engine
