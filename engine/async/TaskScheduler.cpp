/*
 * Keeps suspended coroutines in three lists and resumes them from engine loop hooks. Polled waits
 * sit in `_waits` and are tested by Tick; waits that other code completes sit in `_externals`,
 * where only their tokens are checked; Fire and Enqueue put handles in `_ready`, which Drain
 * empties. `_busy` is shared by Tick and Drain, so a resumed task that calls back into either
 * returns at once and its queued work waits for a later round.
 */
#include "engine/async/TaskScheduler.h"

#include <algorithm>

#include "engine/async/MainThread.h"
#include "engine/core/Engine.h"

namespace engine {

namespace {
// Bounds a drain in which resumed work keeps completing more work, so a frame always ends.
constexpr int MaxDrainRounds = 64;
// Runs after the phase's other systems (web requests, bundle loads, the tween manager).
constexpr int LateInPhase = 1000;
} // namespace

TaskScheduler& TaskScheduler::Instance() {
    static TaskScheduler* s = new TaskScheduler(); // suspended frames may outlive static destruction
    return *s;
}

void TaskScheduler::EnsureInstalled() {
    if (!_hooks.BeginInstall()) return;
    Engine& e = Engine::Instance();
    _mainThread = std::this_thread::get_id();
    _hooks.Keep(e.AddSystem(
        FramePhase::Completions,
        [this] {
            // The posted work goes first: a completion it fires is queued in time for the Drain
            // right after it, in the same frame.
            MainThread::Drain();
            Drain();
        },
        LateInPhase));
    _hooks.Keep(e.AddSystem(FramePhase::Tasks, [this] { Tick(); }));
    _hooks.Keep(e.AddSystem(
        FramePhase::Tweens, [this] { Drain(); }, LateInPhase));
    _hooks.Keep(e.AddShutdownHook([this] { CancelAll(); }, -LateInPhase));
}

// Stores a bare pointer into the suspended coroutine's frame, so that frame must stay alive until
// Tick or CancelAll takes the entry out.
void TaskScheduler::AddWait(detail::WaitNode* node) {
    EnsureInstalled();
    _waits.push_back(node);
}

void TaskScheduler::WatchExternal(std::shared_ptr<detail::ExternalSlot> slot, CancellationToken token) {
    EnsureInstalled();
    _externals.push_back({std::move(slot), std::move(token)});
}

// Queues instead of resuming, so the code that completes an operation returns before any waiter
// runs.
void TaskScheduler::Fire(const std::shared_ptr<detail::ExternalSlot>& slot, bool canceled) {
    if (!slot || slot->fired) return;
    slot->fired = true;
    slot->canceled = canceled;
    Enqueue(slot->handle);
}

void TaskScheduler::Enqueue(std::coroutine_handle<> h) {
    if (!h) return;
    EnsureInstalled();
    _ready.push_back(h);
}

void TaskScheduler::Resume(std::coroutine_handle<> h) {
    // Task bodies catch their own exceptions; this guards hand-written awaiters.
    Engine::Guard("Task", [h] { h.resume(); });
}

void TaskScheduler::Drain() {
    if (_busy) return;
    _busy = true;
    for (int round = 0; round < MaxDrainRounds && !_ready.empty(); ++round) {
        // The swap leaves `_ready` empty for handles queued by the resumed work, so the loop below
        // never walks a growing vector. Those handles run in the next round; what is left after 64
        // rounds stays queued for a later Drain.
        _draining.swap(_ready);
        for (auto h : _draining)
            Resume(h);
        _draining.clear();
    }
    _busy = false;
}

void TaskScheduler::Tick() {
    if (_busy) return;
    // Must come before `_busy` is set, because Drain returns at once while it is true.
    Drain();
    _busy = true;
    // Waits added while resuming wait for the next pass; the index loop tolerates the growth.
    size_t n = _waits.size();
    bool removed = false;
    for (size_t i = 0; i < n; ++i) {
        detail::WaitNode* w = _waits[i];
        bool due = false;
        if (w->token.IsCancellationRequested()) {
            w->canceled = true;
            due = true;
        } else {
            try {
                due = w->IsDue();
            } catch (...) {
                w->error = std::current_exception();
                due = true;
            }
        }
        if (!due) continue;
        // Cleared before the resume, since the node lives in the coroutine frame and may be gone
        // afterwards. A null instead of an erase keeps the indexes and the order of the remaining
        // waits.
        _waits[i] = nullptr;
        removed = true;
        Resume(w->handle);
    }
    if (removed) std::erase(_waits, nullptr);

    size_t m = _externals.size();
    bool droppedExternal = false;
    for (size_t i = 0; i < m; ++i) {
        auto slot = _externals[i].slot; // copy: resuming may grow the list
        // A slot that has already fired keeps its outcome even if its token is cancelled now; its
        // handle went through the queue and must not be resumed twice.
        if (!slot->fired && _externals[i].token.IsCancellationRequested()) {
            slot->fired = true;
            slot->canceled = true;
            _externals[i].slot = nullptr;
            Resume(slot->handle);
        } else if (slot->fired) {
            _externals[i].slot = nullptr;
        }
        if (!_externals[i].slot) droppedExternal = true;
    }
    if (droppedExternal) std::erase_if(_externals, [](const External& e) { return !e.slot; });
    _busy = false;
    Drain();
}

void TaskScheduler::CancelAll() {
    if (_busy) return;
    // A resumed task may catch the cancellation and wait again, so the lists are emptied
    // repeatedly, up to 16 times.
    for (int round = 0; round < 16 && (!_waits.empty() || !_externals.empty() || !_ready.empty()); ++round) {
        auto waits = std::move(_waits);
        _waits.clear();
        auto externals = std::move(_externals);
        _externals.clear();
        for (auto* w : waits) {
            w->canceled = true;
            Resume(w->handle);
        }
        for (auto& e : externals) {
            if (e.slot->fired) continue;
            e.slot->fired = true;
            e.slot->canceled = true;
            Resume(e.slot->handle);
        }
        Drain();
    }
}

size_t TaskScheduler::PendingWaits() const {
    size_t n = _waits.size();
    // Fired slots can linger here until the next Tick, so they are not counted.
    for (auto& e : _externals)
        if (e.slot && !e.slot->fired) ++n;
    return n;
}

} // namespace engine
