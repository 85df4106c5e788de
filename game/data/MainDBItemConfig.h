// One level of the main catalogue: display mode and its parameter, time and miss limits, and where
// its scrambled bundle lies (packaged, downloaded, or on the CDN).
#pragma once
#include <memory>
#include <string>

#include "game/data/DBItemConfig.h"
#include "game/data/LevelPlayType.h"

class DownloadTask;

class MainDBItemConfig : public DBItemConfig {
public:
    LevelPlayType level_play_type = static_cast<LevelPlayType>(0);
    std::string level_type_param;
    std::string desc_il_key;
    bool is_reward = false;
    int time = 0; // seconds, 0 for none
    int life = 0; // wrong taps allowed, 0 for none

    void FromJson(const nlohmann::json& j) override;

    // "<platform>/<id>.bundle" among the packaged files.
    // Why no display mode can play this record (its play type, its parameter, a negative time or
    // life allowance), or empty when one can. The catalogue leaves such a record out when it reads it.
    std::string Problem() const;
    std::string GetPackageAssetPath() const;
    // "<persistent>/Download/MainLevelBundle/<id>.bundle".
    std::string GetDownloadAssetPath() const;
    // The queued record of this level when there is one (callers attach to the running download),
    // else a new record, not queued.
    std::shared_ptr<DownloadTask> GetDownloadTask() const;
};
