/*
 * Turns the published chest into a step list that lookups can index at any time. InitConfig puts
 * the built-in values in place, FromJson overwrites them and swaps out-of-range numbers for
 * built-in ones, and FetchRemoteSuccess then settles what depends on the whole list: that it has
 * steps and that loop_index lies inside it.
 */
#include "game/data/MainDailyChestRemoteConfig.h"

#include <algorithm>

#include "game/data/JsonFields.h"

std::vector<MainDailyChestTask> MainDailyChestRemoteConfig::DefaultTasks() {
    std::vector<MainDailyChestTask> tasks;
    for (int level : {1, 2, 3, 3, 3})
        tasks.push_back({level, 20, {5, 8, 9, 10}});
    return tasks;
}

void MainDailyChestRemoteConfig::InitConfig() {
    datas = DefaultTasks();
    loop_index = 4;
}

// The empty list is filled before the clamp, since with no steps the upper bound would be -1,
// below the lower one. With 3 steps a loop_index of 4 becomes 2.
void MainDailyChestRemoteConfig::FetchRemoteSuccess() {
    if (datas.empty()) datas = DefaultTasks();
    loop_index = std::clamp(loop_index, 0, static_cast<int>(datas.size()) - 1);
}

void MainDailyChestRemoteConfig::FromJson(const nlohmann::json& j) {
    JsonFields::RequireObject(j, "main_daily_chest");
    JsonFields::Read(j, "loop_index", loop_index);
    auto it = j.find("datas");
    // Without datas the current steps stay, although loop_index may already hold the new value.
    if (it == j.end() || it->is_null()) return;
    if (!it->is_array()) throw std::invalid_argument("datas: array expected");
    datas.clear();
    for (auto& t : *it) {
        MainDailyChestTask task;
        task.FromJson(t);
        datas.push_back(std::move(task));
    }
    const std::vector<MainDailyChestTask> builtIn = DefaultTasks();
    int steps = static_cast<int>(datas.size());
    if (!JsonFields::KeepInRange(remoteKey(), "datas (steps)", steps, 0, MaxSteps,
                                 static_cast<int>(builtIn.size()))) {
        datas = builtIn;
        return;
    }
    for (size_t i = 0; i < datas.size(); ++i) {
        MainDailyChestTask& task = datas[i];
        // Steps past the fifth fall back to the last built-in one: a bad level at index 7 becomes
        // 3.
        const MainDailyChestTask& fallback = builtIn[std::min(i, builtIn.size() - 1)];
        const std::string at = "datas[" + std::to_string(i) + "]";
        JsonFields::KeepInRange(remoteKey(), at + ".level", task.level, 1, MaxStepLevel, fallback.level);
        JsonFields::KeepInRange(remoteKey(), at + ".coin", task.coin, 0, MaxCoin, fallback.coin);
        int multipliers = static_cast<int>(task.mul_arr.size());
        if (!JsonFields::KeepInRange(remoteKey(), at + ".mul_arr (multipliers)", multipliers, 0,
                                     MaxMultipliers, static_cast<int>(fallback.mul_arr.size()))) {
            task.mul_arr = fallback.mul_arr;
            continue;
        }
        for (size_t m = 0; m < task.mul_arr.size(); ++m)
            JsonFields::KeepInRange(remoteKey(), at + ".mul_arr[" + std::to_string(m) + "]", task.mul_arr[m],
                                    1, MaxMultiplier,
                                    fallback.mul_arr[std::min(m, fallback.mul_arr.size() - 1)]);
    }
}

const std::vector<MainDailyChestTask>& MainDailyChestRemoteConfig::Steps() const {
    // Static, so the reference handed out stays valid after the call.
    static const std::vector<MainDailyChestTask> builtIn = DefaultTasks();
    return datas.empty() ? builtIn : datas;
}

const MainDailyChestTask& MainDailyChestRemoteConfig::GetChestTask(int index) const {
    const auto& steps = Steps();
    return steps[std::clamp(index, 0, static_cast<int>(steps.size()) - 1)];
}

// Takes an index already moved forward: with five steps and loop_index 4, index 4 stays and 5
// becomes 4, so the last step repeats.
int MainDailyChestRemoteConfig::GetNextTaskIndex(int index) const {
    return index < StepCount() ? index : loop_index;
}
