/*
 * Turns linear progress into eased progress with one closed formula per curve and no state. Each
 * formula gives 0 at 0 and 1 at 1, up to float rounding, so the choice of curve does not move a
 * tween's end values. The InOut curves run one shape up to the middle and its mirror image after
 * it, meeting at 0.5.
 */
#include "engine/tween/EaseFunction.h"

#include <cmath>

namespace engine {

namespace {
constexpr float Pi = 3.14159265358979f;
}

float EaseFunction::Evaluate(Ease ease, float t) {
    constexpr float s = BackOvershoot;
    switch (ease) {
    // An ease still Unset here is treated as OutQuad; DOTween::defaultEase is not consulted.
    case Ease::Unset:
    case Ease::OutQuad:
        return -t * (t - 2);
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1 - std::cos(t * Pi / 2);
    case Ease::OutSine:
        return std::sin(t * Pi / 2);
    case Ease::InOutSine:
        return -0.5f * (std::cos(Pi * t) - 1);
    case Ease::InQuad:
        return t * t;
    case Ease::InOutQuad:
        return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic: {
        float u = t - 1;
        return u * u * u + 1;
    }
    case Ease::InOutCubic: {
        if (t < 0.5f) return 4 * t * t * t;
        float u = 2 * t - 2;
        return 0.5f * u * u * u + 1;
    }
    case Ease::InQuart:
        return t * t * t * t;
    case Ease::OutQuart: {
        float u = t - 1;
        return 1 - u * u * u * u;
    }
    case Ease::InOutQuart: {
        if (t < 0.5f) return 8 * t * t * t * t;
        float u = t - 1;
        return 1 - 8 * u * u * u * u;
    }
    case Ease::InCirc:
        // The fmax keeps the root's argument from going negative when t passes 1, which would give
        // NaN.
        return 1 - std::sqrt(std::fmax(0.f, 1 - t * t));
    case Ease::OutCirc: {
        float u = t - 1;
        return std::sqrt(std::fmax(0.f, 1 - u * u));
    }
    case Ease::InOutCirc: {
        if (t < 0.5f) return 0.5f * (1 - std::sqrt(std::fmax(0.f, 1 - 4 * t * t)));
        float u = 2 * t - 2;
        return 0.5f * (std::sqrt(std::fmax(0.f, 1 - u * u)) + 1);
    }
    case Ease::InBack:
        // Dips below zero before rising: t 0.5 gives 0.25 * (1.351 - 1.702), about -0.088.
        return t * t * ((s + 1) * t - s);
    case Ease::OutBack: {
        float u = t - 1;
        return u * u * ((s + 1) * u + s) + 1;
    }
    case Ease::InOutBack: {
        constexpr float s2 = s * 1.525f;
        float u = 2 * t;
        if (u < 1) return 0.5f * (u * u * ((s2 + 1) * u - s2));
        u -= 2;
        return 0.5f * (u * u * ((s2 + 1) * u + s2) + 2);
    }
    }
    return t;
}

} // namespace engine
