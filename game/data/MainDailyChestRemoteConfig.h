// The daily chest's steps ("main_daily_chest") and the step reused after the last one. A taken
// remote value is repaired at the fetch: no steps become the five built-in ones, and loop_index is
// clamped into the step range. Lookups before that repair treat an empty list as the built-in one.
#pragma once
#include <vector>

#include "game/data/IRemoteConfig.h"
#include "game/data/MainDailyChestTask.h"

class MainDailyChestRemoteConfig : public IRemoteConfig {
public:
    std::vector<MainDailyChestTask> datas;
    int loop_index = 0;
    // Sound ranges of a published chest: a list of steps longer than this, a step needing no level,
    // a negative or huge reward, or a multiplier below 1 gives the built-in value (and an error line).
    static constexpr int MaxSteps = 64;
    static constexpr int MaxStepLevel = 1000;
    static constexpr int MaxCoin = 1000000;
    static constexpr int MaxMultipliers = 16;
    static constexpr int MaxMultiplier = 1000;

    std::string remoteKey() const override { return "main_daily_chest"; }
    void InitConfig() override;
    void FetchRemoteSuccess() override;
    void FromJson(const nlohmann::json& j) override;

    // The step at the index clamped into the step range.
    const MainDailyChestTask& GetChestTask(int index) const;
    int GetChestTargetPassLevel(int index) const { return GetChestTask(index).level; }
    int GetNextTaskIndex(int index) const;
    int StepCount() const { return static_cast<int>(Steps().size()); }

    static std::vector<MainDailyChestTask> DefaultTasks();

private:
    const std::vector<MainDailyChestTask>& Steps() const;
};
