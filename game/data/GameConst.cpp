/*
 * Lookups behind the game's constants: the CDN origin comes from the application settings, the
 * hint price from the remote configuration, and the rest from fixed branches. No result is cached
 * here, so a later call asks its source again.
 */
#include "game/data/GameConst.h"

#include "engine/core/AppConfig.h"
#include "engine/core/GameObject.h" // AudioKit.h needs it complete
#include "framework/audio/AudioKit.h"
#include "framework/core/App.h"
#include "game/data/GameValueConfig.h"
#include "game/data/RemoteConfig.h"

std::string GameConst::Value_CDN() {
    std::string origin = engine::AppConfig::GetString("cdn.origin", DefaultCdnOrigin);
    // Strips every trailing slash, not just one, so a path starting with "/" can be appended
    // directly.
    while (!origin.empty() && origin.back() == '/')
        origin.pop_back();
    return origin;
}

void GameConst::PlayBgm() {
    if (auto* audio = App::Audio()) audio->PlaySound(Bgm, SoundType::BGM, true, nullptr);
}

int GameConst::GetHintCostCoinNum() {
    return RemoteConfig::GetConfig<GameValueConfig>()->hint_cost_coin;
}

std::string GameConst::GetCurrencyName(EPropId id) {
    switch (id) {
    case EPropId::Hint:
        return "hint";
    case EPropId::Coin:
        return "coin";
    default:
        return "";
    }
}

RadaVevLevelType GameConst::GetRadaVevLevelType(std::string_view levelId) {
    auto endsWith = [&](std::string_view suffix) {
        return levelId.size() >= suffix.size() && levelId.substr(levelId.size() - suffix.size()) == suffix;
    };
    if (endsWith("_normal")) return RadaVevLevelType::normal;
    if (endsWith("_reward")) return RadaVevLevelType::reward;
    // Searched anywhere in the id, so it has to come last: "a_theme_1_reward" is a reward level,
    // not a theme level.
    if (levelId.find("_theme") != std::string_view::npos) return RadaVevLevelType::theme;
    return RadaVevLevelType::none;
}
