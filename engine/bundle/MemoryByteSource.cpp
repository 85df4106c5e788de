/*
 * Checks the range and copies from the owned buffer; a zero-byte read within range succeeds
 * without touching dst.
 */
#include "engine/bundle/MemoryByteSource.h"

#include <cstring>

namespace engine {

bool MemoryByteSource::ReadAt(uint64_t offset, void* dst, size_t count) const {
    if (!InRange(offset, count)) return false;
    if (count) std::memcpy(dst, _bytes.data() + offset, count);
    return true;
}

} // namespace engine
