/*
 * Holds the rules that bundle reading shares: names for errors and kinds, the kind an address gets
 * from its extension, which addresses are legal, and the checksum. The functions keep no state and
 * do not depend on each other's results.
 */
#include "engine/bundle/BundleFormat.h"

#include <algorithm>
#include <cctype>
#include <zlib.h>

namespace engine {

const char* BundleErrorName(BundleError e) {
    switch (e) {
    case BundleError::None:
        return "none";
    case BundleError::Io:
        return "read error";
    case BundleError::Truncated:
        return "truncated";
    case BundleError::NotABundle:
        return "not a bundle";
    case BundleError::UnsupportedVersion:
        return "unsupported version";
    case BundleError::CorruptHeader:
        return "corrupt header";
    case BundleError::CorruptTable:
        return "corrupt entry table";
    case BundleError::EntryOutOfRange:
        return "entry out of range";
    case BundleError::DuplicateAddress:
        return "duplicate address";
    case BundleError::CrcMismatch:
        return "CRC mismatch";
    case BundleError::NotFound:
        return "not found";
    }
    // Reached by a value outside the enum, such as one cast from a number.
    return "unknown";
}

namespace BundleFormat {

// Only s is lowered, so suffix must be given in lower case. "Hero.PNG" then matches ".png".
static bool EndsWith(std::string_view s, std::string_view suffix) {
    if (s.size() < suffix.size()) return false;
    // The cast to unsigned char matters: tolower is undefined for negative values, which bytes
    // above 127 can be as plain char.
    for (size_t i = 0; i < suffix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - suffix.size() + i])) != suffix[i])
            return false;
    return true;
}

BundleEntryKind KindForAddress(std::string_view a) {
    if (EndsWith(a, ".prefab")) return BundleEntryKind::Template;
    if (EndsWith(a, ".scene") || EndsWith(a, ".unity")) return BundleEntryKind::Scene;
    if (EndsWith(a, ".png") || EndsWith(a, ".jpg") || EndsWith(a, ".jpeg")) return BundleEntryKind::Texture;
    if (EndsWith(a, ".wav") || EndsWith(a, ".ogg") || EndsWith(a, ".mp3")) return BundleEntryKind::Audio;
    if (EndsWith(a, ".json") || EndsWith(a, ".txt") || EndsWith(a, ".csv") || EndsWith(a, ".asset"))
        return BundleEntryKind::Text;
    // An unknown or absent extension is not an error; the address counts as plain data.
    return BundleEntryKind::Data;
}

const char* KindName(BundleEntryKind k) {
    switch (k) {
    case BundleEntryKind::Data:
        return "data";
    case BundleEntryKind::Text:
        return "text";
    case BundleEntryKind::Texture:
        return "texture";
    case BundleEntryKind::Audio:
        return "audio";
    case BundleEntryKind::Template:
        return "template";
    case BundleEntryKind::Scene:
        return "scene";
    }
    return "unknown";
}

bool IsValidAddress(std::string_view a) {
    if (a.empty() || a.size() > MaxAddressLength || a.front() == '/') return false;
    if (std::find(a.begin(), a.end(), '\0') != a.end() || a.find('\\') != std::string_view::npos)
        return false;
    size_t start = 0;
    // The <= makes a trailing slash fail: for "a/" start reaches 2, equal to the size, and the
    // empty last segment is rejected. For "a" start becomes 2, past the size of 1, and the loop
    // ends.
    while (start <= a.size()) {
        size_t end = a.find('/', start);
        if (end == std::string_view::npos) end = a.size();
        std::string_view seg = a.substr(start, end - start);
        if (seg.empty() || seg == "." || seg == "..") return false;
        start = end + 1;
    }
    return true;
}

} // namespace BundleFormat
// Crc32(b, nb, Crc32(a, na)) equals the CRC of a followed by b. With n of 0 the seed comes back
// unchanged and p is not read.
uint32_t BundleFormat::Crc32(const uint8_t* p, size_t n, uint32_t seed) {
    uLong c = seed;
    // zlib takes 32-bit lengths; feed large buffers in slices.
    while (n) {
        // A slice is at most 1 GiB, so 2.5 GiB goes in as 1, 1 and 0.5, with c carried between
        // them.
        uInt step = static_cast<uInt>(std::min<size_t>(n, 1u << 30));
        c = crc32(c, p, step);
        p += step;
        n -= step;
    }
    return static_cast<uint32_t>(c);
}

} // namespace engine
