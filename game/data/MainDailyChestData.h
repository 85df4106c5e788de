// The daily chest's progress: the running step of the day and the levels passed toward it. The day
// is the local date (year, month, day) moved by the debug time offset; progress from another day is
// dropped at start-up and when a chest is received.
#pragma once
#include "framework/core/Singleton.h"

class MainDailyChestData : public Singleton<MainDailyChestData> {
public:
    int main_daily_chest_task_index = 0;
    int pass_level_count = 0;
    int month_day_time = 0; // year * 10000 + month * 100 + day

    // Start-up (before any screen subscribes): listens for won levels and received chests.
    void InitData();
    // The local day as year * 10000 + month * 100 + day of month.
    static int GetMonthDayTime();
    void Reset();
    bool IsCompleteCurrentChestTask() const;
    void OnPassMainLevel();
    void AddDailyChestTaskIndex();
    void CheatSetDailyChestTaskIndex(int index);
    void CheatSetPassLevel(int count);

private:
    friend class Singleton<MainDailyChestData>;
    MainDailyChestData() = default;
    void StoreIndexAndCount();
};
