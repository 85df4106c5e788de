/*
 * Recycles the memory of large pictures, so replacing one usually costs no new mapping. A
 * PixelBlock owns whole pages that it cuts from a kept block or maps afresh; on release they go
 * back to one process-wide pool, which unmaps its oldest blocks once it holds more than its cap.
 * One mutex guards the pool, and each path collects the blocks to drop under the lock and unmaps
 * them after it. NewPictureSurface wraps such a block in an SDL surface, leaving small pictures to
 * SDL.
 */
#include "engine/render/PixelBlock.h"

#include <SDL.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <new>
#include <vector>

namespace engine {

namespace {

// Pictures below this many pixels keep SDL's own memory: the general allocator reuses such small
// blocks well, and a whole page each would waste more than it saves.
constexpr size_t kPooledPixels = size_t{1} << 16;

size_t PageSize() {
    static const size_t page = [] {
        long p = sysconf(_SC_PAGESIZE);
        return p > 0 ? static_cast<size_t>(p) : size_t{4096};
    }();
    return page;
}

// Rounds up to a page multiple: with 4096-byte pages, 5000 bytes become 8192. Cutting a block
// relies on this, since both parts must start on a page boundary to be unmapped separately.
size_t WholePages(size_t bytes) {
    const size_t page = PageSize();
    return (bytes + page - 1) / page * page;
}

struct Kept {
    void* data;
    size_t bytes;
    uint64_t age; // when it was let go: the oldest go first
};

struct Pool {
    std::mutex mutex;
    std::vector<Kept> kept;
    size_t keptBytes = 0;
    size_t cap = PixelPool::kDefaultCapBytes;
    uint64_t clock = 0;
    PixelPool::Counts counts;

