// The game server's gateway reply: versions, CDN addresses, the review flag and the session token
// that every later request carries as its "Authorization" header, with the periodic token refresh.
// How and when the reply is fetched is the caller's business; installing one sets the header.
#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/async/Task.h"

class HttpKit;

class Gateway : public std::enable_shared_from_this<Gateway> {
public:
    std::string min_app_version;
    std::string max_app_version;
    std::string min_gamepackage_version;
    std::string max_gamepackage_version;
    std::string cdn_url;
    std::string cdn_fallback_url;
    std::string is_review;
    std::string jwt_token;
    int jwt_token_expire = 0;
    int storage_version = 0;

    static constexpr const char* RefreshPath = "/idle/jwt/refresh_jwt";
    // Seconds before the token's expiry at which it is refreshed.
    static constexpr int RefreshMargin = 600;

    // With a JSON text: parses it (missing members keep their defaults), makes it the current reply
    // and sends its token from now on. Returns the current reply, null when none was installed.
    // Text that does not parse is logged and changes nothing.
    static Gateway* GetGateway(const std::string& json = "");
    // Forgets the current reply (tests, a new session).
    static void Reset();

    // An empty token does nothing.
    void SetJwtToken(const std::string& token);
    // Refreshes the token every jwt_token_expire - 600 seconds of real time until a refresh fails;
    // a lifetime of 600 s or less is logged and starts nothing. The loop and a refresh keep the reply
    // they run on alive, so a later GetGateway may replace it while they wait.
    engine::Task<void> AddJwtTokenTimer();
    engine::Task<void> UpdateStorageToken();
    // The reply as JSON text at information level, without the token.
    void Description() const;

private:
    static std::shared_ptr<Gateway>& Current();
};

void to_json(nlohmann::ordered_json& j, const Gateway& g);
void from_json(const nlohmann::ordered_json& j, Gateway& g);
