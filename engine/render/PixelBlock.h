// Pixel memory for big picture buffers, taken from the system in whole pages. The general allocator
// keeps freed blocks of a few megabytes for reuse, so a level's pictures would stay resident after the
// level is gone; these blocks go to a bounded pool instead (PixelPool), where the next level's pictures
// find them already faulted in, and whatever the pool cannot keep goes back to the system. Pages fresh
// from the system stay untouched (not resident) until written.
#pragma once
#include <cstddef>
#include <cstdint>

namespace engine {

class PixelBlock {
public:
    PixelBlock() = default;
    // Room for `pixels` pixels: a kept block from the pool when one fits, else new pages. What it holds
    // is unspecified (a reused block still holds an earlier picture's pixels), so every pixel must be
    // written before it is read. Throws std::bad_alloc when the system has no pages to give.
    explicit PixelBlock(size_t pixels);
    ~PixelBlock(); // back to the pool
    PixelBlock(PixelBlock&& o) noexcept : _data(o._data), _pixels(o._pixels), _bytes(o._bytes) {
        o._data = nullptr, o._pixels = 0, o._bytes = 0;
    }
    PixelBlock& operator=(PixelBlock&& o) noexcept;
    PixelBlock(const PixelBlock&) = delete;
    PixelBlock& operator=(const PixelBlock&) = delete;

    uint32_t* data() const { return _data; }
    size_t pixels() const { return _pixels; }
    explicit operator bool() const { return _data != nullptr; }

private:
    void Release();
    uint32_t* _data = nullptr;
    size_t _pixels = 0;
    size_t _bytes = 0; // mapped, whole pages; at least the pixels asked for
};

// The blocks pictures let go, kept for the next ones up to a cap in bytes (setting
// "render.picturePoolMB", read by Graphics::Init; about the biggest level's decoded pictures). A request
// takes the smallest kept block that holds it, cut to its size when bigger (pages unmap separately, so
// the rest stays kept as a block of its own). When none holds it, as many bytes of the oldest kept
// blocks as the new block needs go back to the system first, so keeping blocks never raises the memory
// a level needs above what the previous one left. Safe from any thread.
class PixelPool {
public:
    struct Counts {
        uint64_t taken = 0;    // blocks handed out again from the pool
        uint64_t fresh = 0;    // blocks asked of the system
        uint64_t returned = 0; // blocks let go into the pool
        uint64_t released = 0; // blocks given back to the system (past the cap, making room, cleared)
        size_t keptBytes = 0;  // held by the pool now
        size_t keptBlocks = 0;
    };
    static constexpr size_t kDefaultCapBytes = size_t{96} << 20;

    static Counts Stats();
    // Zeroes the counters (not what is kept).
    static void ResetStats();
    static size_t Cap();
    // Kept blocks past the new cap go back to the system at once.
    static void SetCap(size_t bytes);
    // Every kept block back to the system (on shutting the drawing device down).
    static void Clear();
};

// An ARGB8888 SDL_Surface* of `width` x `height` for a picture, rows packed (pitch = width * 4). A big
// one's pixels are `store`'s, a block from the pool, and unspecified: the caller writes every pixel it
// keeps, and frees the surface before `store` goes. A small one is SDL's own, cleared, and `store` is
// left empty. Null when memory ran out.
void* NewPictureSurface(int width, int height, PixelBlock& store);

} // namespace engine
