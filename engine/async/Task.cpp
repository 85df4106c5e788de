/*
 * Implements the basic waits that tasks are built from. Each awaiter first checks its token in
 * await_ready, which skips suspension if already cancelled. Otherwise await_suspend stores the
 * coroutine handle and registers the awaiter with the TaskScheduler, and await_resume throws if
 * the wait was cancelled. The public functions wrap an awaiter in a Task.
 */
#include "engine/async/Task.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine {

namespace detail {

// An exception_ptr can't be inspected directly, so it is rethrown and caught by type.
bool IsCancellation(const std::exception_ptr& e) {
    if (!e) return false;
    try {
        std::rethrow_exception(e);
    } catch (const OperationCanceledException&) {
        return true;
    } catch (...) {
    }
    return false;
}

void ReportUnobserved(const std::exception_ptr& e) {
    if (!e) return;
    try {
        // The cancellation handler must stay first: the type derives from std::exception, and the
        // next handler would log it as an error.
        std::rethrow_exception(e);
    } catch (const OperationCanceledException&) {
        // A cancelled task ended as asked; nothing to report.
    } catch (const std::exception& ex) {
        Debug::LogException(std::string("Task: ") + ex.what());
    } catch (...) {
        Debug::LogException("Task: unknown exception");
    }
}

namespace {
double Clock(bool realtime) {
    return realtime ? Time::unscaledTime : Time::time;
}
// Summed frame steps round; without slack a 0.45 s wait could land one frame late.
constexpr double Slack = 1e-6;
// The frame a wait begins in; between frames that is the frame just finished.
int64_t CurrentFrame() {
    // In frame 8 this gives 8, so a wait is due in frame 9 at the earliest. Between frames, with
    // the count already at 8, it gives 7 and frame 8 can finish the wait.
    return Engine::Instance().CurrentPhase() == FramePhase::Count ? Time::frameCount - 1 : Time::frameCount;
}
} // namespace

DelayAwaiter::DelayAwaiter(double seconds, bool realtime_, CancellationToken t)
    : due(Clock(realtime_) + (seconds > 0 ? seconds : 0)), realtime(realtime_), startFrame(CurrentFrame()) {
    token = std::move(t);
}

bool DelayAwaiter::IsDue() {
    // The frame test makes even a zero or negative delay last until a later frame.
    return Time::frameCount > startFrame && Clock(realtime) + Slack >= due;
}

bool DelayAwaiter::await_ready() {
    canceled = token.IsCancellationRequested();
    return canceled;
}

void DelayAwaiter::await_suspend(std::coroutine_handle<> h) {
    handle = h;
    TaskScheduler::Instance().AddWait(this);
}

void DelayAwaiter::await_resume() {
    if (canceled) throw OperationCanceledException();
}

NextFrameAwaiter::NextFrameAwaiter(CancellationToken t) : startFrame(CurrentFrame()) {
    token = std::move(t);
}

bool NextFrameAwaiter::IsDue() {
    return Time::frameCount > startFrame;
}

bool NextFrameAwaiter::await_ready() {
    canceled = token.IsCancellationRequested();
    return canceled;
}

void NextFrameAwaiter::await_suspend(std::coroutine_handle<> h) {
    handle = h;
    TaskScheduler::Instance().AddWait(this);
}

void NextFrameAwaiter::await_resume() {
    if (canceled) throw OperationCanceledException();
}

WaitUntilAwaiter::WaitUntilAwaiter(std::function<bool()> pred, CancellationToken t)
    : predicate(std::move(pred)) {
    token = std::move(t);
}

// Unlike the other two waits, this one doesn't suspend if its condition already holds. A missing
// or throwing predicate also counts as ready, and await_resume then rethrows the stored error.
bool WaitUntilAwaiter::await_ready() {
    if (token.IsCancellationRequested()) {
        canceled = true;
        return true;
    }
    if (!predicate) {
        error = std::make_exception_ptr(std::invalid_argument("WaitUntil without a condition"));
        return true;
    }
    try {
        return predicate();
    } catch (...) {
        error = std::current_exception();
        return true;
    }
}

void WaitUntilAwaiter::await_suspend(std::coroutine_handle<> h) {
    handle = h;
    TaskScheduler::Instance().AddWait(this);
}

void WaitUntilAwaiter::await_resume() {
    if (canceled) throw OperationCanceledException();
    if (error) std::rethrow_exception(error);
}

} // namespace detail

Task<void> Delay(double seconds, bool realtime, CancellationToken token) {
    // The scheduler is given the awaiter's address; as a local it lives in the coroutine frame and
    // stays put while the task is suspended.
    detail::DelayAwaiter awaiter(seconds, realtime, std::move(token));
    co_await awaiter;
}

Task<void> NextFrame(CancellationToken token) {
    detail::NextFrameAwaiter awaiter(std::move(token));
    co_await awaiter;
}

Task<void> WaitUntil(std::function<bool()> predicate, CancellationToken token) {
    detail::WaitUntilAwaiter awaiter(std::move(predicate), std::move(token));
    co_await awaiter;
}

Task<void> CompletedTask() {
    co_return;
}

// Awaits the tasks in list order and goes on after a failure, so none is left unawaited. The
// exception rethrown is the first by list position, not by time, and a cancellation counts as one.
// An empty list finishes at once.
Task<void> WhenAll(std::vector<Task<void>> tasks) {
    std::exception_ptr first;
    for (auto& t : tasks) {
        try {
            co_await t;
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

} // namespace engine
