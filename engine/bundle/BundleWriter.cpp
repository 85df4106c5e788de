/*
 * Collects entries in memory and lays them out as one buffer: a fixed header, a table with a row
 * per entry, then the entries' bytes back to back. Finish walks the same list twice, first for the
 * table and then for the bytes, and the offsets hold only because both walks keep the same order.
 * Numbers are shifted out low byte first, whatever the machine's own byte order.
 */
#include "engine/bundle/BundleWriter.h"

#include <cstring>

#include "engine/core/Debug.h"

namespace engine {

namespace {
void Put16(std::vector<uint8_t>& o, uint16_t v) {
    o.push_back(static_cast<uint8_t>(v));
    o.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& o, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        o.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put64(std::vector<uint8_t>& o, uint64_t v) {
    for (int i = 0; i < 8; ++i)
        o.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Set32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}
} // namespace

bool BundleWriter::Add(const std::string& address, std::vector<uint8_t> bytes) {
    return Add(address, BundleFormat::KindForAddress(address), std::move(bytes));
}

bool BundleWriter::Add(const std::string& address, BundleEntryKind kind, std::vector<uint8_t> bytes) {
    if (!BundleFormat::IsValidAddress(address)) {
        Debug::LogError("BundleWriter: invalid address '" + address + "'");
        return false;
    }
    for (auto& e : _entries) {
        if (e.address == address) {
            Debug::LogError("BundleWriter: address '" + address + "' added twice");
            return false;
        }
    }
    _entries.push_back({address, kind, std::move(bytes)});
    return true;
}

std::vector<uint8_t> BundleWriter::Finish() const {
    std::vector<uint8_t> table;
    // Offsets count from the end of the table, not from the start of the container: entries of 10
    // and 5 bytes get offsets 0 and 10.
    uint64_t offset = 0;
    for (auto& e : _entries) {
        // The fixed part of a row takes 24 bytes (2 + 1 + 1 + 8 + 8 + 4), so an address of 10
        // characters makes a row of 34.
        Put16(table, static_cast<uint16_t>(e.address.size()));
        table.push_back(static_cast<uint8_t>(e.kind));
        table.push_back(0);
        Put64(table, offset);
        Put64(table, e.bytes.size());
        Put32(table, BundleFormat::Crc32(e.bytes.data(), e.bytes.size()));
        table.insert(table.end(), e.address.begin(), e.address.end());
        offset += e.bytes.size();
    }
    std::vector<uint8_t> header;
    Put32(header, BundleFormat::Version);
    Put32(header, 0);
    Put32(header, static_cast<uint32_t>(_entries.size()));
    Put32(header, static_cast<uint32_t>(table.size()));
    Put32(header, BundleFormat::Crc32(table.data(), table.size()));
    std::vector<uint8_t> out(BundleFormat::HeaderSize + table.size() + offset);
    std::memcpy(out.data(), BundleFormat::Magic, sizeof(BundleFormat::Magic));
    std::memcpy(out.data() + 8, header.data(), header.size());
    // The five fields fill bytes 8 to 27, so this checksum must wait until magic and fields are in
    // place; it covers bytes 0 to 27 and sits right behind them.
    Set32(out.data() + 28, BundleFormat::Crc32(out.data(), 28));
    size_t pos = BundleFormat::HeaderSize;
    std::memcpy(out.data() + pos, table.data(), table.size());
    pos += table.size();
    for (auto& e : _entries) {
        // The data pointer of an empty vector may be null, which memcpy must not get even for zero
        // bytes.
        if (!e.bytes.empty()) std::memcpy(out.data() + pos, e.bytes.data(), e.bytes.size());
        pos += e.bytes.size();
    }
    return out;
}
} // namespace engine
