/*
 * Opens a regular file, notes its size and serves reads with pread, which takes its position as an
 * argument, so threads sharing the descriptor do not move each other's place.
 */
#include "engine/bundle/FileByteSource.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

std::shared_ptr<FileByteSource> FileByteSource::Open(const std::string& path, std::string* error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = path + ": " + std::strerror(errno);
        return nullptr;
    }
    struct stat st {};
    // No object owns the descriptor yet, so a failure here has to close it by hand.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (error) *error = path + ": not a regular file";
        ::close(fd);
        return nullptr;
    }
    return std::shared_ptr<FileByteSource>(new FileByteSource(fd, static_cast<uint64_t>(st.st_size), path));
}

FileByteSource::~FileByteSource() {
    if (_fd >= 0) ::close(_fd);
}

bool FileByteSource::ReadAt(uint64_t offset, void* dst, size_t count) const {
    return InRange(offset, count) && ReadFullyAt(_fd, offset, dst, count);
}

bool FileByteSource::ReadFullyAt(int fd, uint64_t offset, void* dst, size_t count) {
    auto* out = static_cast<uint8_t*>(dst);
    size_t done = 0;
    while (done < count) {
        // One call may deliver less than asked: after 4096 of 10000 bytes the loop asks for 5904
        // more from offset + 4096.
        ssize_t n = ::pread(fd, out + done, count - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        // Zero means the file ended before the range was filled.
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace engine
