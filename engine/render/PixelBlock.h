// Pixel memory for big picture buffers, taken from the system in whole pages and given back to it when
// freed. The general allocator keeps freed blocks of a few megabytes for reuse, so a level's pictures
// would stay resident after the level is gone; pages also stay untouched (not resident) until written.
#pragma once
#include <cstddef>
#include <cstdint>

namespace engine {

class PixelBlock {
public:
    PixelBlock() = default;
    // Throws std::bad_alloc when the system has no pages to give.
    explicit PixelBlock(size_t pixels);
    ~PixelBlock();
    PixelBlock(PixelBlock&& o) noexcept : _data(o._data), _pixels(o._pixels) { o._data = nullptr, o._pixels = 0; }
    PixelBlock& operator=(PixelBlock&& o) noexcept;
    PixelBlock(const PixelBlock&) = delete;
    PixelBlock& operator=(const PixelBlock&) = delete;

    uint32_t* data() const { return _data; }
    size_t pixels() const { return _pixels; }
    explicit operator bool() const { return _data != nullptr; }

private:
    uint32_t* _data = nullptr;
    size_t _pixels = 0;
};

} // namespace engine
