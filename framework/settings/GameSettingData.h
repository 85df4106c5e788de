// Static access to the settings asset "GameSetting" among the engine's resources (the packaged
// files' Resources folder), loaded on first use and held for the process. A missing or unreadable
// asset is logged and gives none; the next read tries again.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "framework/settings/GameSetting.h"

class GameSettingData {
public:
    static constexpr const char* AssetName = "GameSetting";

    static GameSetting* Setting();
    static void LoadSettingData();
    static std::string GetHost();
    // hostUrl + "/idle/gateway", or none for an empty hostUrl.
    static std::optional<std::string> GetGatewayUrl();

    // Forgets the held asset (tests, a new packaged folder); the next read loads it again.
    static void Reset();
    // The path the asset is read from: <packaged files>/Resources/GameSetting.json.
    static std::string AssetPath();

private:
    static std::shared_ptr<GameSetting> _setting;
};
