#include "engine/async/CancellationToken.h"

#include "engine/async/CancellationTokenSource.h"
#include "engine/async/OperationCanceledException.h"
#include "engine/core/Time.h"

namespace engine {

bool detail::CancelState::Check() {
    if (canceled) return true;
    if (hasOwner && !owner) canceled = true;
    if (cancelAt >= 0) {
        double now = cancelAtRealtime ? Time::unscaledTime : Time::time;
        // The epsilon absorbs rounding in the summed frame steps so a time-out lands on its frame.
        if (now + 1e-6 >= cancelAt) canceled = true;
    }
    return canceled;
}

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceledException();
}

CancellationToken GetCancellationTokenOnDestroy(const Object* owner) {
    return CancellationTokenSource::ForOwner(owner).Token();
}

} // namespace engine
