/*
 * Reads one main catalogue level from JSON, judges whether it can be played, and derives its
 * bundle's packaged path, download path and download task from the record's id.
 */
#include "game/data/MainDBItemConfig.h"

#include "delivery/AssetBundleMgr.h"
#include "delivery/DownloadUtil.h"
#include "delivery/PathUtil.h"
#include "game/data/GameConst.h"
#include "game/data/JsonFields.h"
#include "game/data/LevelTypeParam.h"
#include "game/data/PlatformUtil.h"

void MainDBItemConfig::FromJson(const nlohmann::json& j) {
    DBItemConfig::FromJson(j);
    // Read's integer branch does not take an enum, so the value passes through an int. A missing
    // member leaves 0, which is no display mode and is reported by Problem.
    int playType = 0;
    JsonFields::Read(j, "level_play_type", playType);
    level_play_type = static_cast<LevelPlayType>(playType);
    JsonFields::Read(j, "level_type_param", level_type_param);
    JsonFields::Read(j, "desc_il_key", desc_il_key);
    JsonFields::Read(j, "is_reward", is_reward);
    // A member of the wrong type throws, and the fields read before it keep their new values.
    JsonFields::Read(j, "time", time);
    JsonFields::Read(j, "life", life);
}

std::string MainDBItemConfig::Problem() const {
    // The first problem found is returned; zero passes the two checks below because it means no
    // limit.
    if (std::string why = LevelTypeParam::Problem(static_cast<int>(level_play_type), level_type_param);
        !why.empty())
        return why;
    if (time < 0) return "time " + std::to_string(time) + " is negative";
    if (life < 0) return "life " + std::to_string(life) + " is negative";
    return {};
}

std::string MainDBItemConfig::GetPackageAssetPath() const {
    return PlatformUtil::GetPlatformName() + "/" + id + ".bundle";
}

std::string MainDBItemConfig::GetDownloadAssetPath() const {
    return PathUtil::GetDownloadPath(TaskModule::MainLevelBundle, id, Suffix::Bundle);
}

std::shared_ptr<DownloadTask> MainDBItemConfig::GetDownloadTask() const {
    // Tasks are looked up by id, so a second caller shares the running download instead of
    // fetching the same file twice.
    if (auto queued = DownloadUtil::GetTask(id)) return queued;
    // The generation suffix is part of the address alone; the local file name is built from the id
    // without it.
    const std::string url = GameConst::Value_CDN() + "/level-assets/" + PlatformUtil::GetPlatformName() +
                            "/" + id + ".bundle" + GetGenerationSuffix();
    auto task = std::make_shared<DownloadTask>(url, TaskModule::MainLevelBundle, id, Suffix::Bundle);
    // An error page, a cut body or a damaged entry is refused before it takes the bundle's name.
    task->SetBodyCheck(&AssetBundleMgr::CheckDownloadedBundle);
    return task;
}
