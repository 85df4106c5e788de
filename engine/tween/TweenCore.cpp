#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/EaseFunction.h"

namespace engine::detail {

Ease TweenCore::DefaultEase() const {
    return DOTween::defaultEase;
}

float TweenCore::Eased(float loopTime) const {
    if (duration <= 0) return 0;
    float k = loopTime / duration;
    float e;
    if (curve && curve->length() > 0) {
        // The curve's own time range stands for the tween's 0..1.
        float t0 = curve->keys().front().time, t1 = curve->keys().back().time;
        e = curve->Evaluate(t0 + (t1 - t0) * k);
    } else {
        e = EaseFunction::Evaluate(ease == Ease::Unset ? DefaultEase() : ease, k);
    }
    return e * duration;
}

void TweenCore::Fire(const std::function<void()>& fn, const char* what) {
    if (fn) Engine::Guard(what, fn);
}

void TweenCore::RenderLoop(int loop, float from, float to, bool fromLoopStart, bool cb) {
    bool backwards = loopType == LoopType::Yoyo && (loop % 2) == 1;
    if (backwards) {
        from = duration - from;
        to = duration - to;
    }
    // Only a sequence looks at where the span began; one ease per frame for the rest.
    Render(IsSequence() ? Eased(from) : 0.f, Eased(to), fromLoopStart, cb);
}

void TweenCore::Goto(double pos, bool cb) {
    double full = FullDuration();
    // Within a rounding error of the end is the end.
    if (!Infinite() && pos > full - 1e-6) pos = full;
    pos = std::clamp(pos, 0.0, full);
    if (!started) {
        started = true;
        Startup();
        Fire(onStart, "Tween OnStart");
        if (killed) return;
    }
    position = pos;
    if (duration <= 0) {
        Render(0, 0, true, cb);
    } else {
        int l0 = _loop, l1;
        float t0 = _loopTime, t1;
        if (!Infinite() && pos >= full) {
            l1 = std::max(loops, 1) - 1;
            t1 = duration;
        } else if (pos >= _loopStart && pos < _loopStart + duration) {
            l1 = _loop;
            t1 = static_cast<float>(pos - _loopStart);
        } else {
            l1 = static_cast<int>(std::floor(pos / duration));
            t1 = static_cast<float>(
                std::min(pos - static_cast<double>(l1) * duration, static_cast<double>(duration)));
        }
        _loop = l1;
        _loopStart = static_cast<double>(l1) * duration;
        _loopTime = t1;
        if (!_rendered || l0 == l1) {
            RenderLoop(l1, _rendered ? t0 : 0.f, t1, !_rendered, cb);
        } else if (l1 > l0) {
            RenderLoop(l0, t0, duration, false, cb);
            if (killed) return;
            if (loopType == LoopType::Restart) RenderLoop(l1, duration, 0, false, false); // rewind
            RenderLoop(l1, 0, t1, true, cb);
        } else {
            // Moving back across loops (a nested tween rewound by its sequence).
            RenderLoop(l1, duration, t1, false, cb);
        }
    }
    _rendered = true;
    if (killed) return;
    Fire(onUpdate, "Tween OnUpdate");
    if (killed) return;
    if (!Infinite() && pos >= full) {
        if (!complete) {
            complete = true;
            Fire(onComplete, "Tween OnComplete");
        }
    } else {
        complete = false;
    }
}

} // namespace engine::detail
