// A big picture's rows scaled across to the width it is drawn at, kept while that width is drawn: a map
// layer that pans at one zoom is then copied row by row instead of gathered texel by texel every frame
// (rows repeat or drop vertically for free, so only the width matters). Rows are made in chunks of
// columns the first time they are drawn. A width is prepared once it has been asked for twice among the
// last few draws, so a pinch, a new width every frame, prepares nothing; two widths are kept, because a
// fractional scale rounds to two widths by turns as the map pans. Main thread only, like drawing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/PixelBlock.h"

namespace engine {

class ScaledRows {
public:
    struct Key {
        int srcX = 0, srcY = 0, srcW = 0, srcH = 0; // the box of the picture drawn
        int dstW = 0;                               // the width it is drawn at
        bool operator==(const Key&) const = default;
    };

    // Counts a draw of `key`; true when that width is prepared (Row may be called for it).
    bool Use(const Key& key);
    // Row `sy` (0 = the box's top row) of the picture scaled to the key's width, made where columns
    // [i0, i1) were not yet; `pixels` and `stride` are the picture's. Only after Use gave true.
    const uint32_t* Row(const uint32_t* pixels, int stride, const Key& key, int sy, int i0, int i1);
    // The column of the picture under each pixel of a row `dstW` wide (the texel under its centre).
    static int Column(int i, int srcW, int dstW) {
        return static_cast<int>((static_cast<int64_t>(2 * i + 1) * srcW) / (2 * static_cast<int64_t>(dstW)));
    }
    // Widths prepared now (0, 1 or 2).
    int Prepared() const;
    void Clear();

private:
    static constexpr int kChunk = 512; // columns made at once
    static constexpr size_t kMaxPixels = size_t{1} << 26;
    struct Entry {
        Key key;
        PixelBlock px;             // srcH rows of dstW, read only where a chunk was made
        std::vector<uint8_t> made; // per row, per chunk
        std::vector<int> columns;
        uint64_t used = 0;
    };
    Entry* Find(const Key& key);
    Entry _entries[2];
    Key _seen[3];
    int _next = 0;
    uint64_t _clock = 0;
};

} // namespace engine
