/*
 * Moves file bytes through a one-byte XOR key using POSIX calls. Open turns mode and access into
 * open flags and passes the descriptor to the new object, which closes it when destroyed. Read and
 * Write advance _position, while ReadAt takes its own offset and leaves _position alone, so the
 * two ways of reading can be mixed.
 */
#include "delivery/XOREncryptionStream.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "engine/bundle/BundleKeys.h"
#include "engine/bundle/FileByteSource.h"
#include "engine/bundle/XorCipher.h"
#include "engine/core/Debug.h"

uint8_t XOREncryptionStream::KEY() {
    return engine::BundleKeys::LevelKey();
}

std::shared_ptr<XOREncryptionStream> XOREncryptionStream::Open(const std::string& path, FileMode mode,
                                                               FileAccess access, FileShare, int, bool) {
    int flags = O_CLOEXEC;
    flags |= access == FileAccess::Read ? O_RDONLY : (access == FileAccess::Write ? O_WRONLY : O_RDWR);
    switch (mode) {
    case FileMode::CreateNew:
        flags |= O_CREAT | O_EXCL;
        break;
    case FileMode::Create:
        flags |= O_CREAT | O_TRUNC;
        break;
    case FileMode::Open:
        break;
    case FileMode::OpenOrCreate:
        flags |= O_CREAT;
        break;
    case FileMode::Truncate:
        flags |= O_TRUNC;
        break;
    case FileMode::Append:
        flags |= O_CREAT | O_APPEND;
        break;
    }
    int fd = ::open(path.c_str(), flags, 0644);
    if (fd < 0) {
        engine::Debug::LogError("XOREncryptionStream: cannot open " + path + ": " + std::strerror(errno));
        return nullptr;
    }
    return std::shared_ptr<XOREncryptionStream>(new XOREncryptionStream(fd, KEY()));
}

XOREncryptionStream::~XOREncryptionStream() {
    if (_fd >= 0) ::close(_fd);
}

int64_t XOREncryptionStream::Length() const {
    struct stat st {};
    return ::fstat(_fd, &st) == 0 ? static_cast<int64_t>(st.st_size) : 0;
}

int XOREncryptionStream::Read(uint8_t* array, int offset, int count) {
    if (!array || offset < 0 || count <= 0) return 0;
    ssize_t n;
    do {
        n = ::pread(_fd, array + offset, static_cast<size_t>(count), _position);
    } while (n < 0 && errno == EINTR);
    // End of file and a read error both return 0 and leave the position where it was.
    if (n <= 0) return 0;
    engine::XorCipher::Apply(array + offset, static_cast<size_t>(n), _key);
    _position += n;
    return static_cast<int>(n);
}

bool XOREncryptionStream::Write(const uint8_t* array, int offset, int count) {
    // A zero count succeeds even with a null array; a negative count fails.
    if (!array || offset < 0 || count <= 0) return count == 0;
    std::vector<uint8_t> scrambled(array + offset, array + offset + count);
    engine::XorCipher::Apply(scrambled.data(), scrambled.size(), _key);
    size_t done = 0;
    while (done < scrambled.size()) {
        // pwrite may take only part: if 6 of 10 bytes go out and the next call fails, the result
        // is false and _position has moved by 6.
        ssize_t n = ::pwrite(_fd, scrambled.data() + done, scrambled.size() - done, _position);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
        _position += n;
    }
    return true;
}

bool XOREncryptionStream::ReadAt(uint64_t offset, void* dst, size_t count) const {
    if (!InRange(offset, count) || !engine::FileByteSource::ReadFullyAt(_fd, offset, dst, count))
        return false;
    // The key is the same for every byte, so a range can be unscrambled without knowing where it
    // starts.
    engine::XorCipher::Apply(static_cast<uint8_t*>(dst), count, _key);
    return true;
}
