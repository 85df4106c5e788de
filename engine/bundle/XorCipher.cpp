/*
 * XORs bytes in place, in steps of 32, then 8, then 1, and builds the head/tail scheme from two
 * such passes split at a quarter of the file size.
 */
#include "engine/bundle/XorCipher.h"

#include <algorithm>
#include <cstring>

namespace engine {

void XorCipher::Apply(uint8_t* data, size_t count, uint8_t key) {
    if (!data || !count || key == 0) return;
    // Repeats the key in all eight bytes, so 0x5A becomes 0x5A5A5A5A5A5A5A5A and byte order does
    // not matter.
    const uint64_t wide = 0x0101010101010101ull * key;
    size_t i = 0;
    // Four words per step with memcpy keeps it alignment-safe and lets the compiler use vector loads.
    for (; i + 32 <= count; i += 32) {
        uint64_t w[4];
        std::memcpy(w, data + i, 32);
        w[0] ^= wide;
        w[1] ^= wide;
        w[2] ^= wide;
        w[3] ^= wide;
        std::memcpy(data + i, w, 32);
    }
    for (; i + 8 <= count; i += 8) {
        uint64_t w;
        std::memcpy(&w, data + i, 8);
        w ^= wide;
        std::memcpy(data + i, &w, 8);
    }
    for (; i < count; ++i)
        data[i] ^= key;
}

void XorCipher::ApplyHeadTail(uint8_t* data, size_t count, uint8_t headKey, uint8_t tailKey) {
    ApplyHeadTailAt(data, count, 0, count, headKey, tailKey);
}

void XorCipher::ApplyHeadTailAt(uint8_t* data, size_t count, uint64_t offset, uint64_t fileSize,
                                uint8_t headKey, uint8_t tailKey) {
    if (!data || !count) return;
    const uint64_t headEnd = fileSize / 4;
    size_t headCount = 0;
    // In a 100-byte file the head ends at 25: a window of 10 bytes from offset 20 has 5 head and 5
    // tail bytes, and a window from offset 25 on has no head bytes.
    if (offset < headEnd) headCount = static_cast<size_t>(std::min<uint64_t>(headEnd - offset, count));
    Apply(data, headCount, headKey);
    Apply(data + headCount, count - headCount, tailKey);
}

} // namespace engine
