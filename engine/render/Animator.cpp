/*
 * Turns elapsed seconds into a sprite frame, an alpha and a scale. OnEnable records the resting
 * scale and calls Play, which shows second 0; Update then adds the frame's time to `_time` and
 * calls Sample, the one place that computes the pose. OnDisable puts the resting scale back.
 */
#include "engine/render/Animator.h"

#include <cmath>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteTarget.h"

namespace engine {

VT_REGISTER_COMPONENT(Animator, [](FieldReader& r, Animator& c) {
    std::vector<std::string> addresses;
    if (r.Read("frames", addresses)) {
        c.frames.clear();
        for (const std::string& a : addresses) {
            auto s = AssetDatabase::LoadSprite(a);
            if (!s) r.Error("Animator.frames: no sprite at \"" + a + "\"");
            // A sprite that fails to load is still pushed as null, so the frame count and the
            // timing of the others hold.
            c.frames.push_back(s);
        }
    }
    r.Read("frameRate", c.frameRate);
    r.Read("duration", c.duration);
    r.Read("loop", c.loop);
    r.Read("animateAlpha", c.animateAlpha);
    r.Read("alphaFrom", c.alphaFrom);
    r.Read("alphaTo", c.alphaTo);
    r.Read("animateScale", c.animateScale);
    r.Read("scaleFrom", c.scaleFrom);
    r.Read("scaleTo", c.scaleTo);
    r.Read("useUnscaledTime", c.useUnscaledTime);
})

float Animator::Length() const {
    // An explicit duration wins; otherwise 24 frames at 12 per second last 2 s. The result stays
    // positive, which the fmod in Sample relies on.
    if (duration > 0) return duration;
    if (!frames.empty() && frameRate > 0) return static_cast<float>(frames.size()) / frameRate;
    return 1.f;
}

void Animator::Play() {
    // The base is taken only once here: a replay halfway through a scale animation would otherwise
    // take the animated scale as its base.
    if (!_hasBaseScale && transform()) {
        _baseScale = transform()->localScale();
        _hasBaseScale = true;
    }
    _playing = true;
    Sample(0);
}

void Animator::Stop() {
    _playing = false;
}

void Animator::Sample(float seconds) {
    _time = seconds;
    float len = Length();
    // With 6 frames at 12 per second the length is 0.5. Sample(0.7) looped gives t = 0.2, u = 0.4
    // and frame 2; unlooped it gives t = 0.5, u = 1 and frame 6, held at 5.
    float t = loop ? std::fmod(seconds, len) : std::min(seconds, len);
    if (t < 0) t = 0;
    float u = len > 0 ? t / len : 1.f;
    SpriteTarget* target = gameObject() ? gameObject()->GetComponent<SpriteTarget>() : nullptr;
    if (target && !frames.empty()) {
        int n = static_cast<int>(frames.size());
        int i = frameRate > 0 ? static_cast<int>(std::floor(t * frameRate)) : 0;
        i = loop ? i % n : std::min(i, n - 1);
        target->SetAnimatedSprite(frames[static_cast<size_t>(i)]);
    }
    if (target && animateAlpha) target->SetAnimatedAlpha(Mathf::LerpUnclamped(alphaFrom, alphaTo, u));
    if (animateScale && transform()) {
        Vec3 k = Vec3::Lerp(scaleFrom, scaleTo, u);
        transform()->SetLocalScale(_baseScale.Scale(k));
    }
}

void Animator::OnEnable() {
    // The scale the object rests at is the base; OnDisable put it back, so replays do not compound.
    if (transform()) {
        _baseScale = transform()->localScale();
        _hasBaseScale = true;
    }
    Play();
}

void Animator::OnDisable() {
    _playing = false;
    if (animateScale && _hasBaseScale && transform()) transform()->SetLocalScale(_baseScale);
}

void Animator::Update() {
    if (!_playing) return;
    float dt = useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime;
    float next = _time + dt;
    Sample(next);
    // Tested after Sample, so the end pose is shown before playing stops.
    if (!loop && next >= Length()) _playing = false;
}

} // namespace engine
