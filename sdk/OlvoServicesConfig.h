// The services configuration: a JSON object from remote configuration (key "olvo_services" or the
// start options' custom key) or the shipped "olvo_services" resource. Every member is optional;
// unknown members are ignored.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Olvo {

struct OlvoAppSettings {
    std::string app_id, product_name, bundle_id, support_email, privacy_url, terms_url, android_store,
        ios_store;
};

struct OlvoParameters {
    int token_valid_time = 604800;
    int level_end_success_num = 50;
    bool enable_keywords = false;
    double tch_020 = 0;
    bool using_uuid = false;
    std::string dma_map_rule;
    bool dma_country_check = false;
    bool apple_review = false;
    bool enable_errorlog = false;
    bool ads_compliance = false;
    std::string cdn_host;
};

struct OlvoAdjustSettings {
    std::vector<std::string> app_token;
    std::vector<std::string> events;
    std::string AndroidToken() const { return app_token.empty() ? "" : app_token[0]; }
    std::string iOSToken() const { return app_token.size() < 2 ? "" : app_token[1]; }
};

struct OlvoFbSettings {
    std::string fb_app_id, fb_client_token;
};

struct OlvoServicesConfig {
    int64_t version = 0;
    std::optional<OlvoAppSettings> app_settings;
    std::optional<OlvoParameters> parameters;
    std::optional<OlvoAdjustSettings> adjust_settings;
    std::optional<OlvoFbSettings> fb_settings;

    // None for text that is not a JSON object or whose members have the wrong types (`error` says why).
    static std::optional<OlvoServicesConfig> Parse(const std::string& json, std::string* error = nullptr);

    double Tch02Value() const { return parameters ? parameters->tch_020 : 0; }
    bool IsAdsCompliance() const { return parameters && parameters->ads_compliance; }
    bool DMACountryCheck() const { return parameters && parameters->dma_country_check; }
    std::string DMAMapRule() const { return parameters ? parameters->dma_map_rule : ""; }
    bool UseUUID() const { return parameters && parameters->using_uuid; }
    bool KeywordsEnabled() const { return parameters && parameters->enable_keywords; }
    std::string CdnHost() const { return parameters ? parameters->cdn_host : ""; }
};

} // namespace Olvo
