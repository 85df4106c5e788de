/*
 * Turns manifest JSON into a PackageManifest, or into one error text that names the package, the
 * version and the first entry refused. Parse checks the document's size, then its shape and
 * identity, then each bundle in list order, passing bundle names through IsSafeName. The
 * `forDownload` flag makes the identity, sizes and hashes mandatory; without it they may be
 * absent, but a value that is present is still checked.
 */
#include "engine/packages/PackageManifest.h"

#include <nlohmann/json.hpp>
#include <set>

#include "engine/crypto/Sha256.h"

namespace engine {

bool PackageManifest::IsSafeName(std::string_view s) {
    if (s.empty() || s.size() > MaxNameLength || s.front() == '.') return false;
    // The bytes are read as unsigned because isalnum is undefined for negative values. A slash
    // fails here, so a name stays a single path component: "ui-1.bundle" passes, "ui/1" does not.
    for (unsigned char c : s)
        if (!(std::isalnum(c) || c == '_' || c == '-' || c == '.')) return false;
    return true;
}

std::optional<PackageManifest> PackageManifest::Parse(std::string_view json, const std::string& package,
                                                      const std::string& version, bool forDownload,
                                                      std::string* error) {
    auto fail = [&](std::string why) -> std::optional<PackageManifest> {
        if (error) *error = "manifest of " + package + " " + version + ": " + why;
        return std::nullopt;
    };
    if (json.size() > MaxDocumentBytes)
        return fail("larger than " + std::to_string(MaxDocumentBytes) + " bytes");
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and so fails the next check.
    auto j = nlohmann::json::parse(json, nullptr, false);
    if (!j.is_object() || !j.contains("bundles") || !j["bundles"].is_array()) return fail("not a manifest");
    // A missing key and a value of another type both read as empty, so a numeric version counts as
    // left out.
    auto text = [](const nlohmann::json& o, const char* key) {
        auto it = o.find(key);
        return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    PackageManifest m;
    m.package = text(j, "package");
    m.version = text(j, "version");
    // A packaged manifest may leave out its own name and version; one to download from may not.
    if (m.package != package && (forDownload || !m.package.empty()))
        return fail("names the package \"" + m.package + "\"");
    if (m.version != version && (forDownload || !m.version.empty()))
        return fail("names the version \"" + m.version + "\"");
    // Filled from the arguments, so the result carries both names even when the document omits
    // them.
    m.package = package;
    m.version = version;
    const auto& list = j["bundles"];
    if (list.size() > MaxBundles) return fail("lists more than " + std::to_string(MaxBundles) + " bundles");
    std::set<std::string> names;
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& b = list[i];
        const std::string at = "bundle " + std::to_string(i) + ": ";
        if (!b.is_object()) return fail(at + "not an object");
        PackageBundle e;
        e.name = text(b, "name");
        if (!IsSafeName(e.name)) return fail(at + "unsafe name \"" + e.name.substr(0, MaxNameLength) + "\"");
        if (!names.insert(e.name).second) return fail(at + "listed twice: " + e.name);
        auto size = b.find("size");
        if (size != b.end()) {
            // Negative numbers, fractions and strings are refused before the value is read as
            // unsigned. The limit itself is allowed, and a packaged bundle without a size keeps 0.
            if (!size->is_number_unsigned() || size->get<uint64_t>() > MaxBundleBytes)
                return fail(at + "bad size for " + e.name);
            e.size = size->get<uint64_t>();
        } else if (forDownload) {
            return fail(at + "no size for " + e.name);
        }
        e.hash = text(b, "hash");
        if (!e.hash.empty() || forDownload)
            if (!Sha256::IsHex(e.hash)) return fail(at + "bad hash for " + e.name);
        e.crc32 = text(b, "crc32");
        if (e.crc32.size() > 8) return fail(at + "bad crc32 for " + e.name);
        auto assets = b.find("assets");
        if (assets == b.end() || !assets->is_array()) return fail(at + "no asset list for " + e.name);
        for (const auto& a : *assets) {
            // The type test must come first, since get_ref throws on a value that is not a string.
            if (!a.is_string() || a.get_ref<const std::string&>().empty() ||
                a.get_ref<const std::string&>().size() > MaxAddressLength)
                return fail(at + "bad asset address in " + e.name);
            e.assets.push_back(a.get<std::string>());
        }
        m.bundles.push_back(std::move(e));
    }
    return m;
}

} // namespace engine
