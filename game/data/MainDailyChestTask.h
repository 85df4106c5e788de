// One step of the daily chest: main levels to pass, base coins, and the multipliers of the chest
// popup's swinging pointer (one per zone).
#pragma once
#include <vector>

#include <nlohmann/json.hpp>

class MainDailyChestTask {
public:
    int level = 0;
    int coin = 0;
    std::vector<int> mul_arr;

    void FromJson(const nlohmann::json& j);
};
