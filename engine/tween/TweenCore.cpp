/*
 * Holds the less common steps of the tween time logic, which the inline code in the header calls
 * for an unset ease, a keyframed curve or set callbacks.
 */
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/EaseFunction.h"

namespace engine::detail {

Ease TweenCore::DefaultEase() const {
    return _isSequence ? Ease::Linear : DOTween::defaultEase;
}

// Called only while _hasCurve is set, and SetCurve makes _extras in that case. An empty curve
// falls back to the ease.
float TweenCore::CurveProgress(float k) const {
    const AnimationCurve* curve = _extras->curve.get();
    if (curve->length() == 0) return EaseFunction::Evaluate(ease == Ease::Unset ? DefaultEase() : ease, k);
    // The curve's own time range stands for the tween's 0..1.
    float t0 = curve->keys().front().time, t1 = curve->keys().back().time;
    // With keys from 2 to 4, k = 0.25 evaluates the curve at 2.5.
    return curve->Evaluate(t0 + (t1 - t0) * k);
}

void TweenCore::FireSet(Callback which) {
    switch (which) {
    case Callback::Start:
        if (_extras->onStart) Engine::Guard("Tween OnStart", _extras->onStart);
        break;
    case Callback::Update:
        if (_extras->onUpdate) Engine::Guard("Tween OnUpdate", _extras->onUpdate);
        break;
    case Callback::Complete:
        if (_extras->onComplete) Engine::Guard("Tween OnComplete", _extras->onComplete);
        break;
    }
}

} // namespace engine::detail
