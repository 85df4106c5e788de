// Resumes suspended tasks on the main loop: time and frame waits, wait-until conditions and
// completions (TaskCompletionSource) are checked or drained in the frame phases, every resumption
// guarded. It hooks itself into the loop on first use and again after an engine reset; at engine
// shutdown every pending wait ends with a cancellation. Main thread only; never resumes on a worker.
#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <thread>
#include <vector>

#include "engine/async/CancellationToken.h"
#include "engine/core/EngineHooks.h"

namespace engine {

namespace detail {
// A wait polled once per task pass. Lives inside the suspended coroutine frame.
struct WaitNode {
    std::coroutine_handle<> handle;
    CancellationToken token;
    bool canceled = false;
    std::exception_ptr error; // a failing condition ends the wait with its exception
    virtual ~WaitNode() = default;
    // True when the wait is over. May throw (a wait-until condition).
    virtual bool IsDue() = 0;
};

// A wait that something else completes (a completion source); only its token is watched here.
// Shared, so whichever side comes second sees `fired` and lets go.
struct ExternalSlot {
    std::coroutine_handle<> handle;
    bool fired = false;
    bool canceled = false;
};
} // namespace detail

class TaskScheduler {
public:
    static TaskScheduler& Instance();

    // Hooks the scheduler (and the main-thread queue) into the current engine loop if needed.
    void EnsureInstalled();

    void AddWait(detail::WaitNode* node);
    void WatchExternal(std::shared_ptr<detail::ExternalSlot> slot, CancellationToken token);
    // Marks the slot done and queues its coroutine for the next drain; a second fire is ignored.
    void Fire(const std::shared_ptr<detail::ExternalSlot>& slot, bool canceled = false);
    // Queues a coroutine for the next drain.
    void Enqueue(std::coroutine_handle<> h);

    // Task pass: due waits in the order they began, then the queue.
    void Tick();
    // Runs queued resumptions (completion sources fired since the last drain).
    void Drain();
    // Ends every pending wait with a cancellation (engine shutdown).
    void CancelAll();

    size_t PendingWaits() const;
    size_t QueuedCount() const { return _ready.size(); }
    std::thread::id MainThreadId() const { return _mainThread; }

private:
    TaskScheduler() = default;
    static void Resume(std::coroutine_handle<> h);

    struct External {
        std::shared_ptr<detail::ExternalSlot> slot;
        CancellationToken token;
    };
    std::vector<detail::WaitNode*> _waits;
    std::vector<External> _externals;
    std::vector<std::coroutine_handle<>> _ready;
    std::vector<std::coroutine_handle<>> _draining;
    EngineHooks _hooks;
    bool _busy = false;
    std::thread::id _mainThread;
};

} // namespace engine
