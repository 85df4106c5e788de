/*
 * Turns a byte source into a checked table of entries and reads their bytes on request. Open
 * validates from the outside in: magic, header checksum, header fields, table checksum, then each
 * entry, and returns an object only if all of it holds. The later methods rely on that, adding
 * offsets without checking ranges again. Entry contents are not checked at open; Read and
 * VerifyAll compare them with the stored CRC-32.
 */
#include "engine/bundle/BundleFile.h"

#include <algorithm>
#include <cstring>

#include "engine/bundle/FileByteSource.h"
#include "engine/bundle/MemoryByteSource.h"

namespace engine {

namespace {

// These readers assemble values byte by byte, so they work on unaligned data and on any host byte
// order.
uint16_t Le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint64_t Le64(const uint8_t* p) {
    return static_cast<uint64_t>(Le32(p)) | (static_cast<uint64_t>(Le32(p + 4)) << 32);
}

std::shared_ptr<BundleFile> Fail(BundleError e, std::string text, BundleError* error, std::string* message) {
    if (error) *error = e;
    if (message) *message = std::move(text);
    return nullptr;
}

} // namespace

std::shared_ptr<BundleFile> BundleFile::Open(std::shared_ptr<const ByteSource> source, BundleError* error,
                                             std::string* message) {
    if (error) *error = BundleError::None;
    if (!source) return Fail(BundleError::Io, "no source", error, message);
    const uint64_t size = source->Size();
    uint8_t h[BundleFormat::HeaderSize];
    // The magic is tested before the full header length, so a 20-byte foreign file reports
    // NotABundle, while a 5-byte one reports Truncated.
    if (size < sizeof(BundleFormat::Magic))
        return Fail(BundleError::Truncated, "shorter than a header", error, message);
    if (!source->ReadAt(0, h, sizeof(BundleFormat::Magic)))
        return Fail(BundleError::Io, "header unreadable", error, message);
    if (std::memcmp(h, BundleFormat::Magic, sizeof(BundleFormat::Magic)) != 0)
        return Fail(BundleError::NotABundle, "not a bundle (wrong magic)", error, message);
    if (size < BundleFormat::HeaderSize)
        return Fail(BundleError::Truncated, "shorter than a header", error, message);
    if (!source->ReadAt(0, h, sizeof h)) return Fail(BundleError::Io, "header unreadable", error, message);

    const uint32_t version = Le32(h + 8);
    const uint32_t flags = Le32(h + 12);
    const uint32_t count = Le32(h + 16);
    const uint32_t tableSize = Le32(h + 20);
    const uint32_t tableCrc = Le32(h + 24);
    // The last four header bytes hold the checksum of the 28 before them. Testing it ahead of the
    // fields means a damaged version number is reported as corruption, not as an unsupported
    // version.
    if (BundleFormat::Crc32(h, 28) != Le32(h + 28))
        return Fail(BundleError::CorruptHeader, "header checksum mismatch", error, message);
    if (version != BundleFormat::Version)
        return Fail(BundleError::UnsupportedVersion, "format version " + std::to_string(version), error,
                    message);
    if (flags != 0) return Fail(BundleError::CorruptHeader, "unknown header flags", error, message);
    // The product is taken in 64 bits because it can exceed 32: 200,000,000 entries need
    // 4,800,000,000 bytes. Passing this check also bounds the reserve(count) below by the table
    // size.
    if (static_cast<uint64_t>(count) * BundleFormat::EntryFixedSize > tableSize)
        return Fail(BundleError::CorruptHeader, "entry count does not fit the table", error, message);
    // size is at least HeaderSize here, so the subtraction cannot wrap. The check comes before the
    // table is allocated, so a false tableSize cannot ask for more memory than the source has
    // bytes.
    if (tableSize > size - BundleFormat::HeaderSize)
        return Fail(BundleError::Truncated, "entry table runs past the end", error, message);

    std::vector<uint8_t> table(tableSize);
    if (!source->ReadAt(BundleFormat::HeaderSize, table.data(), table.size()))
        return Fail(BundleError::Io, "entry table unreadable", error, message);
    if (BundleFormat::Crc32(table.data(), table.size()) != tableCrc)
        return Fail(BundleError::CorruptTable, "entry table checksum mismatch", error, message);

    std::shared_ptr<BundleFile> b(new BundleFile());
    b->_source = std::move(source);
    b->_dataOffset = BundleFormat::HeaderSize + tableSize;
    const uint64_t dataSize = size - b->_dataOffset;
    b->_entries.reserve(count);
    size_t pos = 0;
    for (uint32_t i = 0; i < count; ++i) {
        // pos never passes table.size(), which keeps this unsigned subtraction from wrapping.
        if (table.size() - pos < BundleFormat::EntryFixedSize)
            return Fail(BundleError::CorruptTable, "entry " + std::to_string(i) + " cut short", error,
                        message);
        const uint8_t* p = table.data() + pos;
        BundleEntry e;
        // Fixed part: length at 0, kind at 2, flags at 3, offset at 4, size at 12, CRC at 20. The
        // address follows at 24, so an entry named "a.png" takes 29 bytes.
        const uint16_t len = Le16(p);
        const uint8_t kind = p[2];
        const uint8_t eflags = p[3];
        e.offset = Le64(p + 4);
        e.size = Le64(p + 12);
        e.crc32 = Le32(p + 20);
        pos += BundleFormat::EntryFixedSize;
        if (len > table.size() - pos)
            return Fail(BundleError::CorruptTable, "entry " + std::to_string(i) + " address cut short", error,
                        message);
        e.address.assign(reinterpret_cast<const char*>(table.data() + pos), len);
        pos += len;
        if (!BundleFormat::IsValidAddress(e.address))
            return Fail(BundleError::CorruptTable, "entry " + std::to_string(i) + " has a bad address", error,
                        message);
        if (kind > static_cast<uint8_t>(BundleEntryKind::Scene) || eflags != 0)
            return Fail(BundleError::CorruptTable, "entry '" + e.address + "' has an unknown kind", error,
                        message);
        e.kind = static_cast<BundleEntryKind>(kind);
        // Compares by subtraction because offset + size could overflow. With 100 data bytes,
        // offset 90 and size 20 fail as 20 > 10; an empty entry at offset 100 passes.
        if (e.offset > dataSize || e.size > dataSize - e.offset)
            return Fail(BundleError::EntryOutOfRange, "entry '" + e.address + "' lies outside the data",
                        error, message);
        // Stores the position that the push_back below will fill. It has to run first, since
        // moving e takes its address away.
        if (!b->_index.emplace(e.address, b->_entries.size()).second)
            return Fail(BundleError::DuplicateAddress, "address '" + e.address + "' appears twice", error,
                        message);
        b->_entries.push_back(std::move(e));
    }
    // The entries must use up the table exactly; leftover bytes mean that count and table
    // disagree.
    if (pos != table.size())
        return Fail(BundleError::CorruptTable, "trailing bytes in the entry table", error, message);
    return b;
}

std::shared_ptr<BundleFile> BundleFile::OpenMemory(std::vector<uint8_t> bytes, BundleError* error,
                                                   std::string* message) {
    return Open(std::make_shared<MemoryByteSource>(std::move(bytes)), error, message);
}

std::shared_ptr<BundleFile> BundleFile::OpenFile(const std::string& path, BundleError* error,
                                                 std::string* message) {
    std::string why;
    auto src = FileByteSource::Open(path, &why);
    if (!src) return Fail(BundleError::Io, why, error, message);
    return Open(std::move(src), error, message);
}

const BundleEntry* BundleFile::Find(const std::string& address) const {
    auto it = _index.find(address);
    // The pointer leads into _entries, which does not change after Open, so it is valid as long as
    // this object lives.
    return it == _index.end() ? nullptr : &_entries[it->second];
}

std::vector<std::string> BundleFile::GetAllAssetNames() const {
    std::vector<std::string> out;
    for (auto& e : _entries)
        if (e.kind != BundleEntryKind::Scene) out.push_back(e.address);
    return out;
}

std::vector<std::string> BundleFile::GetAllScenePaths() const {
    std::vector<std::string> out;
    for (auto& e : _entries)
        if (e.kind == BundleEntryKind::Scene) out.push_back(e.address);
    return out;
}

BundleError BundleFile::Read(const std::string& address, std::vector<uint8_t>& out) const {
    const BundleEntry* e = Find(address);
    if (!e) return BundleError::NotFound;
    // Guards the cast below where size_t is narrower than the 64-bit size. This return and
    // NotFound leave out untouched, while the later failures empty it.
    if (e->size > out.max_size()) return BundleError::Io;
    out.resize(static_cast<size_t>(e->size));
    if (!_source->ReadAt(_dataOffset + e->offset, out.data(), out.size())) {
        out.clear();
        return BundleError::Io;
    }
    if (BundleFormat::Crc32(out.data(), out.size()) != e->crc32) {
        out.clear();
        return BundleError::CrcMismatch;
    }
    return BundleError::None;
}

BundleError BundleFile::ReadText(const std::string& address, std::string& out) const {
    std::vector<uint8_t> bytes;
    BundleError e = Read(address, bytes);
    // bytes is empty after any failure, so out is then cleared too, even for NotFound.
    out.assign(bytes.begin(), bytes.end());
    return e;
}

BundleError BundleFile::VerifyAll(std::string* badAddress) const {
    // A fixed buffer keeps memory use independent of entry size. A 150,000-byte entry is read as
    // 65,536, 65,536 and 18,928 bytes.
    std::vector<uint8_t> buf(64 * 1024);
    for (auto& e : _entries) {
        uint32_t c = 0;
        uint64_t done = 0;
        while (done < e.size) {
            size_t step = static_cast<size_t>(std::min<uint64_t>(buf.size(), e.size - done));
            if (!_source->ReadAt(_dataOffset + e.offset + done, buf.data(), step)) {
                if (badAddress) *badAddress = e.address;
                return BundleError::Io;
            }
            // Passing the previous result as the seed makes the chunks add up to the CRC of the
            // whole entry. An empty entry skips the loop and must have a stored CRC of 0.
            c = BundleFormat::Crc32(buf.data(), step, c);
            done += step;
        }
        if (c != e.crc32) {
            if (badAddress) *badAddress = e.address;
            return BundleError::CrcMismatch;
        }
    }
    return BundleError::None;
}

} // namespace engine
