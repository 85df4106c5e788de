// A sprite animation played from the moment it is enabled: flipbook frames at `frameRate`, and alpha
// and scale moved from their start to their end values over `duration`, once or looping. It drives
// the SpriteTarget on its object (a sprite renderer, or any component that shows a sprite) and the
// object's scale. Enabling it again plays from the start. No state machines, blending or events.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {

class Animator : public Behaviour {
    VT_COMPONENT(Animator)
public:
    Animator() = default;
    Animator(const Animator&) = default;

    std::vector<std::shared_ptr<Sprite>> frames;
    float frameRate = 12.f;
    // Seconds of one play; 0 takes the flipbook's length (frames / frameRate), or 1 without frames.
    float duration = 0.f;
    bool loop = false;
    bool animateAlpha = false;
    float alphaFrom = 1.f, alphaTo = 1.f;
    bool animateScale = false;
    Vec3 scaleFrom{1, 1, 1}, scaleTo{1, 1, 1}; // multiply the scale the object had when play started
    bool useUnscaledTime = false;

    void Play();
    void Stop();
    bool isPlaying() const { return _playing; }
    float time() const { return _time; }
    float Length() const;
    // Shows the animation at `seconds` from its start.
    void Sample(float seconds);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float _time = 0;
    bool _playing = false;
    bool _hasBaseScale = false;
    Vec3 _baseScale{1, 1, 1};
};

} // namespace engine
