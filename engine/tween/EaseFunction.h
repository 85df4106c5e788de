// The easing equations: map a normalised time 0..1 to eased progress (back eases overshoot).
// Unset reads as the given default; the curve ease lives with the tween (AnimationCurve).
#pragma once
#include "engine/tween/TweenEnums.h"

namespace engine {

class EaseFunction {
public:
    static constexpr float BackOvershoot = 1.70158f;
    static float Evaluate(Ease ease, float t);
};

} // namespace engine
