/*
 * Maps an asset address to a file below one root folder and reads it whole into memory. Has and
 * Read both go through PathOf, so they agree on which addresses can be served, and failures come
 * back as false without a log line.
 */
#include "engine/assets/FolderAssetProvider.h"

#include <filesystem>
#include <fstream>

#include "engine/assets/AssetAddress.h"

namespace engine {

// Trailing slashes go because PathOf adds its own: "content//" becomes "content". A lone "/" is
// kept.
FolderAssetProvider::FolderAssetProvider(std::string root) : _root(std::move(root)) {
    while (_root.size() > 1 && _root.back() == '/')
        _root.pop_back();
}

bool FolderAssetProvider::PathOf(const std::string& address, std::string& path) const {
    std::string rel, err;
    // An empty root would turn the path into "/" + rel, which starts at the top of the file
    // system.
    if (_root.empty() || !AssetAddress::ToRelativePath(address, rel, err)) return false;
    path = _root + "/" + rel;
    return true;
}

bool FolderAssetProvider::Has(const std::string& address) const {
    std::string path;
    if (!PathOf(address, path)) return false;
    // The error_code overload reports a file system failure as false instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

bool FolderAssetProvider::Read(const std::string& address, std::vector<uint8_t>& out) const {
    out.clear();
    std::string path;
    if (!PathOf(address, path)) return false;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    // tellg gives -1 when the seek failed.
    if (size < 0) return false;
    in.seekg(0, std::ios::beg);
    out.resize(static_cast<size_t>(size));
    // An empty file skips the read and succeeds with no bytes. A short read drops the partial
    // data, so callers never see half a file.
    if (size > 0 && !in.read(reinterpret_cast<char*>(out.data()), size)) {
        out.clear();
        return false;
    }
    return true;
}

} // namespace engine
