// A random-access, read-only run of bytes that a bundle is read from: a memory buffer, an open file or
// a scrambled file seen through its key. Reads past the end fail instead of returning garbage.
// Sources are shared by the bundles reading them and are safe to read from several threads.
#pragma once
#include <cstddef>
#include <cstdint>

namespace engine {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual uint64_t Size() const = 0;
    // Copies exactly `count` bytes from `offset` into `dst`; false (and `dst` unspecified) when the
    // range does not lie inside the source or the underlying read fails.
    virtual bool ReadAt(uint64_t offset, void* dst, size_t count) const = 0;

protected:
    bool InRange(uint64_t offset, size_t count) const {
        uint64_t size = Size();
        return offset <= size && count <= size - offset;
    }
};

} // namespace engine
