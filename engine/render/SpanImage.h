// A picture kept as the runs of pixels that are not wholly transparent, row by row (a span table per
// row and the covered pixels packed behind it): a map layer that is mostly clear, like a foreground of
// a few props, costs its covered pixels rather than its whole area, and drawing it blends only them.
// It is built once and then only read; it does not decode or draw anything itself.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/PixelBlock.h"

namespace engine {

class SpanImage {
public:
    struct Span {
        int32_t x = 0;
        int32_t length = 0;
        uint32_t offset = 0; // of its first pixel in the pixel blocks (see Pixels)
    };

    SpanImage() = default;
    SpanImage(int width, int height);

    int width() const { return _width; }
    int height() const { return _height; }
    // Rows added so far; the picture is complete once it equals height().
    int rows() const { return static_cast<int>(_rowStart.size()) - 1; }
    // Appends the next row, `width` ARGB pixels, keeping the runs whose alpha is not 0.
    void AddRow(const uint32_t* row);
    // The spans of row `y`, left to right, and how many.
    const Span* RowSpans(int y, int& count) const {
        count = static_cast<int>(_rowStart[static_cast<size_t>(y) + 1] - _rowStart[static_cast<size_t>(y)]);
        return _spans.data() + _rowStart[static_cast<size_t>(y)];
    }
    // The span's pixels, length of them.
    const uint32_t* Pixels(const Span& s) const {
        return _blocks[s.offset >> kBlockBits].data() + (s.offset & (kBlockSize - 1));
    }
    size_t CoveredPixels() const { return _covered; }
    // Bytes held (pixels and tables).
    size_t Bytes() const;
    // The pixel at (x, y), transparent black where nothing covers it.
    uint32_t At(int x, int y) const;
    // Row `y` written out whole into `out` (width() pixels, 0 where clear).
    void ExpandRow(int y, uint32_t* out) const;
    // Gives back the unused capacity of the tables once the last row is in.
    void Finish();

private:
    int _width = 0, _height = 0;
    std::vector<uint32_t> _rowStart{0}; // rows() + 1 entries into _spans
    std::vector<Span> _spans;
    // Pixels go into fixed blocks that never move, so building needs no copy of what is already in;
    // a span never crosses a block (a row is at most 16384 pixels).
    static constexpr int kBlockBits = 18;
    static constexpr uint32_t kBlockSize = 1u << kBlockBits;
    std::vector<PixelBlock> _blocks;
    uint32_t _used = kBlockSize; // pixels used in the last block
    size_t _covered = 0;
};

} // namespace engine
