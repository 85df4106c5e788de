// CDN address rewriting ("cdn_config"): maps an origin address onto the main or fallback CDN prefix
// and keeps only the protected query parameters. The game never requests it; kept for the tools.
#pragma once
#include <vector>

#include "game/data/IRemoteConfig.h"

class CDNRemoteConfig : public IRemoteConfig {
public:
    std::vector<std::string> protectedParamKeys{"generation"};
    std::string main;
    std::string fallback;
    std::vector<std::string> replace;

    std::string remoteKey() const override { return "cdn_config"; }
    void InitConfig() override;
    void FromJson(const nlohmann::json& j) override;

    std::string GetUrl(const std::string& originUrl, bool useFallback) const;
    std::string FixUrlParameter(const std::string& url) const;

    // Object-download prefix of the content bucket; setting "cdn.bucketObjectPrefix".
    static std::string BucketObjectPrefix();
};
