/*
 * Builds both catalogue addresses on the content host's base and hands the release one to the
 * catalogue after a fetch.
 */
#include "game/data/MainLevelDBRemoteConfig.h"

#include "game/data/GameConst.h"
#include "game/data/MainLevelDBJsonConfig.h"

void MainLevelDBRemoteConfig::InitConfig() {
    debug = GameConst::Value_CDN() + "/level-configs/main_level_db_debug.json";
    release = GameConst::Value_CDN() + "/level-configs/main_level_db_release.json";
}

void MainLevelDBRemoteConfig::FetchRemoteSuccess() {
    // Copied because the callback may wait until the catalogue exists.
    const std::string url = release;
    MainLevelDBJsonConfig::WithInstance(
        [url](MainLevelDBJsonConfig& catalogue) { catalogue.HotUpdate(url, false, nullptr); });
}
