// A resource package's manifest: its name, its version and its bundles (file name, stored size,
// SHA-256 and CRC-32 of the stored file, the addresses each holds). The same JSON document is shipped
// in the packaged files and served by the CDN; the packer writes it (docs/bundle-format.md). A
// manifest from the network is outside input: Parse checks every entry before a name becomes a path
// or a size is trusted, and refuses the whole document on the first bad one.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct PackageBundle {
    std::string name;
    uint64_t size = 0;
    std::string hash;  // SHA-256, lowercase hex
    std::string crc32; // 8 hex digits, as the packer writes it
    std::vector<std::string> assets;
};

struct PackageManifest {
    std::string package;
    std::string version;
    std::vector<PackageBundle> bundles;

    // Limits on what a manifest may claim.
    static constexpr size_t MaxDocumentBytes = 16u << 20;
    static constexpr size_t MaxBundles = 100000;
    static constexpr uint64_t MaxBundleBytes = 2ull << 30; // a bundle is read whole into memory
    static constexpr size_t MaxNameLength = 128;
    static constexpr size_t MaxAddressLength = 512;

    // Checks the document names `package` and `version` (a packaged one may leave them out) and that
    // every bundle has a safe name and assets; with `forDownload` each also needs a size and a hash. None
    // with `error` set otherwise.
    static std::optional<PackageManifest> Parse(std::string_view json, const std::string& package,
                                                const std::string& version, bool forDownload,
                                                std::string* error = nullptr);

    // A file or version name that may become part of a path or an address: 1 to 128 characters of
    // A-Z a-z 0-9 '_' '-' '.', not starting with '.' (so neither "." nor ".." nor a hidden file).
    static bool IsSafeName(std::string_view s);
};

} // namespace engine
