// An opened bundle container: its entry table, read and checked once at open, and its bytes, read on
// demand from the byte source it keeps for its whole life (memory, a file, a scrambled file).
// It only hands out bytes; turning them into templates, sprites or clips is the asset resolver's job.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/bundle/BundleFormat.h"
#include "engine/bundle/ByteSource.h"

namespace engine {

struct BundleEntry {
    std::string address;
    BundleEntryKind kind = BundleEntryKind::Data;
    uint64_t offset = 0; // from the start of the data section
    uint64_t size = 0;
    uint32_t crc32 = 0;
};

class BundleFile {
public:
    // Reads and checks the header and the entry table. Null with `error` (and a human-readable
    // `message`) set on a truncated, foreign or corrupt source; never throws.
    static std::shared_ptr<BundleFile> Open(std::shared_ptr<const ByteSource> source,
                                            BundleError* error = nullptr, std::string* message = nullptr);
    static std::shared_ptr<BundleFile> OpenMemory(std::vector<uint8_t> bytes, BundleError* error = nullptr,
                                                  std::string* message = nullptr);
    static std::shared_ptr<BundleFile> OpenFile(const std::string& path, BundleError* error = nullptr,
                                                std::string* message = nullptr);

    const std::vector<BundleEntry>& Entries() const { return _entries; }
    bool Contains(const std::string& address) const { return _index.count(address) != 0; }
    const BundleEntry* Find(const std::string& address) const;
    std::vector<std::string> GetAllAssetNames() const;
    std::vector<std::string> GetAllScenePaths() const;

    // The entry's bytes, checked against its CRC-32. NotFound, Io or CrcMismatch on failure.
    BundleError Read(const std::string& address, std::vector<uint8_t>& out) const;
    BundleError ReadText(const std::string& address, std::string& out) const;
    // Checks every entry's CRC-32 (the packer's self-check and the fuzzer use it).
    BundleError VerifyAll(std::string* badAddress = nullptr) const;

    uint64_t DataOffset() const { return _dataOffset; }
    const std::shared_ptr<const ByteSource>& Source() const { return _source; }

private:
    BundleFile() = default;
    std::shared_ptr<const ByteSource> _source;
    std::vector<BundleEntry> _entries;
    std::map<std::string, size_t> _index;
    uint64_t _dataOffset = 0;
};

} // namespace engine
