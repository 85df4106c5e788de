/*
 * Counts won levels toward the current chest step and moves to the next step when a chest is
 * received. Both arrive as events, so InitData must run first. Index, count and day live in local
 * storage as well as in the fields; a stored day other than today voids the other two. Step
 * targets come from the remote configuration, asked for anew at each use.
 */
#include "game/data/MainDailyChestData.h"

#include <ctime>

#include "framework/core/EventKit.h"
#include "framework/core/LocalStorageKit.h"
#include "game/data/GameConst.h"
#include "game/data/GameStore.h"
#include "game/data/MainDailyChestRemoteConfig.h"
#include "game/data/RemoteConfig.h"
#include "game/data/TimeUtil.h"

namespace {
std::shared_ptr<MainDailyChestRemoteConfig> Config() {
    return RemoteConfig::GetConfig<MainDailyChestRemoteConfig>();
}
} // namespace

// 9 March 2025 becomes 2025 * 10000 + 3 * 100 + 9 = 20250309, one int that can be stored and
// compared for equality.
int MainDailyChestData::GetMonthDayTime() {
    // The game clock's Unix seconds (debug offset included) in the device's local calendar.
    std::time_t t = static_cast<std::time_t>(TimeUtil::GetCurrentTimeStamp());
    std::tm local{};
    localtime_r(&t, &local);
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

void MainDailyChestData::InitData() {
    if (auto* bus = GameStore::Events()) {
        bus->AddEvent(GameConst::Event_IncreaseMainLevel,
                      EventDelegate<>(this, &MainDailyChestData::OnPassMainLevel));
        bus->AddEvent(GameConst::Event_ChestView_ReceiveChest,
                      EventDelegate<>(this, &MainDailyChestData::AddDailyChestTaskIndex));
    }
    auto* s = GameStore::Storage();
    month_day_time = s ? s->GetData(GameConst::StorageKey_MainChest_Time, 0) : 0;
    if (month_day_time == GetMonthDayTime()) {
        main_daily_chest_task_index = s ? s->GetData(GameConst::StorageKey_MainChest_TaskIndex, 0) : 0;
        pass_level_count = s ? s->GetData(GameConst::StorageKey_MainChest_PassLevelCount, 0) : 0;
        // A chest earned but not received before the restart is offered again by the next win.
        const int target = Config()->GetChestTask(main_daily_chest_task_index).level;
        // With a target of 3 and a stored count of 3 the count becomes 2, so the next win reaches
        // 3 again.
        if (pass_level_count >= target) pass_level_count = target - 1;
        if (s) s->SetData(GameConst::StorageKey_MainChest_PassLevelCount, pass_level_count);
    } else {
        // Reset stores month_day_time but does not compute it, so the day must be set first.
        month_day_time = GetMonthDayTime();
        Reset();
    }
}

void MainDailyChestData::StoreIndexAndCount() {
    if (auto* s = GameStore::Storage()) {
        s->SetData(GameConst::StorageKey_MainChest_TaskIndex, main_daily_chest_task_index);
        s->SetData(GameConst::StorageKey_MainChest_PassLevelCount, pass_level_count);
    }
}

void MainDailyChestData::Reset() {
    main_daily_chest_task_index = 0;
    pass_level_count = 0;
    StoreIndexAndCount();
    if (auto* s = GameStore::Storage()) s->SetData(GameConst::StorageKey_MainChest_Time, month_day_time);
    GameStore::Save();
}

bool MainDailyChestData::IsCompleteCurrentChestTask() const {
    return pass_level_count >= Config()->GetChestTask(main_daily_chest_task_index).level;
}

// Stored but not flushed here, and the count is not capped at the target.
void MainDailyChestData::OnPassMainLevel() {
    pass_level_count += 1;
    if (auto* s = GameStore::Storage())
        s->SetData(GameConst::StorageKey_MainChest_PassLevelCount, pass_level_count);
}

void MainDailyChestData::AddDailyChestTaskIndex() {
    const int today = GetMonthDayTime();
    // A chest received after midnight starts the new day at step 0 and does not advance
    // yesterday's step.
    if (today != month_day_time) {
        month_day_time = today;
        Reset();
        return;
    }
    auto config = Config();
    int next = main_daily_chest_task_index + 1;
    // With five steps and loop_index 4, step 4 leads to 5, which is past the end, so step 4
    // repeats.
    if (next >= config->StepCount()) next = config->loop_index;
    main_daily_chest_task_index = next;
    pass_level_count = 0;
    StoreIndexAndCount();
    GameStore::Save();
}

void MainDailyChestData::CheatSetDailyChestTaskIndex(int index) {
    auto config = Config();
    // Only the upper end is mapped here; a negative index is stored as given, and GetChestTask
    // reads it as step 0.
    main_daily_chest_task_index = index >= config->StepCount() ? config->loop_index : index;
    pass_level_count = 0;
    StoreIndexAndCount();
    GameStore::Save();
}

void MainDailyChestData::CheatSetPassLevel(int count) {
    pass_level_count = count;
    if (auto* s = GameStore::Storage())
        s->SetData(GameConst::StorageKey_MainChest_PassLevelCount, pass_level_count);
}