    // Takes the oldest kept blocks out until `bytes` more are freed or `keptBytes` is at most `limit`
    // (whichever `bytes` is zero for), into `out`, to be unmapped outside the lock.
    void TakeOldest(size_t bytes, size_t limit, std::vector<Kept>& out) {
        size_t freed = 0;
        // With `bytes` set, `limit` is ignored and the loop may empty the pool without reaching
        // the amount.
        while (!kept.empty() && (bytes ? freed < bytes : keptBytes > limit)) {
            auto oldest = std::min_element(kept.begin(), kept.end(),
                                           [](const Kept& a, const Kept& b) { return a.age < b.age; });
            out.push_back(*oldest);
            ++counts.released;
            freed += oldest->bytes;
            keptBytes -= oldest->bytes;
            *oldest = kept.back();
            kept.pop_back();
        }
    }
};

Pool& P() {
    static Pool* pool = new Pool(); // blocks are let go until the very end of the process
    return *pool;
}

void Unmap(const std::vector<Kept>& blocks) {
    for (const Kept& k : blocks)
        munmap(k.data, k.bytes);
}

} // namespace

// Zero pixels makes an empty block without touching the pool. A reused block still holds its
// earlier pixels, while a fresh mapping reads as zeros.
PixelBlock::PixelBlock(size_t pixels) : _pixels(pixels) {
    if (pixels == 0) return;
    if (pixels > (SIZE_MAX - PageSize()) / sizeof(uint32_t)) throw std::bad_alloc(); // whole pages would wrap
    const size_t need = WholePages(pixels * sizeof(uint32_t));
    Pool& pool = P();
    std::vector<Kept> making;
    {
        std::lock_guard lock(pool.mutex);
        // The smallest kept block that holds the request; a bigger one is cut, its rest kept.
        auto best = pool.kept.end();
        for (auto it = pool.kept.begin(); it != pool.kept.end(); ++it)
            if (it->bytes >= need && (best == pool.kept.end() || it->bytes < best->bytes)) best = it;
        if (best != pool.kept.end()) {
            _data = static_cast<uint32_t*>(best->data);
            _bytes = need;
            pool.keptBytes -= need;
            // A 12-page block asked for 5 pages gives its first 5 and stays in the pool as 7 pages
            // at the later address, with its age unchanged.
            if (best->bytes > need) {
                best->data = static_cast<char*>(best->data) + need;
                best->bytes -= need;
            } else {
                *best = pool.kept.back();
                pool.kept.pop_back();
            }
            ++pool.counts.taken;
        } else {
            // Nothing kept is big enough, so at least as much as is about to be mapped is given up
            // first, if the pool has it. For 5 pages with blocks of 3 and 4 kept, both go.
            pool.TakeOldest(need, 0, making);
            ++pool.counts.fresh;
        }
    }
    Unmap(making);
    if (_data) return;
    void* p = mmap(nullptr, need, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) {
        _pixels = 0;
        throw std::bad_alloc();
    }
    _data = static_cast<uint32_t*>(p);
    _bytes = need;
}

void PixelBlock::Release() {
    if (!_data) return;
    Pool& pool = P();
    std::vector<Kept> over;
    {
        std::lock_guard lock(pool.mutex);
        // A block larger than the cap goes straight to unmapping; put in the pool, it would push
        // out every older block and then itself.
        if (_bytes <= pool.cap) {
            pool.kept.push_back({_data, _bytes, ++pool.clock});
            pool.keptBytes += _bytes;
            ++pool.counts.returned;
            pool.TakeOldest(0, pool.cap, over);
        } else {
            over.push_back({_data, _bytes, 0});
            ++pool.counts.released;
        }
    }
    Unmap(over);
    _data = nullptr;
    _pixels = _bytes = 0;
}

PixelBlock::~PixelBlock() {
    Release();
}

PixelBlock& PixelBlock::operator=(PixelBlock&& o) noexcept {
    // Without this check, self-assignment would release the block and then lose it.
    if (this != &o) {
        Release();
        _data = o._data;
        _pixels = o._pixels;
        _bytes = o._bytes;
        o._data = nullptr;
        o._pixels = o._bytes = 0;
    }
    return *this;
}

PixelPool::Counts PixelPool::Stats() {
    Pool& pool = P();
    std::lock_guard lock(pool.mutex);
    Counts c = pool.counts;
    c.keptBytes = pool.keptBytes;
    c.keptBlocks = pool.kept.size();
    return c;
}

void PixelPool::ResetStats() {
    Pool& pool = P();
    std::lock_guard lock(pool.mutex);
    // Only the running counters restart; Stats reads the kept bytes and blocks from the pool
    // itself.
    pool.counts = {};
}

size_t PixelPool::Cap() {
    Pool& pool = P();
    std::lock_guard lock(pool.mutex);
    return pool.cap;
}

void PixelPool::SetCap(size_t bytes) {
    Pool& pool = P();
    std::vector<Kept> over;
    {
        std::lock_guard lock(pool.mutex);
        pool.cap = bytes;
        pool.TakeOldest(0, bytes, over);
    }
    Unmap(over);
}

void PixelPool::Clear() {
    Pool& pool = P();
    std::vector<Kept> all;
    {
        std::lock_guard lock(pool.mutex);
        // Zero for both arguments means down to nothing kept. Blocks in use are not in the pool
        // and stay valid.
        pool.TakeOldest(0, 0, all);
    }
    Unmap(all);
}

// The pixels of a pooled surface belong to `store`, and SDL_FreeSurface leaves them alone, so
// `store` must outlive the surface. An empty `store` beside a non-null result means SDL owns the
// pixels: 256x256 is the smallest square that is pooled.
void* NewPictureSurface(int width, int height, PixelBlock& store) {
    constexpr Uint32 kFormat = SDL_PIXELFORMAT_ARGB8888;
    // Letting the old block go first lets the new picture reuse it, so a surface still drawn from
    // `store` must be finished with before this call.
    store = PixelBlock();
    if (width <= 0 || height <= 0) return nullptr;
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (pixels < kPooledPixels) return SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kFormat);
    try {
        store = PixelBlock(pixels);
    } catch (const std::bad_alloc&) {
        SDL_OutOfMemory();
        return nullptr;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(store.data(), width, height, 32, width * 4, kFormat);
    if (!s) store = PixelBlock();
    return s;
}

} // namespace engine
