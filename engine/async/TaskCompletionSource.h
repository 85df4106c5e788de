// Turns any engine operation that finishes later (a web request, a bundle load, file work, a tween)
// into something tasks can await: the operation completes the source once, with a result, an
// exception or a cancellation, and every task from GetTask() resumes at the next drain of the loop.
// Copies share one completion. A source dropped without completing cancels its waiters, so no task
// waits forever on an operation that was abandoned. Main thread only: a worker posts the
// completion through MainThread::Post.
#pragma once
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>

#include "engine/async/Task.h"

namespace engine {

namespace detail {

template <class T> struct CompletionState {
    using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
    bool done = false;
    std::optional<Stored> value;
    std::exception_ptr error;
    std::vector<std::shared_ptr<ExternalSlot>> waiters;

    void Finish() {
        done = true;
        auto list = std::move(waiters);
        waiters.clear();
        for (auto& w : list)
            TaskScheduler::Instance().Fire(w);
    }
};

template <class T> struct CompletionAwaiter {
    std::shared_ptr<CompletionState<T>> state;
    CancellationToken token;
    std::shared_ptr<ExternalSlot> slot;
    bool canceled = false;

    bool await_ready() {
        if (state->done) return true;
        canceled = token.IsCancellationRequested();
        return canceled;
    }
    void await_suspend(std::coroutine_handle<> h) {
        slot = std::make_shared<ExternalSlot>();
        slot->handle = h;
        state->waiters.push_back(slot);
        if (token.CanBeCanceled()) TaskScheduler::Instance().WatchExternal(slot, token);
    }
    T await_resume() {
        if (canceled || (slot && slot->canceled)) throw OperationCanceledException();
        if (state->error) std::rethrow_exception(state->error);
        if constexpr (!std::is_void_v<T>) {
            if constexpr (std::is_copy_constructible_v<T>)
                return *state->value;
            else
                return std::move(*state->value);
        }
    }
};

// Keeps the "dropped without completing" rule: lives as long as some copy of the source does.
template <class T> struct CompletionOwner {
    std::shared_ptr<CompletionState<T>> state = std::make_shared<CompletionState<T>>();
    ~CompletionOwner() {
        if (state->done) return;
        state->error = std::make_exception_ptr(OperationCanceledException("The operation was abandoned."));
        state->Finish();
    }
};

// `co_return` of a void await is allowed, so one body serves Task<void> too.
template <class T> Task<T> AwaitCompletion(std::shared_ptr<CompletionState<T>> s, CancellationToken token) {
    // A named awaiter: GCC 12 frees members of a braced temporary awaiter before it resumes.
    CompletionAwaiter<T> awaiter{std::move(s), std::move(token)};
    co_return co_await awaiter;
}

} // namespace detail

template <class T = void> class TaskCompletionSource {
public:
    TaskCompletionSource() : _owner(std::make_shared<detail::CompletionOwner<T>>()) {
        TaskScheduler::Instance().EnsureInstalled();
    }

    // A task that completes with this source. `token` ends only this wait early, with a
    // cancellation; the operation itself goes on. A value result is copied to each waiter
    // (a move-only result goes to the first one).
    Task<T> GetTask(CancellationToken token = {}) const {
        return detail::AwaitCompletion<T>(_owner->state, token);
    }

    template <class U = T>
    requires(!std::is_void_v<U>) bool TrySetResult(U&& v) {
        auto& s = *_owner->state;
        if (s.done) return false;
        s.value.emplace(std::forward<U>(v));
        s.Finish();
        return true;
    }
    bool TrySetResult() requires std::is_void_v<T> {
        auto& s = *_owner->state;
        if (s.done) return false;
        s.value.emplace();
        s.Finish();
        return true;
    }
    bool TrySetException(std::exception_ptr e) {
        auto& s = *_owner->state;
        if (s.done || !e) return false;
        s.error = std::move(e);
        s.Finish();
        return true;
    }
    bool TrySetCanceled() { return TrySetException(std::make_exception_ptr(OperationCanceledException())); }

    bool IsCompleted() const { return _owner->state->done; }

private:
    std::shared_ptr<detail::CompletionOwner<T>> _owner;
};

} // namespace engine
