// The two byte-scrambling schemes of our bundle files: one key over every byte (level bundles) and
// a head key over the first quarter with a tail key over the rest (package bundles). Both are their
// own inverse. This is obfuscation of shipped data, not encryption: it protects nothing secret.
#pragma once
#include <cstddef>
#include <cstdint>

namespace engine {

class XorCipher {
public:
    // XORs `count` bytes with `key`, a machine word at a time.
    static void Apply(uint8_t* data, size_t count, uint8_t key);
    // Head/tail scheme over a whole file of `count` bytes: bytes [0, count / 4) take `headKey`, the
    // rest `tailKey` (so a file shorter than 4 bytes takes the tail key alone).
    static void ApplyHeadTail(uint8_t* data, size_t count, uint8_t headKey, uint8_t tailKey);
    // The head/tail scheme for a window [offset, offset + count) of a file of `fileSize` bytes, so a
    // stream can unscramble the chunk it just read.
    static void ApplyHeadTailAt(uint8_t* data, size_t count, uint64_t offset, uint64_t fileSize,
                                uint8_t headKey, uint8_t tailKey);
};

} // namespace engine
