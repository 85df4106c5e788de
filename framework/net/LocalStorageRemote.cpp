#include "framework/net/LocalStorageRemote.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "framework/core/App.h"
#include "framework/core/BuiltinEventDefine.h"
#include "framework/core/EventKit.h"
#include "framework/core/LocalStorageKit.h"
#include "framework/core/LogKit.h"
#include "framework/net/Gateway.h"
#include "framework/net/HttpKit.h"
#include "framework/settings/GameSettingData.h"

namespace {

HttpKit& Http() {
    HttpKit* http = App::Http();
    if (!http) throw std::runtime_error("LocalStorageKit: no HTTP kit is running");
    return *http;
}

void Dispatch(const std::string& id) {
    if (EventKit* events = App::Event()) events->DispatchEvent(id);
}

} // namespace

void LocalStorageRemote::SetStorageVersion(LocalStorageKit& storage, int version) {
    if (Gateway* reply = Gateway::GetGateway()) reply->storage_version = version;
    storage.SetStorageVersion(version);
}

engine::Task<void> LocalStorageRemote::CheckRemoteStorage(LocalStorageKit& storage) {
    Gateway* reply = Gateway::GetGateway();
    if (!reply) throw std::runtime_error("LocalStorageKit: the gateway reply has not been fetched");
    const int server = reply->storage_version;
    const int local = storage.GetStorageVersion();
    LogKit::I("服务器Storage版本号：" + std::to_string(server) + "，本地Storage版本号：" +
              std::to_string(local));
    if (local >= server) co_return;
    co_await DownloadStorage(storage);
}

engine::Task<void> LocalStorageRemote::DownloadStorage(LocalStorageKit& storage) {
    HttpKit::Json reply = co_await Http().GetJsonWithDecrypto(GameSettingData::GetHost() + StoragePath);
    const std::string code = HttpKit::ErrCode(reply);
    if (code != "0") {
        LogKit::E(code);
        co_return;
    }
    RemoteStorageData doc = reply["data"].get<RemoteStorageData>();
    using TypeEnum = LocalStorageKit::TypeEnum;
    std::vector<std::pair<std::string, TypeEnum>> registry;
    for (const auto& [key, value] : doc.data.intData) {
        storage.SetData(key, value);
        registry.emplace_back(key, TypeEnum::Int);
    }
    for (const auto& [key, value] : doc.data.floatData) {
        storage.SetData(key, value);
        registry.emplace_back(key, TypeEnum::Float);
    }
    for (const auto& [key, value] : doc.data.stringData) {
        storage.SetData(key, value);
        registry.emplace_back(key, TypeEnum::String);
    }
    storage.ReplaceRegistry(std::move(registry));
    SetStorageVersion(storage, doc.storage_version);
    LogKit::I("本地更新Storage完成");
    Dispatch(BuiltinEventDefine::Storage::UpdateComplete);
}

engine::Task<void> LocalStorageRemote::UploadStorage(LocalStorageKit& storage) {
    RemoteStorageData doc = storage.GetRemoteData();
    HttpKit::StringMap post{{"data", doc.ToJson()}};
    HttpKit::Json reply =
        co_await Http().PostJsonWithDecrypto(GameSettingData::GetHost() + StoragePath, post);
    const std::string code = HttpKit::ErrCode(reply);
    if (code == "0") {
        SetStorageVersion(storage, reply["data"].at("storage_version").get<int>());
    } else if (code == "1") {
        LogKit::E("参数错误");
    } else if (code == "2" || code == "3") {
        LogKit::E("token 失效或过期，重新获取token");
        Dispatch(BuiltinEventDefine::Gateway::TokenInvalid);
    } else if (code == "4") {
        LogKit::E("存在更高版本，设置失败");
    } else if (code == "5") {
        LogKit::E("Authorization 不存在");
    }
}
