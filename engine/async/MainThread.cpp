#include "engine/async/MainThread.h"

#include <mutex>
#include <thread>
#include <vector>

#include "engine/async/TaskScheduler.h"
#include "engine/core/Engine.h"

namespace engine {

namespace {
struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> actions;
    std::vector<std::function<void()>> running;
};
Queue& TheQueue() {
    static Queue* q = new Queue(); // workers may still post during static destruction
    return *q;
}
} // namespace

void MainThread::Post(std::function<void()> action) {
    if (!action) return;
    auto& q = TheQueue();
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        q.actions.push_back(std::move(action));
    }
    if (IsMainThread()) Install();
}

bool MainThread::IsMainThread() {
    return std::this_thread::get_id() == TaskScheduler::Instance().MainThreadId();
}

void MainThread::Install() {
    TaskScheduler::Instance().EnsureInstalled();
}

size_t MainThread::Drain() {
    static bool draining = false;
    if (draining) return 0; // an action that drains again would walk the list being run
    auto& q = TheQueue();
    // Only the main thread drains, so `running` needs no lock; swapping keeps both capacities.
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        if (q.actions.empty()) return 0;
        q.running.swap(q.actions);
    }
    draining = true;
    size_t n = q.running.size();
    for (auto& a : q.running)
        Engine::Guard("MainThread", a);
    q.running.clear();
    draining = false;
    return n;
}

void MainThread::RunInBackground(std::function<void()> work) {
    if (!work) return;
    if (Engine::Instance().LockStep()) {
        work();
        return;
    }
    std::thread(std::move(work)).detach();
}

size_t MainThread::PendingCount() {
    auto& q = TheQueue();
    std::lock_guard<std::mutex> lock(q.mutex);
    return q.actions.size();
}

} // namespace engine
