// The state behind a Tween handle: settings, play position and callbacks, and the time logic shared
// by single-value tweens and sequences (delay, loops, yoyo, ease, completion). Owned by the
// TweenManager; game code never holds one, it holds the generation-checked Tween handle.
#pragma once
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>

#include "engine/async/TaskCompletionSource.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenEnums.h"

namespace engine::detail {

class SequenceCore;

class TweenCore {
public:
    virtual ~TweenCore() = default;

    // Settings.
    float duration = 0;
    int loops = 1; // -1: without end
    LoopType loopType = LoopType::Restart;
    float delay = 0;
    Ease ease = Ease::Unset;
    std::shared_ptr<const AnimationCurve> curve; // overrides `ease` when set
    bool unscaled = false;
    bool hasTarget = false;
    Ref<Object> target;
    std::function<void()> onStart, onUpdate, onComplete, onKill;

    // State.
    uint32_t slot = 0;
    uint32_t generation = 0;
    SequenceCore* parent = nullptr; // set once nested: the sequence plays it
    // Doubles: a float sum of 60 frame steps can fall short of 1 s and finish a frame late.
    double delayElapsed = 0;
    double position = 0; // played time after the delay, over all loops
    bool started = false;
    bool playing = true;
    bool complete = false;
    bool killed = false;
    std::unique_ptr<TaskCompletionSource<void>> done; // made when someone awaits

    virtual bool IsSequence() const { return false; }
    float FullDuration() const {
        if (loops < 0) return std::numeric_limits<float>::infinity();
        return duration * static_cast<float>(loops < 1 ? 1 : loops);
    }
    bool Infinite() const { return loops < 0; }
    bool TargetAlive() const { return !hasTarget || static_cast<bool>(target); }
    // True when this tween (or, for a sequence, one it plays) animates `o`.
    virtual bool Animates(const Object* o) const { return hasTarget && target.Get() == o; }

    // Moves the play position to `pos` (clamped to the full duration), firing start, update and
    // complete. `internalCallbacks` false skips a sequence's own callbacks (Complete() without them).
    void Goto(double pos, bool internalCallbacks);

protected:
    // Reads start values; runs once, at the first update after the delay.
    virtual void Startup() {}
    // Shows the state at loop time `to` (0..duration, eased), coming from `from`. `fromLoopStart`
    // says the span begins a fresh loop, so items at its very start count as crossed.
    virtual void Render(float from, float to, bool fromLoopStart, bool internalCallbacks) = 0;
    virtual Ease DefaultEase() const;

private:
    bool _rendered = false;
    // The loop the last position fell in, so most frames need no division.
    int _loop = 0;
    double _loopStart = 0;
    float _loopTime = 0;
    float Eased(float loopTime) const;
    void RenderLoop(int loop, float from, float to, bool fromLoopStart, bool cb);
    void Fire(const std::function<void()>& fn, const char* what);
};

// One value from the current value (read at the first update) to `end`.
template <class T> class Tweener : public TweenCore {
public:
    std::function<T()> getter;
    std::function<void(T)> setter;
    T start{};
    T end{};

protected:
    void Startup() override {
        if (getter) start = getter();
    }
    void Render(float, float to, bool, bool) override {
        float k = duration > 0 ? to / duration : 1.f;
        if (setter) setter(Lerp(start, end, k));
    }

private:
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
