// Runs `count` independent pieces of work on worker threads and the calling thread together, and
// returns once all have run: the decoding of a level's pictures, say. Pieces are handed out one at a
// time, so uneven pieces still share out well. It posts nothing to the main loop and knows nothing of
// tasks; a piece that throws has its exception kept and the first one rethrown after the rest ran.
#pragma once
#include <cstddef>
#include <functional>

namespace engine {

class ParallelFor {
public:
    // Threads beside the caller: the machine's cores less one, at most `maxWorkers`.
    static void Run(size_t count, const std::function<void(size_t)>& piece, size_t maxWorkers = 7);
};

} // namespace engine
