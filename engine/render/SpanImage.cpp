/*
 * Packs the non-transparent runs of a picture into pixel blocks and reads them back by position.
 * AddRow must be called once per row, top to bottom, since a row's index is just its place in the
 * row table. At and ExpandRow find their pixels through that table and the spans.
 */
#include "engine/render/SpanImage.h"

#include <algorithm>
#include <cstring>

namespace engine {

SpanImage::SpanImage(int width, int height) : _width(width), _height(height) {
    _rowStart.reserve(static_cast<size_t>(height) + 1);
}

void SpanImage::AddRow(const uint32_t* row) {
    int x = 0;
    while (x < _width) {
        while (x < _width && (row[x] >> 24) == 0)
            ++x;
        if (x == _width) break;
        int start = x;
        while (x < _width && (row[x] >> 24) != 0)
            ++x;
        const uint32_t n = static_cast<uint32_t>(x - start);
        // A run that does not fit leaves the block's tail unused. `_used` starts at a full block,
        // so the first run opens one.
        if (_used + n > kBlockSize) {
            _blocks.emplace_back(kBlockSize);
            _used = 0;
        }
        // Block index above, position below: block 2, position 5 gives 2 * 262144 + 5 = 524293.
        const uint32_t offset = static_cast<uint32_t>(_blocks.size() - 1) << kBlockBits | _used;
        std::memcpy(_blocks.back().data() + _used, row + start, n * sizeof(uint32_t));
        _used += n;
        _covered += n;
        _spans.push_back({start, static_cast<int32_t>(n), offset});
    }
    // Pushed for a clear row too, which then has equal start and end and so no spans.
    _rowStart.push_back(static_cast<uint32_t>(_spans.size()));
}

size_t SpanImage::Bytes() const {
    return _blocks.size() * kBlockSize * sizeof(uint32_t) + _spans.capacity() * sizeof(Span) +
           _rowStart.capacity() * sizeof(uint32_t);
}

uint32_t SpanImage::At(int x, int y) const {
    if (y < 0 || y >= rows() || x < 0 || x >= _width) return 0;
    int n = 0;
    const Span* s = RowSpans(y, n);
    // The last span starting at or before x.
    const Span* end = s + n;
    const Span* it = std::upper_bound(s, end, x, [](int v, const Span& sp) { return v < sp.x; });
    if (it == s) return 0;
    --it;
    // With runs at 2 (length 3) and 10, x = 4 reads the first run's third pixel, while x = 6 lies
    // past its end at 5 and gives 0.
    return x < it->x + it->length ? Pixels(*it)[x - it->x] : 0;
}

void SpanImage::ExpandRow(int y, uint32_t* out) const {
    std::memset(out, 0, static_cast<size_t>(_width) * sizeof(uint32_t));
    if (y < 0 || y >= rows()) return;
    int n = 0;
    const Span* s = RowSpans(y, n);
    for (int i = 0; i < n; ++i)
        std::memcpy(out + s[i].x, Pixels(s[i]), static_cast<size_t>(s[i].length) * 4);
}

void SpanImage::Finish() {
    _spans.shrink_to_fit();
    _rowStart.shrink_to_fit();
}

} // namespace engine
