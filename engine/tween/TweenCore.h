// The state behind a Tween handle: settings, play position and callbacks, and the time logic shared
// by single-value tweens and sequences (delay, loops, yoyo, ease, completion). Owned by the
// TweenManager; game code never holds one, it holds the generation-checked Tween handle.
// Laid out for the per-frame pass: what every frame reads of a plain tween sits in its first cache
// line (and a value tween's setter in the second); callbacks, curves and waiters live apart and are
// made only when set.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>

#include "engine/async/TaskCompletionSource.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/EaseFunction.h"
#include "engine/tween/TweenEnums.h"

namespace engine::detail {

// The parts of a tween most never use: its callbacks, a keyframed ease and the awaiters' source.
struct TweenExtras {
    std::function<void()> onStart, onUpdate, onComplete, onKill;
    std::shared_ptr<const AnimationCurve> curve;      // overrides the ease when set
    std::unique_ptr<TaskCompletionSource<void>> done; // made when someone awaits
};

class alignas(64) TweenCore {
public:
    TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;
    virtual ~TweenCore() = default;

    // State. Doubles: a float sum of 60 frame steps can fall short of 1 s and finish a frame late.
    double delayElapsed = 0;
    double position = 0; // played time after the delay, over all loops

    // Settings.
    float duration = 0;
    float delay = 0;
    int loops = 1; // -1: without end

private:
    // The loop the last position fell in (it starts at _loop * duration), so most frames need no division.
    int _loop = 0;
    float _loopTime = 0;

public:
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Unset;
    bool unscaled = false;
    bool hasTarget = false;
    bool started = false;
    bool playing = true;
    bool complete = false;
    bool killed = false;
    bool nested = false; // set once in a sequence: the sequence plays it

protected:
    bool _isSequence = false;

private:
    bool _rendered = false;
    bool _hasCurve = false;

public:
    Ref<Object> target;
    uint32_t slot = 0;
    uint32_t generation = 0;

    bool IsSequence() const { return _isSequence; }
    float FullDuration() const {
        if (loops < 0) return std::numeric_limits<float>::infinity();
        return duration * static_cast<float>(loops < 1 ? 1 : loops);
    }
    bool Infinite() const { return loops < 0; }
    bool TargetAlive() const { return !hasTarget || static_cast<bool>(target); }
    // True when this tween (or, for a sequence, one it plays) animates `o`.
    virtual bool Animates(const Object* o) const { return hasTarget && target.Get() == o; }

    // The callbacks and waiters, made on first use; extrasIfAny() is null until then.
    TweenExtras& extras() {
        if (!_extras) _extras = std::make_unique<TweenExtras>();
        return *_extras;
    }
    TweenExtras* extrasIfAny() const { return _extras.get(); }
    TaskCompletionSource<void>* done() const { return _extras ? _extras->done.get() : nullptr; }
    // A keyframed ease in place of `ease`; null goes back to `ease`.
    void SetCurve(std::shared_ptr<const AnimationCurve> curve) {
        _hasCurve = curve != nullptr;
        if (_hasCurve || _extras) extras().curve = std::move(curve);
    }

