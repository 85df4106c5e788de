/*
 * Rewrites origin addresses into CDN addresses in two steps: GetUrl strips a known prefix, then
 * FixUrlParameter cleans what is left before the main or fallback prefix is put in front.
 * InitConfig supplies the built-in prefixes, and FromJson overrides the fields it finds in the
 * configuration.
 */
#include "game/data/CDNRemoteConfig.h"

#include <algorithm>

#include "engine/core/AppConfig.h"
#include "game/data/GameConst.h"
#include "game/data/JsonFields.h"

namespace {
void ReadStrings(const nlohmann::json& j, const char* name, std::vector<std::string>& out) {
    auto it = j.find(name);
    // A missing or null field keeps the current list, while an empty array clears it.
    if (it == j.end() || it->is_null()) return;
    if (!it->is_array()) throw std::invalid_argument(std::string(name) + ": array expected");
    out.clear();
    for (auto& v : *it) {
        if (!v.is_string()) throw std::invalid_argument(std::string(name) + ": strings expected");
        out.push_back(v.get<std::string>());
    }
}

void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
    if (from.empty()) return;
    // Stepping past the inserted text keeps a replacement that contains the search text from being
    // matched again without end.
    for (size_t pos = 0; (pos = s.find(from, pos)) != std::string::npos; pos += to.size())
        s.replace(pos, from.size(), to);
}
} // namespace

std::string CDNRemoteConfig::BucketObjectPrefix() {
    return engine::AppConfig::GetString(
        "cdn.bucketObjectPrefix", "https://storage.vantorelle.example/storage/v1/b/vantorelle-content/o/");
}

void CDNRemoteConfig::InitConfig() {
    const std::string origin = GameConst::Value_CDN() + "/";
    main = origin;
    fallback = origin;
    // Order matters here, because GetUrl stops at the first prefix it finds in the address.
    replace = {origin, BucketObjectPrefix()};
}

void CDNRemoteConfig::FromJson(const nlohmann::json& j) {
    JsonFields::RequireObject(j, "cdn_config");
    ReadStrings(j, "protectedParamKeys", protectedParamKeys);
    JsonFields::Read(j, "main", main);
    JsonFields::Read(j, "fallback", fallback);
    ReadStrings(j, "replace", replace);
}

// With main "M/", the bucket prefix followed by "a%2Fb.png?alt=media&generation=5" becomes
// "M/a/b.png?generation=5". An address containing no listed prefix is still appended whole to the
// chosen prefix.
std::string CDNRemoteConfig::GetUrl(const std::string& originUrl, bool useFallback) const {
    std::string rest = originUrl;
    for (const auto& r : replace) {
        if (!r.empty() && rest.find(r) != std::string::npos) {
            // Removes every occurrence of this prefix, wherever it stands in the address, and the
            // later prefixes are not tried.
            ReplaceAll(rest, r, "");
            break;
        }
    }
    return (useFallback ? fallback : main) + FixUrlParameter(rest);
}

std::string CDNRemoteConfig::FixUrlParameter(const std::string& url) const {
    std::string s = url;
    // Object names arrive with their slashes escaped, and this runs before the split at "?", so
    // values in the query are unescaped too.
    ReplaceAll(s, "%2F", "/");
    size_t q = s.find('?');
    if (q == std::string::npos) return s;
    std::vector<std::string> pieces;
    std::string query = s.substr(q + 1);
    for (size_t start = 0;;) {
        size_t amp = query.find('&', start);
        pieces.push_back(query.substr(start, amp == std::string::npos ? std::string::npos : amp - start));
        if (amp == std::string::npos) break;
        start = amp + 1;
    }
    std::string kept;
    const int count = static_cast<int>(pieces.size());
    for (int i = 0; i < count; ++i) {
        const std::string& p = pieces[i];
        size_t eq = p.find('=');
        // A piece without "=" has no name to compare and is dropped.
        if (eq == std::string::npos) continue;
        std::string name = p.substr(0, eq);
        if (std::find(protectedParamKeys.begin(), protectedParamKeys.end(), name) == protectedParamKeys.end())
            continue;
        kept += p;
        if (i < count - 2) kept += "&";
    }
    std::string base = s.substr(0, q);
    // When no parameter survives, the "?" goes as well.
    return kept.empty() ? base : base + "?" + kept;
}
