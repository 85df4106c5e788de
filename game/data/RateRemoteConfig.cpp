/*
 * Fills the rate-prompt tuning with defaults or remote JSON, and decides whether the prompt may
 * show. The gate combines that tuning with the player's level, the five-star flag and the stamp of
 * the last answer, stopping at the first refusal.
 */
#include "game/data/RateRemoteConfig.h"

#include "game/data/JsonFields.h"
#include "game/data/PlayerData.h"
#include "game/data/RateData.h"
#include "game/data/RemoteConfig.h"
#include "game/data/TimeUtil.h"
#include "sdk/Log.h"

void RateRemoteConfig::InitConfig() {
    last_pop_gap_days = 7;
    finish_levels = 2;
}

void RateRemoteConfig::FromJson(const nlohmann::json& j) {
    JsonFields::RequireObject(j, "app_rater");
    JsonFields::Read(j, "last_pop_gap_days", last_pop_gap_days);
    JsonFields::Read(j, "finish_levels", finish_levels);
    // A second object supplies the fallbacks, since the reads above may already have overwritten
    // this one's fields.
    RateRemoteConfig builtIn;
    builtIn.InitConfig();
    JsonFields::KeepInRange(remoteKey(), "last_pop_gap_days", last_pop_gap_days, 0, MaxGapDays,
                            builtIn.last_pop_gap_days);
    JsonFields::KeepInRange(remoteKey(), "finish_levels", finish_levels, 0, MaxFinishLevels,
                            builtIn.finish_levels);
}

bool RateRemoteConfig::IsCanShowRate() {
    auto config = RemoteConfig::GetConfig<RateRemoteConfig>();
    if (RateData::Instance().is_finish_rate) {
        Olvo::Log::I("评过5星了,不需要再次评分");
        return false;
    }
    if (PlayerData::Instance().b_level < config->finish_levels) {
        Olvo::Log::I("未达到评分关卡,不需要评分");
        return false;
    }
    // Days become seconds, so 7 gives 604800. The comparison below is strict: a prompt may show
    // again exactly 604800 seconds after the stamp.
    const int64_t gap = static_cast<int64_t>(config->last_pop_gap_days) * TimeUtil::DAY_TO_SECOND;
    if (TimeUtil::GetCurrentTimeStamp() - RateData::Instance().rate_timestamp < gap) {
        Olvo::Log::W("无法显示评分, reason:评分冷却时间未到");
        return false;
    }
    return true;
}
