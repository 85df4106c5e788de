// Draws one sprite at its object's transform for every camera that sees the object's layer, sorted by
// sorting layer and order. Colour multiplies the texels; flips mirror around the pivot. No slicing or
// tiling: sliced pictures are UI images.
#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteTarget.h"

namespace engine {

class SpriteRenderer : public Renderer, public SpriteTarget {
    VT_COMPONENT(SpriteRenderer)
public:
    SpriteRenderer() = default;
    SpriteRenderer(const SpriteRenderer&) = default;

    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;

    // World-space box of the drawn quad (the well-known `bounds`); empty without a sprite.
    Rect WorldBounds() const override;
    Rect bounds() const { return WorldBounds(); }
    // The sprite's size in world units before the transform's scale; zero without a sprite.
    Vec2 size() const;
    void Draw(const RenderContext& ctx) override;

    void SetAnimatedSprite(const std::shared_ptr<Sprite>& s) override { sprite = s; }
    void SetAnimatedAlpha(float alpha) override { color.a = alpha; }

private:
    Rect LocalRect() const;
};

} // namespace engine
