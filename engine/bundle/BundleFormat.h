// Constants and small helpers of our bundle container; docs/bundle-format.md is the reference.
// Layout (little-endian): a 32-byte header, the entry table, then the entries' bytes back to back.
// Bundles carry data only (templates, scenes, sprites, audio, text); there is no code entry kind.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

enum class BundleEntryKind : uint8_t { Data = 0, Text = 1, Texture = 2, Audio = 3, Template = 4, Scene = 5 };

enum class BundleError {
    None = 0,
    Io,                 // the source could not be read
    Truncated,          // shorter than its header or table says
    NotABundle,         // wrong magic: a foreign file
    UnsupportedVersion, // a bundle of a format version this build does not read
    CorruptHeader,      // header checksum or fields do not add up
    CorruptTable,       // entry table checksum, a bad address or a bad kind
    EntryOutOfRange,    // an entry points outside the data section
    DuplicateAddress,   // two entries with one address
    CrcMismatch,        // an entry's bytes do not match its CRC-32
    NotFound,           // no entry of that address
};

const char* BundleErrorName(BundleError e);

namespace BundleFormat {
inline constexpr char Magic[8] = {'V', 'T', 'B', 'U', 'N', 'D', 'L', 'E'};
inline constexpr uint32_t Version = 1;
inline constexpr size_t HeaderSize = 32;
// address length (2) + kind (1) + flags (1) + offset (8) + size (8) + crc (4), before the address bytes
inline constexpr size_t EntryFixedSize = 24;
inline constexpr size_t MaxAddressLength = 1024;

// The kind an address gets from its extension (".prefab" template, ".scene" scene, ".png" texture...).
BundleEntryKind KindForAddress(std::string_view address);
const char* KindName(BundleEntryKind kind);
// Addresses are non-empty UTF-8 paths without NUL, backslash, "." or ".." segments, or a leading "/".
bool IsValidAddress(std::string_view address);
// CRC-32 (zlib's) of n bytes, continuing from `seed` (the CRC of the bytes before them).
uint32_t Crc32(const uint8_t* p, size_t n, uint32_t seed = 0);
} // namespace BundleFormat

} // namespace engine
