// Task<T>: a C++20 coroutine that starts running when called and is resumed on the main loop only
// (see TaskScheduler). The handle is move-only; dropping it does not stop the work, it only gives
// up the result (an exception nobody awaited is then logged, as Forget() does).
// Failure travels as exceptions: co_await rethrows the task's exception, and a wait whose token was
// cancelled ends with OperationCanceledException (status Canceled, never logged as an error).
// A task that belongs to an engine object (a member coroutine of a component or game object, or one
// whose first parameter names its owner, see OwnerOf) never runs on once that object is gone: the
// await it would resume from ends it instead, with OperationCanceledException for whoever awaits it,
// and no line of its body runs after that, catch blocks included.
// Lambdas with captures must not be coroutines here: the captures die with the lambda object.
// Pass what a task needs as parameters. A hand-written awaiter is awaited as a named object: GCC 12
// frees members of a braced temporary awaiter before it resumes (Task prvalues are fine).
#pragma once
#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/async/CancellationToken.h"
#include "engine/async/OperationCanceledException.h"
#include "engine/async/TaskScheduler.h"
#include "engine/core/Object.h"

namespace engine {

enum class TaskStatus { Pending, Succeeded, Faulted, Canceled };

template <class T = void> class Task;

namespace detail {

bool IsCancellation(const std::exception_ptr& e);
// Logs a task failure that nobody awaited ("Task: <message>"); cancellations are not logged.
void ReportUnobserved(const std::exception_ptr& e);

// The awaiter of whatever `co_await` is given: its own operator co_await, a free one, or itself.
template <class A> decltype(auto) GetAwaiter(A&& a) {
    if constexpr (requires { std::forward<A>(a).operator co_await(); })
        return std::forward<A>(a).operator co_await();
    else if constexpr (requires { operator co_await(std::forward<A>(a)); })
        return operator co_await(std::forward<A>(a));
    else
        return std::forward<A>(a);
}

struct PromiseBase;

// The handle an owned task gives the operation it awaits in place of its own: resumed when the
// operation ends, it lets the task run on while its owner lives, and otherwise ends the task without
// running another line of its body (its catch blocks included).
struct OwnerGate {
    struct promise_type {
        std::coroutine_handle<> target;
        PromiseBase* owned = nullptr;
        OwnerGate get_return_object() noexcept {
            return {std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct Pass {
            bool await_ready() const noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> gate) noexcept;
            void await_resume() const noexcept {}
        };
        Pass final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept {}
    };
    std::coroutine_handle<promise_type> handle;
};
inline OwnerGate MakeOwnerGate() {
    co_return;
}

// Every await of a task goes through this. A named awaiter is held by reference, a temporary one by
// value. The awaited operations take the handle to resume without handing over to another
// coroutine (their await_suspend gives void or bool).
template <class Inner, class Promise> struct OwnerCheckedAwaiter {
    Inner inner;
    Promise* promise;
    bool await_ready() { return inner.await_ready(); }
    template <class P> auto await_suspend(std::coroutine_handle<P> h) {
        using R = decltype(inner.await_suspend(std::coroutine_handle<>(h)));
        static_assert(std::is_void_v<R> || std::is_same_v<R, bool>,
                      "an awaiter that hands over to another coroutine");
        if (!promise->ownerSlot) return inner.await_suspend(std::coroutine_handle<>(h));
        std::coroutine_handle<OwnerGate::promise_type> gate = MakeOwnerGate().handle;
        gate.promise().target = h;
        gate.promise().owned = promise;
        if constexpr (std::is_same_v<R, bool>) {
            bool suspended = inner.await_suspend(std::coroutine_handle<>(gate));
            if (!suspended) gate.destroy();
            return suspended;
        } else {
            inner.await_suspend(std::coroutine_handle<>(gate));
        }
    }
    decltype(auto) await_resume() { return inner.await_resume(); }
};

// The engine object a task's first parameter names as its owner: the object itself (the `this` of a
// member coroutine of a component or game object, or a reference to one), or what its `TaskOwner()`
// gives (a screen logic, by reference or by the shared_ptr a static task takes as `self`).
template <class T> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T> const Object* OwnerOf(T& first) {
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_base_of_v<Object, U>) {
        return &static_cast<const Object&>(first);
    } else if constexpr (requires {
                             { first.TaskOwner() } -> std::convertible_to<const Object*>;
                         }) {
        return first.TaskOwner();
    } else if constexpr (IsSharedPtr<U>::value) {
        if constexpr (requires {
                          { first->TaskOwner() } -> std::convertible_to<const Object*>;
                      })
            return first ? first->TaskOwner() : nullptr;
        else
            return nullptr;
    } else {
        return nullptr;
    }
}

struct PromiseBase {
    PromiseBase() = default;
    template <class First, class... Args> explicit PromiseBase(First& first, Args&...) {
        if (const Object* o = OwnerOf(first)) {
            ownerSlot = o->GetInstanceID();
            ownerGeneration = o->Generation();
        }
    }

