/*
 * Loads the rate answer from local storage into memory and writes each new answer to both, so
 * later checks read the fields without touching storage.
 */
#include "game/data/RateData.h"

#include "framework/core/LocalStorageKit.h"
#include "game/data/GameConst.h"
#include "game/data/GameStore.h"
#include "game/data/TimeUtil.h"

void RateData::InitData() {
    if (auto* s = GameStore::Storage())
        is_finish_rate = s->GetData(GameConst::StorageKey_Rate_IsFinish, false);
    rate_timestamp = GameStore::GetStamp(GameConst::StorageKey_Rate_Timestamp, 0);
}

// An answer below five stars leaves the flag as it was and moves only the stamp, so the prompt can
// return after its gap.
void RateData::FinishRate(bool fiveStars) {
    if (fiveStars) {
        is_finish_rate = true;
        if (auto* s = GameStore::Storage()) s->SetData(GameConst::StorageKey_Rate_IsFinish, true);
    }
    rate_timestamp = TimeUtil::GetCurrentTimeStamp();
    GameStore::SetStamp(GameConst::StorageKey_Rate_Timestamp, rate_timestamp);
    GameStore::Save();
}
