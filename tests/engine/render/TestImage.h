// A 32-bit picture in memory for the rasterizer tests: its pixels, and the target, source and box
// the rasterizer takes.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/Rasterizer.h"

namespace vt_test {

struct Image {
    int width, height;
    std::vector<uint32_t> px;
    Image(int w, int h, uint32_t fill) : width(w), height(h), px(static_cast<size_t>(w) * h, fill) {}
    engine::Rasterizer::Target target() { return {px.data(), width, height, width}; }
    engine::Rasterizer::Source source() const { return {px.data(), width, height, width}; }
    engine::Rasterizer::Box whole() const { return {0, 0, width, height}; }
    engine::Rasterizer::Rgba at(int x, int y) const {
        return engine::Rasterizer::Unpack(px[static_cast<size_t>(y) * width + x]);
    }
};

} // namespace vt_test