    std::coroutine_handle<> continuation;
    std::exception_ptr error;
    TaskStatus status = TaskStatus::Pending;
    bool detached = false;  // no Task handle owns the frame any more: it frees itself at the end
    bool observed = false;  // the result or error was taken by an await or GetResult
    bool ended = false;     // ended at an await, its owner gone: nothing of its body runs any more
    uint32_t ownerSlot = 0; // the engine object the task belongs to, when it has one
    uint32_t ownerGeneration = 0;

    bool OwnerGone() const { return ownerSlot != 0 && !Object::Resolve(ownerSlot, ownerGeneration); }
    // Ends the task suspended at `self` with a cancellation; gives what runs next (its awaiter, or
    // nothing). A task nobody holds is freed here.
    std::coroutine_handle<> EndEarly(std::coroutine_handle<> self) noexcept {
        error = std::make_exception_ptr(OperationCanceledException("The task's owner was destroyed."));
        status = TaskStatus::Canceled;
        ended = true;
        if (detached) {
            self.destroy();
            return std::noop_coroutine();
        }
        if (continuation) return std::exchange(continuation, {});
        return std::noop_coroutine();
    }

    template <class A> auto await_transform(A&& a) {
        using Got = decltype(GetAwaiter(std::forward<A>(a)));
        using Stored = std::conditional_t<std::is_rvalue_reference_v<Got>, std::remove_reference_t<Got>, Got>;
        return OwnerCheckedAwaiter<Stored, PromiseBase>{GetAwaiter(std::forward<A>(a)), this};
    }

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <class P> std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
            PromiseBase& p = h.promise();
            if (p.detached) {
                if (p.error && !p.observed) ReportUnobserved(p.error);
                h.destroy();
                return std::noop_coroutine();
            }
            if (p.continuation) return std::exchange(p.continuation, {});
            return std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };

    std::suspend_never initial_suspend() noexcept {
        TaskScheduler::Instance().EnsureInstalled();
        return {};
    }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept {
        error = std::current_exception();
        status = IsCancellation(error) ? TaskStatus::Canceled : TaskStatus::Faulted;
    }
};

inline std::coroutine_handle<>
OwnerGate::promise_type::Pass::await_suspend(std::coroutine_handle<promise_type> gate) noexcept {
    std::coroutine_handle<> target = gate.promise().target;
    PromiseBase* owned = gate.promise().owned;
    gate.destroy();
    if (!owned->OwnerGone()) return target;
    return owned->EndEarly(target);
}

template <class T> struct Promise : PromiseBase {
    using PromiseBase::PromiseBase;
    std::optional<T> value;
    Task<T> get_return_object() noexcept;
    template <class U = T> void return_value(U&& v) {
        value.emplace(std::forward<U>(v));
        status = TaskStatus::Succeeded;
    }
};

template <> struct Promise<void> : PromiseBase {
    using PromiseBase::PromiseBase;
    Task<void> get_return_object() noexcept;
    void return_void() noexcept { status = TaskStatus::Succeeded; }
};

} // namespace detail

