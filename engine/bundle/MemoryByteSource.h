// A byte source over a buffer it owns (a packaged bundle read whole and unscrambled in memory).
// It never copies on read beyond the caller's buffer and does not watch the file it came from.
#pragma once
#include <vector>

#include "engine/bundle/ByteSource.h"

namespace engine {

class MemoryByteSource : public ByteSource {
public:
    explicit MemoryByteSource(std::vector<uint8_t> bytes) : _bytes(std::move(bytes)) {}
    uint64_t Size() const override { return _bytes.size(); }
    bool ReadAt(uint64_t offset, void* dst, size_t count) const override;
    const std::vector<uint8_t>& Bytes() const { return _bytes; }

private:
    std::vector<uint8_t> _bytes;
};

} // namespace engine
