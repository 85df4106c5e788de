// A byte source that unscrambles another one as it is read, with one key over every byte (level
// bundles) or the head/tail pair (package bundles). Nothing is held twice: each read unscrambles only
// the bytes it delivers, so a large downloaded bundle streams from its file.
#pragma once
#include <memory>

#include "engine/bundle/ByteSource.h"

namespace engine {

class XorByteSource : public ByteSource {
public:
    XorByteSource(std::shared_ptr<const ByteSource> inner, uint8_t key);
    XorByteSource(std::shared_ptr<const ByteSource> inner, uint8_t headKey, uint8_t tailKey);
    uint64_t Size() const override { return _inner ? _inner->Size() : 0; }
    bool ReadAt(uint64_t offset, void* dst, size_t count) const override;

private:
    std::shared_ptr<const ByteSource> _inner;
    uint8_t _headKey;
    uint8_t _tailKey;
};

} // namespace engine
