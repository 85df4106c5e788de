// Handles to tweens, in the shape of the well-known tweening library: chain the settings right
// after making a tween (SetEase, SetLoops, SetDelay, SetUpdate, SetTarget, OnComplete...), then keep
// the handle to pause, complete, kill or await it. A handle is a generation-checked slot, so it is
// safe to keep across frames: once the tween is killed or completed every call on it is a no-op.
// Settings changed after the tween has started take effect from the next frame.
#pragma once
#include <cstdint>
#include <functional>

#include "engine/async/Task.h"
#include "engine/core/AnimationCurve.h"
#include "engine/tween/TweenEnums.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace detail {
Task<void> AwaitTween(Task<void> wait, uint32_t slot, uint32_t generation);

// The settings and controls every handle shares; `Self` is the handle type the chain returns.
template <class Self> class TweenHandle {
public:
    // False once the tween was killed or has completed (it is then gone).
    bool IsActive() const { return Core() != nullptr; }
    explicit operator bool() const { return IsActive(); }
    bool IsPlaying() const {
        auto* c = Core();
        return c && c->playing && !c->complete;
    }
    // One loop, or all loops (infinite for endless loops); the delay is not included.
    float Duration(bool includeLoops = true) const {
        auto* c = Core();
        return !c ? 0.f : includeLoops ? c->FullDuration() : c->duration;
    }
    float Elapsed() const {
        auto* c = Core();
        return c ? static_cast<float>(c->position) : 0.f;
    }

    Self SetEase(Ease ease) const {
        if (auto* c = Core()) {
            c->ease = ease;
            c->SetCurve(nullptr);
        }
        return self();
    }
    // The curve over its own time range stands for the tween's 0..1 progress.
    Self SetEase(const AnimationCurve& curve) const {
        if (auto* c = Core()) c->SetCurve(std::make_shared<const AnimationCurve>(curve));
        return self();
    }
    // -1 loops without end. A loop count below 1 other than -1 plays once.
    Self SetLoops(int loops, LoopType type = LoopType::Restart) const {
        if (auto* c = Core()) {
            c->loops = loops < 0 ? -1 : (loops < 1 ? 1 : loops);
            c->loopType = type;
        }
        return self();
    }
    Self SetDelay(float seconds) const {
        if (auto* c = Core()) c->delay = seconds > 0 ? seconds : 0;
        return self();
    }
    // true: unscaled time, so the tween runs on while Time::timeScale is 0.
    Self SetUpdate(bool unscaledTime) const {
        if (auto* c = Core()) c->unscaled = unscaledTime;
        return self();
    }
    // The tween dies with `target`, and DOTween::Kill(target) finds it.
    Self SetTarget(const Object* target) const {
        if (auto* c = Core()) {
            c->hasTarget = target != nullptr;
            c->target = Ref<Object>(const_cast<Object*>(target));
        }
        return self();
    }
    Self OnStart(std::function<void()> fn) const { return Set(&TweenExtras::onStart, std::move(fn)); }
    Self OnUpdate(std::function<void()> fn) const { return Set(&TweenExtras::onUpdate, std::move(fn)); }
    Self OnComplete(std::function<void()> fn) const { return Set(&TweenExtras::onComplete, std::move(fn)); }
    Self OnKill(std::function<void()> fn) const { return Set(&TweenExtras::onKill, std::move(fn)); }

    void Pause() const {
        if (auto* c = Core()) c->playing = false;
    }
    void Play() const {
        if (auto* c = Core()) c->playing = true;
    }
    // With `complete`, first jumps to the end so the end values are set and OnComplete runs.
    void Kill(bool complete = false) const { TweenManager::Instance().Kill(Core(), complete); }
    // Jumps to the end (OnComplete runs, then the tween is gone); a sequence's own callbacks run
    // only `withCallbacks`. Endless loops cannot complete.
    void Complete(bool withCallbacks = false) const {
        TweenManager::Instance().Complete(Core(), withCallbacks);
    }

    // Completes when the tween completes or is killed. A cancelled token kills the tween and ends
    // the wait with a cancellation.
    Task<void> AsTask(CancellationToken token = {}) const {
        auto* c = Core();
        if (!c) return CompletedTask();
        auto& done = c->extras().done;
        if (!done) done = std::make_unique<TaskCompletionSource<void>>();
        return AwaitTween(done->GetTask(token), _slot, _generation);
    }
    Task<void>::OwningAwaiter operator co_await() const { return {AsTask()}; }

    bool operator==(const TweenHandle& o) const { return _slot == o._slot && _generation == o._generation; }

protected:
    TweenHandle() = default;
    explicit TweenHandle(TweenCore* c) {
        if (c) {
            _slot = c->slot;
            _generation = c->generation;
        }
    }
    TweenCore* Core() const { return TweenManager::Instance().Resolve(_slot, _generation); }
    Self self() const { return static_cast<const Self&>(*this); }
    Self Set(std::function<void()> TweenExtras::*field, std::function<void()> fn) const {
        if (auto* c = Core()) {
            // Clearing a callback that was never set makes nothing.
            if (fn || c->extrasIfAny()) c->extras().*field = std::move(fn);
        }
        return self();
    }

    uint32_t _slot = 0;
    uint32_t _generation = 0;
};
} // namespace detail

class Tween : public detail::TweenHandle<Tween> {
public:
    Tween() = default;
    explicit Tween(detail::TweenCore* core) : TweenHandle(core) {}

private:
    friend class Sequence;
    detail::TweenCore* CoreForSequence() const { return Core(); }
};

} // namespace engine
