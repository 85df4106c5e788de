/*
 * Reads the settings file on first need into one shared static pointer and derives the server
 * addresses from it. Setting() triggers the load, and GetHost and GetGatewayUrl go through it, so
 * a failed load reaches them as an empty host and then as none.
 */
#include "framework/settings/GameSettingData.h"

#include <fstream>
#include <iterator>

#include "engine/platform/Platform.h"
#include "framework/core/LogKit.h"

std::shared_ptr<GameSetting> GameSettingData::_setting;

std::string GameSettingData::AssetPath() {
    return engine::Platform::StreamingAssetsPath() + "/Resources/" + AssetName + ".json";
}

GameSetting* GameSettingData::Setting() {
    if (!_setting) LoadSettingData();
    return _setting.get();
}

void GameSettingData::LoadSettingData() {
    const std::string path = AssetPath();
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        LogKit::E("需要在Resources创建GameSetting文件");
        return;
    }
    std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // With exceptions turned off, bad JSON yields a discarded value, which keeps the "not JSON"
    // text as the error.
    auto doc = nlohmann::json::parse(text, nullptr, false);
    std::string error = "not JSON";
    auto s = doc.is_discarded() ? nullptr : GameSetting::FromJson(doc, &error);
    if (!s) {
        LogKit::E("GameSetting: " + path + " is not a settings asset (" + error + ")");
        return;
    }
    // Reached only on success, so a failed reload keeps the setting already held.
    _setting = std::move(s);
}

std::string GameSettingData::GetHost() {
    GameSetting* s = Setting();
    return s ? s->hostUrl : std::string();
}

std::optional<std::string> GameSettingData::GetGatewayUrl() {
    std::string host = GetHost();
    if (host.empty()) return std::nullopt;
    return host + "/idle/gateway";
}

void GameSettingData::Reset() {
    _setting.reset();
}
