/*
 * Fills in the state that a source shares with its tokens. An owner or time-out set here takes
 * effect when CancelState::Check next looks at it.
 */
#include "engine/async/CancellationTokenSource.h"

#include "engine/core/Time.h"

namespace engine {

CancellationTokenSource::CancellationTokenSource() : _state(std::make_shared<detail::CancelState>()) {}

CancellationTokenSource CancellationTokenSource::ForOwner(const Object* owner) {
    CancellationTokenSource s;
    // Tells a null or destroyed owner, which cancels, from having none.
    s._state->hasOwner = true;
    s._state->owner = Ref<Object>(const_cast<Object*>(owner));
    return s;
}

void CancellationTokenSource::CancelAfter(double seconds, bool realtime) {
    if (seconds < 0) {
        // Removes the time-out only; a request already cancelled stays so.
        _state->cancelAt = -1;
        return;
    }
    _state->cancelAtRealtime = realtime;
    _state->cancelAt = (realtime ? Time::unscaledTime : Time::time) + seconds;
}

} // namespace engine