    // Moves the play position to `pos` (clamped to the full duration), firing start, update and
    // complete. `internalCallbacks` false skips a sequence's own callbacks (Complete() without them).
    // Virtual only so value tweens run the same steps with their own drawing inlined.
    virtual void Goto(double pos, bool internalCallbacks) { GotoAs(*this, pos, internalCallbacks); }
    // The common frame of a single tween, done without the general steps: it has started and stays
    // inside the loop it is in, short of its end. False (and nothing changed) for every other case.
    bool StepWithinLoop(double pos) {
        if (_isSequence || !_rendered || !(duration > 0) || killed) return false;
        const double loopStart = static_cast<double>(_loop) * duration;
        if (!(pos >= loopStart && pos < loopStart + duration)) return false;
        if (!Infinite() && pos > FullDuration() - 1e-6) return false;
        position = pos;
        _loopTime = static_cast<float>(pos - loopStart);
        bool backwards = loopType == LoopType::Yoyo && (_loop % 2) == 1;
        RenderAt(Progress(backwards ? duration - _loopTime : _loopTime));
        if (killed) return true;
        Fire(Callback::Update);
        if (killed) return true;
        complete = false;
        return true;
    }

protected:
    // Reads start values; runs once, at the first update after the delay.
    virtual void Startup() {}
    // A single tween shows the value at eased progress `k` (0..1, beyond for overshooting eases).
    virtual void RenderAt(float k) {}
    // A sequence shows the span from loop time `from` to `to` (0..duration, eased). `fromLoopStart`
    // says the span begins a fresh loop, so items at its very start count as crossed.
    virtual void RenderSpan(float from, float to, bool fromLoopStart, bool internalCallbacks) {}
    // The ease of `Ease::Unset`: the library default for tweens, linear for sequences.
    Ease DefaultEase() const;
    // The time steps of Goto; `Self` is the concrete class when it is known (no virtual hop per frame).
    template <class Self> void GotoAs(Self& self, double pos, bool cb);

private:
    std::unique_ptr<TweenExtras> _extras;
    // Eased progress 0..1 at a loop time (duration > 0).
    float Progress(float loopTime) const {
        float k = loopTime / duration;
        if (_hasCurve) return CurveProgress(k);
        return EaseFunction::Evaluate(ease == Ease::Unset ? DefaultEase() : ease, k);
    }
    float CurveProgress(float k) const;
    template <class Self>
    [[gnu::always_inline]] void RenderLoop(Self& self, int loop, float from, float to, bool fromLoopStart,
                                           bool cb) {
        bool backwards = loopType == LoopType::Yoyo && (loop % 2) == 1;
        if (backwards) {
            from = duration - from;
            to = duration - to;
        }
        // Only a sequence looks at where the span began; one ease per frame for the rest.
        if (_isSequence)
            self.RenderSpan(Progress(from) * duration, Progress(to) * duration, fromLoopStart, cb);
        else
            self.RenderAt(Progress(to));
    }
    enum class Callback { Start, Update, Complete };
    void Fire(Callback which) {
        if (_extras) FireSet(which);
    }
    void FireSet(Callback which);
};

template <class Self> void TweenCore::GotoAs(Self& self, double pos, bool cb) {
    double full = FullDuration();
    // Within a rounding error of the end is the end.
    if (!Infinite() && pos > full - 1e-6) pos = full;
    pos = std::clamp(pos, 0.0, full);
    if (!started) {
        started = true;
        self.Startup();
        Fire(Callback::Start);
        if (killed) return;
    }
    position = pos;
    if (duration <= 0) {
        if (_isSequence)
            self.RenderSpan(0, 0, true, cb);
        else
            self.RenderAt(1.f);
    } else {
        int l0 = _loop, l1;
        float t0 = _loopTime, t1;
        const double loopStart = static_cast<double>(_loop) * duration;
        if (!Infinite() && pos >= full) {
            l1 = std::max(loops, 1) - 1;
            t1 = duration;
        } else if (pos >= loopStart && pos < loopStart + duration) {
            l1 = _loop;
            t1 = static_cast<float>(pos - loopStart);
        } else {
            l1 = static_cast<int>(std::floor(pos / duration));
            t1 = static_cast<float>(
                std::min(pos - static_cast<double>(l1) * duration, static_cast<double>(duration)));
        }
        _loop = l1;
        _loopTime = t1;
        if (!_rendered || l0 == l1) {
            RenderLoop(self, l1, _rendered ? t0 : 0.f, t1, !_rendered, cb);
        } else if (l1 > l0) {
            RenderLoop(self, l0, t0, duration, false, cb);
            if (killed) return;
            if (loopType == LoopType::Restart) RenderLoop(self, l1, duration, 0, false, false); // rewind
            RenderLoop(self, l1, 0, t1, true, cb);
        } else {
            // Moving back across loops (a nested tween rewound by its sequence).
            RenderLoop(self, l1, duration, t1, false, cb);
        }
    }
    _rendered = true;
    if (killed) return;
    Fire(Callback::Update);
    if (killed) return;
    if (!Infinite() && pos >= full) {
        if (!complete) {
            complete = true;
            Fire(Callback::Complete);
        }
    } else {
        complete = false;
    }
}

// One value from the current value (read at the first update) to `end`.
template <class T> class Tweener final : public TweenCore {
public:
    std::function<void(T)> setter; // next to the state above: every frame calls it
    T start{};
    T end{};
    std::function<T()> getter;

    void Goto(double pos, bool internalCallbacks) override { GotoAs(*this, pos, internalCallbacks); }

private:
    friend class TweenCore;
    void Startup() override {
        if (getter) start = getter();
    }
    void RenderAt(float k) override {
        if (setter) setter(Lerp(start, end, k));
    }
    static T Lerp(const T& a, const T& b, float k) {
        if constexpr (std::is_same_v<T, int>) {
            return static_cast<int>(std::lround(static_cast<double>(a) + (b - a) * static_cast<double>(k)));
        } else if constexpr (std::is_same_v<T, Color>) {
            return Color::Lerp(a, b, k);
        } else {
            return a + (b - a) * k;
        }
    }
};

} // namespace engine::detail
