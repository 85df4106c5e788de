/*
 * Keeps up to two scaled copies of a picture box, each tied to one Key and filled lazily. Use runs
 * first for a draw: it looks the key up, or, once the key repeats, sets up an entry with its
 * column table. Row then fills the chunks that draw touches and returns the row. Both share the
 * entries, and a clock that ranks them by last use.
 */
#include "engine/render/ScaledRows.h"

#include <algorithm>
#include <new>

namespace engine {

ScaledRows::Entry* ScaledRows::Find(const Key& key) {
    for (Entry& e : _entries)
        if (e.px && e.key == key) return &e;
    return nullptr;
}

bool ScaledRows::Use(const Key& key) {
    ++_clock;
    if (Entry* e = Find(key)) {
        e->used = _clock;
        return true;
    }
    // Only draws that found no entry go into this ring of three. The lookup comes before the
    // write, so a key cannot count as its own earlier draw.
    const bool seen = std::find(std::begin(_seen), std::end(_seen), key) != std::end(_seen);
    _seen[_next] = key;
    _next = (_next + 1) % 3;
    if (!seen || key.srcW <= 0 || key.srcH <= 0 || key.dstW <= 0 ||
        static_cast<size_t>(key.srcH) * static_cast<size_t>(key.dstW) > kMaxPixels)
        return false;
    // The width drawn least recently makes room.
    Entry& e = _entries[0].used <= _entries[1].used ? _entries[0] : _entries[1];
    // Emptied before allocating, so the old rows are not held beside the new ones; if the
    // allocation fails, the entry stays unprepared.
    e = Entry{};
    try {
        e.px = PixelBlock(static_cast<size_t>(key.srcH) * static_cast<size_t>(key.dstW));
    } catch (const std::bad_alloc&) {
        return false; // drawn by gathering texels, as without kept rows
    }
    e.key = key;
    const int chunks = (key.dstW + kChunk - 1) / kChunk;
    e.made.assign(static_cast<size_t>(key.srcH) * static_cast<size_t>(chunks), 0);
    e.columns.resize(static_cast<size_t>(key.dstW));
    for (int i = 0; i < key.dstW; ++i)
        e.columns[static_cast<size_t>(i)] = key.srcX + Column(i, key.srcW, key.dstW);
    e.used = _clock;
    return true;
}

// A chunk is copied once and not compared with `pixels` again, so the picture must not change
// while its entry lives.
const uint32_t* ScaledRows::Row(const uint32_t* pixels, int stride, const Key& key, int sy, int i0, int i1) {
    Entry* e = Find(key);
    if (!e || sy < 0 || sy >= key.srcH) return nullptr;
    const int chunks = (key.dstW + kChunk - 1) / kChunk;
    uint32_t* out = e->px.data() + static_cast<size_t>(sy) * static_cast<size_t>(key.dstW);
    uint8_t* made = e->made.data() + static_cast<size_t>(sy) * static_cast<size_t>(chunks);
    const uint32_t* s = pixels + static_cast<size_t>(key.srcY + sy) * static_cast<size_t>(stride);
    // With dstW 1300 there are 3 chunks; columns [600, 1100) touch chunks 1 and 2, and chunk 2
    // ends at 1300.
    const int c1 = std::min(chunks - 1, (std::max(i1, 1) - 1) / kChunk);
    for (int c = std::max(0, i0) / kChunk; c <= c1; ++c) {
        if (made[c]) continue;
        const int end = std::min(key.dstW, (c + 1) * kChunk);
        for (int i = c * kChunk; i < end; ++i)
            out[i] = s[e->columns[static_cast<size_t>(i)]];
        made[c] = 1;
    }
    return out;
}

int ScaledRows::Prepared() const {
    return (_entries[0].px ? 1 : 0) + (_entries[1].px ? 1 : 0);
}

void ScaledRows::Clear() {
    for (Entry& e : _entries)
        e = Entry{};
    for (Key& k : _seen)
        k = Key{};
}

} // namespace engine
