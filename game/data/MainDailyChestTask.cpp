/*
 * Reads one chest step from JSON. A missing or null mul_arr leaves the current multipliers alone,
 * while a value of the wrong type throws.
 */
#include "game/data/MainDailyChestTask.h"

#include "game/data/JsonFields.h"

void MainDailyChestTask::FromJson(const nlohmann::json& j) {
    JsonFields::RequireObject(j, "MainDailyChestTask");
    JsonFields::Read(j, "level", level);
    JsonFields::Read(j, "coin", coin);
    auto it = j.find("mul_arr");
    if (it == j.end() || it->is_null()) return;
    if (!it->is_array()) throw std::invalid_argument("mul_arr: array expected");
    // Cleared first, so a second read replaces the multipliers instead of appending to them.
    mul_arr.clear();
    for (auto& v : *it) {
        if (!v.is_number_integer()) throw std::invalid_argument("mul_arr: integers expected");
        mul_arr.push_back(v.get<int>());
    }
}
