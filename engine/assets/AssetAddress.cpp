/*
 * Parses addresses as plain text. ToRelativePath checks the prefix, then single characters, then
 * whole segments, and writes `relative` only when all pass; on failure `error` holds the first
 * reason found. The other splitting functions do not check the address, and count a dot as the
 * start of an extension only after the last slash.
 */
#include "engine/assets/AssetAddress.h"

#include <cctype>

namespace engine {

bool AssetAddress::ToRelativePath(std::string_view address, std::string& relative, std::string& error) {
    // substr stops at the end of a short address, so "Ass" is refused here and the substr below
    // cannot throw.
    if (address.substr(0, Prefix.size()) != Prefix) {
        error = "the address does not start with \"Assets/\"";
        return false;
    }
    std::string_view rest = address.substr(Prefix.size());
    if (rest.empty()) {
        error = "the address names no file";
        return false;
    }
    for (char c : rest) {
        if (c == '\\' || c == '\0' || c == ':') {
            error = "the address holds a character that is not allowed in a path";
            return false;
        }
    }
    size_t start = 0;
    // The <= matters for a trailing slash: in "a/" start becomes 2, equal to the size, and the
    // extra pass finds the empty segment and refuses it.
    while (start <= rest.size()) {
        size_t slash = rest.find('/', start);
        std::string_view seg =
            rest.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (seg.empty()) {
            error = "the address has an empty path segment";
            return false;
        }
        // Only whole segments count, so "a..b" passes.
        if (seg == "." || seg == "..") {
            error = "the address may not step out of its folder (\".\" or \"..\")";
            return false;
        }
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    relative.assign(rest);
    return true;
}

bool AssetAddress::IsValid(std::string_view address) {
    std::string rel, err;
    return ToRelativePath(address, rel, err);
}

std::string AssetAddress::Extension(std::string_view address) {
    size_t slash = address.rfind('/');
    size_t dot = address.rfind('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return "";
    std::string ext(address.substr(dot));
    // tolower is undefined for most negative values, which a plain char can hold, hence the cast.
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

std::string AssetAddress::Stem(std::string_view address) {
    size_t slash = address.rfind('/');
    std::string_view last = slash == std::string_view::npos ? address : address.substr(slash + 1);
    size_t dot = last.rfind('.');
    return std::string(dot == std::string_view::npos ? last : last.substr(0, dot));
}

std::string AssetAddress::WithExtension(std::string_view address, std::string_view newExtension) {
    size_t slash = address.rfind('/');
    size_t dot = address.rfind('.');
    std::string_view base = address;
    if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash))
        base = address.substr(0, dot);
    return std::string(base) + std::string(newExtension);
}

} // namespace engine
