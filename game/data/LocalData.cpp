/*
 * Keeps the play state in memory and copies it to local storage. InitData loads the stored values
 * and subscribes to the rewarded-advertisement event; the other methods change the field first,
 * then write it out.
 */
#include "game/data/LocalData.h"

#include "framework/core/EventKit.h"
#include "framework/core/LocalStorageKit.h"
#include "game/data/GameConst.h"
#include "game/data/GameStore.h"
#include "game/data/TimeUtil.h"

void LocalData::InitData() {
    if (auto* bus = GameStore::Events())
        bus->AddEvent(GameConst::Event_RadsADRewarded, EventDelegate<>(this, &LocalData::OnRadsADRewarded));
    last_play_interstitial_time = GameStore::GetStamp(GameConst::StorageKey_Local_InterstitialTime, 0);
    if (auto* s = GameStore::Storage()) {
        last_play_level_name =
            s->GetData(GameConst::StorageKey_Local_LastPlayLevelName, std::string("no_start"));
        current_level_play_count = s->GetData(GameConst::StorageKey_Local_CurrentLevelPlayCount, 0);
    }
}

// Moves the stamp to the moment of the reward, through the same store-and-flush path as an
// explicit update.
void LocalData::OnRadsADRewarded() {
    UpdateInterstitialTime(TimeUtil::GetCurrentTimeStamp());
}

// Every call counts, a replay of the same level too: two starts of one level raise the count from
// 0 to 2.
void LocalData::StartLevel(const std::string& levelName) {
    last_play_level_name = levelName;
    current_level_play_count += 1;
    if (auto* s = GameStore::Storage()) {
        s->SetData(GameConst::StorageKey_Local_LastPlayLevelName, last_play_level_name);
        s->SetData(GameConst::StorageKey_Local_CurrentLevelPlayCount, current_level_play_count);
    }
    GameStore::Save();
}

void LocalData::UpdateInterstitialTime(int64_t stamp) {
    last_play_interstitial_time = stamp;
    GameStore::SetStamp(GameConst::StorageKey_Local_InterstitialTime, stamp);
    GameStore::Save();
}

void LocalData::ResetCurrentLevelPlayCount() {
    current_level_play_count = 0;
    if (auto* s = GameStore::Storage()) s->SetData(GameConst::StorageKey_Local_CurrentLevelPlayCount, 0);
}
