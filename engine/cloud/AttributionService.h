// The install-attribution and social-network app-event services the SDK starts, each behind a small
// interface a real client could take over. The local attribution service keeps one attribution id
// per install ("Attribution/attribution.json" in the data folder), answers its start on a later
// frame with it (the vendor and advertising ids of other platforms are empty here), then hands over
// the advertising id of "attribution.advertisingId" and the deep link of "attribution.deeplink" when
// those settings are set, as a launch from an advertisement would. The local social service answers
// its initialisation on a later frame. Both record what they were given as JSON lines
// ("Attribution/attribution_events.jsonl", "Social/social_events.jsonl") with tokens and ids
// masked, and log them masked too. Main thread only.
#pragma once
#include <functional>
#include <string>

#include "engine/cloud/CloudCommon.h"

namespace engine {

struct AttributionStart {
    std::string appToken;       // the attribution service's app token (a secret: masked wherever shown)
    std::string socialAppId;    // passed on for the social network's install reports
    std::string installationId; // the cloud suite's installation id
    std::string deviceId;
};

struct AttributionHandlers {
    std::function<void(std::string adid, std::string idfv, std::string idfa)> onStarted;
    std::function<void(std::string deeplink)> onDeeplink;
    std::function<void(std::string advertisingId)> onAdvertisingId;
};

class IAttributionService {
public:
    virtual ~IAttributionService() = default;
    virtual void Start(const AttributionStart& start, AttributionHandlers handlers) = 0;
};

class LocalAttributionService : public IAttributionService {
public:
    ~LocalAttributionService() override { *_alive = false; }
    void Start(const AttributionStart& start, AttributionHandlers handlers) override;
    static std::string IdFile() { return cloud::DataFile("Attribution/attribution.json"); }
    static std::string EventsFile() { return cloud::DataFile("Attribution/attribution_events.jsonl"); }

private:
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

class ISocialService {
public:
    virtual ~ISocialService() = default;
    virtual void Initialize(const std::string& appId, const std::string& clientToken,
                            std::function<void()> onInitialized) = 0;
};

class LocalSocialService : public ISocialService {
public:
    ~LocalSocialService() override { *_alive = false; }
    void Initialize(const std::string& appId, const std::string& clientToken,
                    std::function<void()> onInitialized) override;
    static std::string EventsFile() { return cloud::DataFile("Social/social_events.jsonl"); }

private:
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace engine
