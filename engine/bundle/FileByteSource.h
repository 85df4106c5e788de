// A byte source over a file kept open for the source's whole life, read with positioned reads, so a
// bundle streams its entries on demand and the file may be deleted (unlinked) while it is loaded.
// The size is taken once at open; a file that shrinks afterwards makes reads fail, not crash.
#pragma once
#include <memory>
#include <string>

#include "engine/bundle/ByteSource.h"

namespace engine {

class FileByteSource : public ByteSource {
public:
    // Null (with the reason in `error` when given) when the file cannot be opened for reading.
    static std::shared_ptr<FileByteSource> Open(const std::string& path, std::string* error = nullptr);
    ~FileByteSource() override;
    FileByteSource(const FileByteSource&) = delete;
    FileByteSource& operator=(const FileByteSource&) = delete;

    uint64_t Size() const override { return _size; }
    bool ReadAt(uint64_t offset, void* dst, size_t count) const override;
    const std::string& Path() const { return _path; }

    // Positioned read of exactly `count` bytes from an open descriptor, retried when interrupted; false
    // on an error or an early end of file. For other sources over a descriptor of their own.
    static bool ReadFullyAt(int fd, uint64_t offset, void* dst, size_t count);

private:
    FileByteSource(int fd, uint64_t size, std::string path) : _fd(fd), _size(size), _path(std::move(path)) {}
    int _fd = -1;
    uint64_t _size = 0;
    std::string _path;
};

} // namespace engine
