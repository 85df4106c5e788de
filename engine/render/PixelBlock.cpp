#include "engine/render/PixelBlock.h"

#include <sys/mman.h>

#include <new>

namespace engine {

PixelBlock::PixelBlock(size_t pixels) : _pixels(pixels) {
    if (pixels == 0) return;
    void* p = mmap(nullptr, pixels * sizeof(uint32_t), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    _data = static_cast<uint32_t*>(p);
}

PixelBlock::~PixelBlock() {
    if (_data) munmap(_data, _pixels * sizeof(uint32_t));
}

PixelBlock& PixelBlock::operator=(PixelBlock&& o) noexcept {
    if (this != &o) {
        if (_data) munmap(_data, _pixels * sizeof(uint32_t));
        _data = o._data;
        _pixels = o._pixels;
        o._data = nullptr;
        o._pixels = 0;
    }
    return *this;
}

} // namespace engine