template <class T> class [[nodiscard]] Task {
public:
    using promise_type = detail::Promise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    Task(Task&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            Release();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Release(); }

    bool IsValid() const { return static_cast<bool>(_h); }
    bool IsCompleted() const { return !_h || _h.done() || _h.promise().ended; }
    TaskStatus Status() const { return _h ? _h.promise().status : TaskStatus::Faulted; }
    bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
    bool IsCanceled() const { return Status() == TaskStatus::Canceled; }

    // The result of a completed task (rethrows its exception). Calling it on a pending task is a
    // programming error and throws std::logic_error.
    T GetResult() {
        if (!_h) throw std::logic_error("GetResult of an empty task");
        if (!IsCompleted()) throw std::logic_error("GetResult of a task that has not completed");
        return Take();
    }

    // Lets the task run on alone; an exception it ends with is logged.
    void Forget() {
        if (!_h) return;
        auto h = std::exchange(_h, {});
        auto& p = h.promise();
        if (h.done() || p.ended) {
            if (p.error && !p.observed) detail::ReportUnobserved(p.error);
            h.destroy();
        } else {
            p.detached = true;
        }
    }

    struct Awaiter {
        Task* task;
        bool await_ready() const noexcept { return task->IsCompleted(); }
        void await_suspend(std::coroutine_handle<> c) noexcept { task->_h.promise().continuation = c; }
        T await_resume() {
            if (!task->_h) throw std::logic_error("await of an empty task");
            return task->Take();
        }
    };
    // Await once. The task object must live until the await returns (a temporary in the
    // co_await expression does).
    Awaiter operator co_await() & noexcept { return Awaiter{this}; }
    Awaiter operator co_await() && noexcept { return Awaiter{this}; }

    // An awaiter that holds the task itself, for awaitables that make their task on the fly
    // (`co_await tween`).
    struct OwningAwaiter {
        Task task;
        bool await_ready() const noexcept { return task.IsCompleted(); }
        void await_suspend(std::coroutine_handle<> c) noexcept { task._h.promise().continuation = c; }
        T await_resume() { return Awaiter{&task}.await_resume(); }
    };

private:
    friend struct detail::Promise<T>;
    explicit Task(Handle h) : _h(h) {}

    T Take() {
        auto& p = _h.promise();
        p.observed = true;
        if (p.error) std::rethrow_exception(p.error);
        if constexpr (!std::is_void_v<T>) return std::move(*p.value);
    }

    void Release() {
        if (!_h) return;
        auto& p = _h.promise();
        if (_h.done() || p.ended) {
            if (p.error && !p.observed) detail::ReportUnobserved(p.error);
            _h.destroy();
        } else {
            p.detached = true;
            p.continuation = nullptr;
        }
        _h = nullptr;
    }

    Handle _h;
};

namespace detail {
template <class T> Task<T> Promise<T>::get_return_object() noexcept {
    return Task<T>(std::coroutine_handle<Promise<T>>::from_promise(*this));
}
inline Task<void> Promise<void>::get_return_object() noexcept {
    return Task<void>(std::coroutine_handle<Promise<void>>::from_promise(*this));
}

// Scaled or real-time delay; also waits at least until the next frame.
struct DelayAwaiter : WaitNode {
    double due = 0;
    bool realtime = false;
    int64_t startFrame = 0;
    DelayAwaiter(double seconds, bool realtime, CancellationToken token);
    bool IsDue() override;
    bool await_ready();
    void await_suspend(std::coroutine_handle<> h);
    void await_resume();
};

struct NextFrameAwaiter : WaitNode {
    int64_t startFrame = 0;
    explicit NextFrameAwaiter(CancellationToken token);
    bool IsDue() override;
    bool await_ready();
    void await_suspend(std::coroutine_handle<> h);
    void await_resume();
};

struct WaitUntilAwaiter : WaitNode {
    std::function<bool()> predicate;
    WaitUntilAwaiter(std::function<bool()> pred, CancellationToken token);
    bool IsDue() override { return predicate(); }
    bool await_ready();
    void await_suspend(std::coroutine_handle<> h);
    void await_resume();
};

template <class T> Task<void> Discard(Task<T> t) {
    co_await t;
}
} // namespace detail

// Resumes once `seconds` of game time (scaled by Time::timeScale) have passed, or real time with
// `realtime`; never in the frame it was started. A cancelled token ends it with a cancellation.
Task<void> Delay(double seconds, bool realtime = false, CancellationToken token = {});
inline Task<void> Delay(double seconds, CancellationToken token) {
    return Delay(seconds, false, std::move(token));
}
// Resumes in the next frame's task pass.
Task<void> NextFrame(CancellationToken token = {});
// Resumes in the first task pass in which `predicate` is true (at once when it is true already).
// A throwing predicate ends the wait with its exception.
Task<void> WaitUntil(std::function<bool()> predicate, CancellationToken token = {});

Task<void> CompletedTask();
template <class T> Task<T> FromResult(T value) {
    co_return value;
}

// Completes when every task has completed; then rethrows the first failure in list order.
Task<void> WhenAll(std::vector<Task<void>> tasks);

template <class T> Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    std::vector<T> results;
    results.reserve(tasks.size());
    std::exception_ptr first;
    for (auto& t : tasks) {
        try {
            results.push_back(co_await t);
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
    co_return results;
}

template <class... Ts> Task<void> WhenAll(Task<Ts>... tasks) {
    std::vector<Task<void>> all;
    all.reserve(sizeof...(Ts));
    (all.push_back(detail::Discard(std::move(tasks))), ...);
    return WhenAll(std::move(all));
}

} // namespace engine
