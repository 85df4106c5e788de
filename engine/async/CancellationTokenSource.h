// Owner of a cancellation request: cancel now, after a time-out, or when an engine object dies.
// Copies share one request. Dropping the source does not cancel its tokens.
#pragma once
#include "engine/async/CancellationToken.h"

namespace engine {

class CancellationTokenSource {
public:
    CancellationTokenSource();
    // Cancels once `owner` is destroyed; a null owner gives a source that is cancelled already.
    static CancellationTokenSource ForOwner(const Object* owner);

    CancellationToken Token() const { return CancellationToken(_state); }
    bool IsCancellationRequested() const { return _state->Check(); }
    void Cancel() { _state->canceled = true; }
    // Cancels `seconds` from now, in scaled game time by default or in real time. Negative: never.
    // A later call replaces the earlier time-out.
    void CancelAfter(double seconds, bool realtime = false);

private:
    std::shared_ptr<detail::CancelState> _state;
};

} // namespace engine
