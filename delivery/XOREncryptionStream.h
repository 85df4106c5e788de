// A file stream that unscrambles a downloaded level bundle as it is read: every byte is XORed with
// the level key (setting "bundle.levelKey"). Reads and writes go through the key; the caller's
// buffer outside the bytes actually moved is left as it was. It is also a byte source, so a bundle
// streams from it and a large file is never held twice in memory.
#pragma once
#include <memory>
#include <string>

#include "engine/bundle/ByteSource.h"

enum class FileMode { CreateNew = 1, Create = 2, Open = 3, OpenOrCreate = 4, Truncate = 5, Append = 6 };
enum class FileAccess { Read = 1, Write = 2, ReadWrite = 3 };
enum class FileShare { None = 0, Read = 1, Write = 2, ReadWrite = 3 };

class XOREncryptionStream : public engine::ByteSource {
public:
    // Null (and logged) when the file cannot be opened as asked.
    static std::shared_ptr<XOREncryptionStream> Open(const std::string& path, FileMode mode,
                                                     FileAccess access = FileAccess::ReadWrite,
                                                     FileShare share = FileShare::Read, int bufferSize = 4096,
                                                     bool useAsync = false);
    ~XOREncryptionStream() override;
    XOREncryptionStream(const XOREncryptionStream&) = delete;
    XOREncryptionStream& operator=(const XOREncryptionStream&) = delete;

    static uint8_t KEY();

    // Reads up to `count` bytes into array[offset..] at the stream position; returns how many.
    int Read(uint8_t* array, int offset, int count);
    // Writes `count` bytes from array[offset..] scrambled; the caller's array is unchanged.
    bool Write(const uint8_t* array, int offset, int count);
    int64_t Position() const { return _position; }
    void Seek(int64_t position) { _position = position < 0 ? 0 : position; }
    int64_t Length() const;

    uint64_t Size() const override { return static_cast<uint64_t>(Length()); }
    bool ReadAt(uint64_t offset, void* dst, size_t count) const override;

private:
    explicit XOREncryptionStream(int fd, uint8_t key) : _fd(fd), _key(key) {}
    int _fd = -1;
    uint8_t _key;
    int64_t _position = 0;
};
