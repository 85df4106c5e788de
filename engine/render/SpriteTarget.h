// Something an Animator can drive: a component that shows a sprite with an alpha. The sprite renderer
// is one; the UI image may be another. Only the two calls an animation needs, nothing about drawing.
#pragma once
#include <memory>

namespace engine {

class Sprite;

class SpriteTarget {
public:
    virtual ~SpriteTarget() = default;
    virtual void SetAnimatedSprite(const std::shared_ptr<Sprite>& sprite) = 0;
    virtual void SetAnimatedAlpha(float alpha) = 0;
};

} // namespace engine
