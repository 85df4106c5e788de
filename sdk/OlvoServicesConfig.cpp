/*
 * Turns the services configuration text into a typed structure. Parse reads the text as JSON, then
 * copies each known section through Read, which leaves a field at its default when the member is
 * absent. The result is all or nothing: one unreadable member rejects the whole configuration,
 * including sections already read.
 */
#include "sdk/OlvoServicesConfig.h"

#include <nlohmann/json.hpp>

namespace Olvo {

namespace {
using json = nlohmann::json;

// Reads member `key` into `out` when present; a member of the wrong type throws.
template <class T> void Read(const json& j, const char* key, T& out) {
    // A null member counts as absent, so {"version":null} keeps the default version and does not
    // raise a type error.
    auto it = j.find(key);
    if (it != j.end() && !it->is_null()) out = it->get<T>();
}
} // namespace

// Returns nullopt on failure and, if error is not null, puts the reason there; on success error is
// left untouched, so the result is what tells the two apart.
std::optional<OlvoServicesConfig> OlvoServicesConfig::Parse(const std::string& text, std::string* error) {
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        if (error) *error = "not a JSON object";
        return std::nullopt;
    }
    try {
        OlvoServicesConfig c;
        Read(j, "version", c.version);
        // A section that is missing or not an object is skipped without an error, unlike a wrong
        // member inside one: "app_settings": 5 leaves the section at its default, while an empty
        // object still stores a section with default fields.
        if (auto it = j.find("app_settings"); it != j.end() && it->is_object()) {
            OlvoAppSettings a;
            Read(*it, "app_id", a.app_id);
            Read(*it, "product_name", a.product_name);
            Read(*it, "bundle_id", a.bundle_id);
            Read(*it, "support_email", a.support_email);
            Read(*it, "privacy_url", a.privacy_url);
            Read(*it, "terms_url", a.terms_url);
            Read(*it, "android_store", a.android_store);
            Read(*it, "ios_store", a.ios_store);
            c.app_settings = a;
        }
        if (auto it = j.find("parameters"); it != j.end() && it->is_object()) {
            OlvoParameters p;
            Read(*it, "token_valid_time", p.token_valid_time);
            Read(*it, "level_end_success_num", p.level_end_success_num);
            Read(*it, "enable_keywords", p.enable_keywords);
            Read(*it, "tch_020", p.tch_020);
            Read(*it, "using_uuid", p.using_uuid);
            Read(*it, "dma_map_rule", p.dma_map_rule);
            Read(*it, "dma_country_check", p.dma_country_check);
            Read(*it, "apple_review", p.apple_review);
            Read(*it, "enable_errorlog", p.enable_errorlog);
            Read(*it, "ads_compliance", p.ads_compliance);
            Read(*it, "cdn_host", p.cdn_host);
            c.parameters = p;
        }
        if (auto it = j.find("adjust_settings"); it != j.end() && it->is_object()) {
            OlvoAdjustSettings a;
            Read(*it, "app_token", a.app_token);
            Read(*it, "events", a.events);
            c.adjust_settings = a;
        }
        if (auto it = j.find("fb_settings"); it != j.end() && it->is_object()) {
            OlvoFbSettings f;
            Read(*it, "fb_app_id", f.fb_app_id);
            Read(*it, "fb_client_token", f.fb_client_token);
            c.fb_settings = f;
        }
        return c;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

} // namespace Olvo
