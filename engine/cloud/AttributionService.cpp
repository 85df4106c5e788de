#include "engine/cloud/AttributionService.h"

#include <filesystem>

#include "engine/core/AppConfig.h"
#include "engine/core/Debug.h"
#include "engine/platform/AtomicFile.h"

namespace engine {

namespace {

std::string Masked(const std::string& s) {
    return s.empty() ? "none" : cloud::MaskId(s);
}

// The install's attribution id, made on the first start and kept; a file that cannot be read is
// replaced (the install is attributed anew), one that cannot be written is logged.
std::string InstallId() {
    const std::string path = LocalAttributionService::IdFile();
    std::string text;
    if (AtomicFile::Read(path, text)) {
        auto j = nlohmann::json::parse(text, nullptr, false);
        if (j.is_object() && j.contains("adid") && j["adid"].is_string() &&
            !j["adid"].get<std::string>().empty())
            return j["adid"].get<std::string>();
        Debug::LogWarning("[Attribution] unreadable " + path + "; the install gets a new id");
    }
    const std::string id = cloud::RandomHex(32);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (!AtomicFile::Write(path, nlohmann::json{{"adid", id}, {"installed_at", cloud::NowMillis()}}.dump()))
        Debug::LogWarning("[Attribution] the id could not be stored; it holds for this run");
    return id;
}

} // namespace

void LocalAttributionService::Start(const AttributionStart& start, AttributionHandlers handlers) {
    if (start.appToken.empty())
        Debug::Log("[Attribution] no app token: installs are attributed locally only");
    Debug::Log("[Attribution] start: token " + Masked(start.appToken) + ", installation " +
               Masked(start.installationId) + ", device " + Masked(start.deviceId));
    cloud::AppendJsonLine(EventsFile(), {{"time", cloud::NowMillis()},
                                         {"event", "start"},
                                         {"token", Masked(start.appToken)},
                                         {"social_app", Masked(start.socialAppId)},
                                         {"installation", Masked(start.installationId)},
                                         {"device", Masked(start.deviceId)}});
    std::weak_ptr<bool> alive = _alive;
    cloud::Later([alive, handlers = std::move(handlers)] {
        if (alive.expired()) return;
        const std::string adid = InstallId();
        cloud::AppendJsonLine(EventsFile(),
                              {{"time", cloud::NowMillis()}, {"event", "started"}, {"adid", Masked(adid)}});
        if (handlers.onStarted) handlers.onStarted(adid, "", "");
        const std::string advertisingId = AppConfig::GetString("attribution.advertisingId", "");
        if (!advertisingId.empty() && handlers.onAdvertisingId) handlers.onAdvertisingId(advertisingId);
        const std::string deeplink = AppConfig::GetString("attribution.deeplink", "");
        if (!deeplink.empty()) {
            cloud::AppendJsonLine(EventsFile(),
                                  {{"time", cloud::NowMillis()}, {"event", "deeplink"}, {"url", deeplink}});
            if (handlers.onDeeplink) handlers.onDeeplink(deeplink);
        }
    });
}

void LocalSocialService::Initialize(const std::string& appId, const std::string& clientToken,
                                    std::function<void()> onInitialized) {
    if (appId.empty()) Debug::Log("[Social] no app id: app events stay local");
    Debug::Log("[Social] initialize: app " + Masked(appId) + ", client token " + Masked(clientToken));
    cloud::AppendJsonLine(EventsFile(), {{"time", cloud::NowMillis()},
                                         {"event", "initialize"},
                                         {"app", Masked(appId)},
                                         {"client_token", Masked(clientToken)}});
    std::weak_ptr<bool> alive = _alive;
    cloud::Later([alive, done = std::move(onInitialized)] {
        if (alive.expired()) return;
        cloud::AppendJsonLine(EventsFile(), {{"time", cloud::NowMillis()}, {"event", "initialized"}});
        if (done) done();
    });
}

} // namespace engine
