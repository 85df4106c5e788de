#include "framework/net/Gateway.h"

#include "framework/core/App.h"
#include "framework/core/BuiltinEventDefine.h"
#include "framework/core/EventKit.h"
#include "framework/core/LogKit.h"
#include "framework/net/HttpKit.h"
#include "framework/settings/GameSettingData.h"

namespace {

void SendToken(const std::string& token) {
    if (HttpKit* http = App::Http()) {
        http->AddHeader("Authorization", token);
    } else {
        LogKit::W("Gateway: no HTTP kit is running; the token is kept but not sent");
    }
}

// A missing or null member leaves out as it was; a value of the wrong type throws, which
// GetGateway catches and logs.
template <class T> void ReadIf(const nlohmann::ordered_json& j, const char* name, T& out) {
    auto it = j.find(name);
    if (it != j.end() && !it->is_null()) out = it->template get<T>();
}

} // namespace

void to_json(nlohmann::ordered_json& j, const Gateway& g) {
    j = nlohmann::ordered_json{{"min_app_version", g.min_app_version},
                               {"max_app_version", g.max_app_version},
                               {"min_gamepackage_version", g.min_gamepackage_version},
                               {"max_gamepackage_version", g.max_gamepackage_version},
                               {"cdn_url", g.cdn_url},
                               {"cdn_fallback_url", g.cdn_fallback_url},
                               {"is_review", g.is_review},
                               {"jwt_token", g.jwt_token},
                               {"jwt_token_expire", g.jwt_token_expire},
                               {"storage_version", g.storage_version}};
}

void from_json(const nlohmann::ordered_json& j, Gateway& g) {
    ReadIf(j, "min_app_version", g.min_app_version);
    ReadIf(j, "max_app_version", g.max_app_version);
    ReadIf(j, "min_gamepackage_version", g.min_gamepackage_version);
    ReadIf(j, "max_gamepackage_version", g.max_gamepackage_version);
    ReadIf(j, "cdn_url", g.cdn_url);
    ReadIf(j, "cdn_fallback_url", g.cdn_fallback_url);
    ReadIf(j, "is_review", g.is_review);
    ReadIf(j, "jwt_token", g.jwt_token);
    ReadIf(j, "jwt_token_expire", g.jwt_token_expire);
    ReadIf(j, "storage_version", g.storage_version);
}

std::shared_ptr<Gateway>& Gateway::Current() {
    static std::shared_ptr<Gateway> current;
    return current;
}

Gateway* Gateway::GetGateway(const std::string& json) {
    if (!json.empty()) {
        try {
            auto reply = std::make_shared<Gateway>(nlohmann::ordered_json::parse(json).get<Gateway>());
            Current() = std::move(reply);
            SendToken(Current()->jwt_token);
        } catch (const std::exception& e) {
            LogKit::E(std::string("Gateway: the reply cannot be read: ") + e.what());
        }
    }
    return Current().get();
}

void Gateway::Reset() {
    Current().reset();
}

void Gateway::SetJwtToken(const std::string& token) {
    if (token.empty()) return;
    jwt_token = token;
    SendToken(token);
}

engine::Task<void> Gateway::AddJwtTokenTimer() {
    const std::shared_ptr<Gateway> self = weak_from_this().lock(); // null for a reply not held shared
    const int period = jwt_token_expire - RefreshMargin;
    if (period <= 0) {
        LogKit::E("token过期时间过短");
        co_return;
    }
    for (;;) {
        co_await engine::Delay(period, /*realtime=*/true);
        co_await UpdateStorageToken();
    }
}

engine::Task<void> Gateway::UpdateStorageToken() {
    const std::shared_ptr<Gateway> self = weak_from_this().lock();
    HttpKit* http = App::Http();
    if (!http) throw std::runtime_error("Gateway: no HTTP kit is running");
    HttpKit::Json reply = co_await http->GetJsonWithDecrypto(GameSettingData::GetHost() + RefreshPath);
    const std::string code = HttpKit::ErrCode(reply);
    if (code == "0") {
        SetJwtToken(reply["data"].value("jwt_token", std::string()));
        LogKit::I("更新jwt_token成功");
    } else if (code == "2" || code == "3") {
        if (EventKit* events = App::Event()) events->DispatchEvent(BuiltinEventDefine::Gateway::TokenInvalid);
    } else {
        LogKit::E(code);
    }
}

void Gateway::Description() const {
    nlohmann::ordered_json j = *this;
    // Erases from the JSON copy; the reply itself keeps its token.
    j.erase("jwt_token");
    LogKit::I(j.dump());
}
