// The way back to the main loop for work done on other threads: a locked queue of actions drained
// once per frame in the completions phase, each action guarded. It never resumes a coroutine on
// the calling thread; a worker completes a TaskCompletionSource by posting the completion here.
#pragma once
#include <cstddef>
#include <functional>

namespace engine {

class MainThread {
public:
    // Any thread. Actions posted while a drain runs wait for the next frame.
    static void Post(std::function<void()> action);
    // True on the thread that runs the engine loop (known once the task system is hooked in).
    static bool IsMainThread();
    // Main thread: hooks the queue into the loop. Creating any task or completion source does this;
    // call it before starting a worker that posts plain actions and nothing else.
    static void Install();
    // Main thread: runs what was queued before the call; returns how many actions ran.
    static size_t Drain();
    static size_t PendingCount();

    // Runs `work` on a worker thread of its own; it reports back through Post. In a lock-step run
    // the work runs at once on the calling thread instead, so its completion is queued in the order
    // the work was started and is there for the next drain whatever the machine's speed.
    static void RunInBackground(std::function<void()> work);
};

} // namespace engine
