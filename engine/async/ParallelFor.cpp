/*
 * The caller and its helper threads run the same loop over one shared counter, so the work
 * finishes even if no helper can be started.
 */
#include "engine/async/ParallelFor.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

void ParallelFor::Run(size_t count, const std::function<void(size_t)>& piece, size_t maxWorkers) {
    if (count == 0 || !piece) return;
    std::atomic<size_t> next{0};
    std::mutex mutex;
    std::exception_ptr first;
    auto work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < count;) {
            try {
                piece(i);
            } catch (...) {
                std::lock_guard lock(mutex);
                // Keeps the exception caught earliest, not the one with the lowest index.
                if (!first) first = std::current_exception();
            }
        }
    };
    const size_t cores = std::max<unsigned>(1, std::thread::hardware_concurrency());
    // The caller takes a share too: 3 pieces on 8 cores give min(2, 7, 7) = 2 helpers.
    const size_t workers = std::min({count - 1, cores - 1, maxWorkers});
    std::vector<std::thread> threads;
    threads.reserve(workers);
    for (size_t k = 0; k < workers; ++k) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error&) {
            break; // no more threads to be had: the others and the caller share the pieces
        }
    }
    work();
    // Helpers use this frame's locals by reference, so they must end before it unwinds; after the
    // joins `first` needs no lock.
    for (std::thread& t : threads)
        t.join();
    if (first) std::rethrow_exception(first);
}

} // namespace engine
