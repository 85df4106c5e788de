// A read-only view of a cancellation request, handed to waits that may end early (delays, frames,
// tween and completion waits). A default token never cancels. Cancellation is checked lazily, so
// time-outs and owner deaths take effect when something next looks (at the latest each frame's
// task pass). Main thread only; a worker that needs to stop posts to MainThread.
#pragma once
#include <memory>

#include "engine/core/Object.h"

namespace engine {

namespace detail {
struct CancelState {
    bool canceled = false;
    double cancelAt = -1; // Time::time (or unscaled time) at which it cancels; negative: never
    bool cancelAtRealtime = false;
    bool hasOwner = false;
    Ref<Object> owner;
    bool Check();
};
} // namespace detail

class CancellationToken {
public:
    CancellationToken() = default;
    static CancellationToken None() { return {}; }

    bool IsCancellationRequested() const { return _state && _state->Check(); }
    // False for the default token: waits need not watch it.
    bool CanBeCanceled() const { return _state != nullptr; }
    // Throws OperationCanceledException when cancelled (for use inside a task body).
    void ThrowIfCancellationRequested() const;

    bool operator==(const CancellationToken& o) const { return _state == o._state; }

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<detail::CancelState> s) : _state(std::move(s)) {}
    std::shared_ptr<detail::CancelState> _state;
};

// The token that cancels once `owner` is destroyed (a view's or behaviour's lifetime).
CancellationToken GetCancellationTokenOnDestroy(const Object* owner);

} // namespace engine
