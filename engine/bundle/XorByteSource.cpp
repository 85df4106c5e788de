/*
 * Reads from the inner source straight into the caller's buffer and unscrambles it there; the
 * single-key form is the head/tail form with both keys equal.
 */
#include "engine/bundle/XorByteSource.h"

#include "engine/bundle/XorCipher.h"

namespace engine {

XorByteSource::XorByteSource(std::shared_ptr<const ByteSource> inner, uint8_t key)
    : _inner(std::move(inner)), _headKey(key), _tailKey(key) {}

XorByteSource::XorByteSource(std::shared_ptr<const ByteSource> inner, uint8_t headKey, uint8_t tailKey)
    : _inner(std::move(inner)), _headKey(headKey), _tailKey(tailKey) {}

bool XorByteSource::ReadAt(uint64_t offset, void* dst, size_t count) const {
    if (!_inner || !_inner->ReadAt(offset, dst, count)) return false;
    // The head/tail border depends on the size of the whole source, so that size and the window's
    // offset go along.
    XorCipher::ApplyHeadTailAt(static_cast<uint8_t*>(dst), count, offset, _inner->Size(), _headKey, _tailKey);
    return true;
}

} // namespace engine
