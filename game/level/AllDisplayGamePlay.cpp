/*
 * Parses the instance count from the level parameter, hides randomly chosen instances until that
 * many remain, and lists every type of the treasure map it is given. The thinning and the map
 * filling are static, so other modes can use them without an object of this class.
 */
#include "game/level/AllDisplayGamePlay.h"

#include <stdexcept>

#include "engine/async/Task.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "game/data/RandomUtil.h"
#include "game/level/PlayerGameModel.h"

AllDisplayGamePlay::AllDisplayGamePlay(const std::string& levelTypeParam) : GamePlayBase(levelTypeParam) {
    if (!ParseInt(levelTypeParam, find_treasure_num)) {
        // With 0 the level still loads, but KeepRandomInstances then hides every instance.
        find_treasure_num = 0;
        engine::Debug::LogError("AllDisplayGamePlay: level_type_param \"" + levelTypeParam +
                                "\" is not a whole number");
    }
}

void AllDisplayGamePlay::KeepRandomInstances(std::vector<Map::InteractionItem*>& items, int keep) {
    int n = static_cast<int>(items.size());
    if (n < keep) throw std::runtime_error("地图宝藏数据少于配置宝藏数量!");
    // Counts the removals, not the survivors: 5 items with keep 3 run twice. A negative keep
    // counts as 0.
    for (int k = n - std::max(0, keep); k > 0; --k) {
        // The range is taken from the shrinking list, so an instance already removed cannot be
        // drawn again.
        int i = RandomUtil::Next(static_cast<int>(items.size()));
        if (auto* go = items[i]->gameObject()) go->SetActive(false);
        items.erase(items.begin() + i);
    }
}

void AllDisplayGamePlay::HideSurplusTreasures(std::vector<Map::InteractionItem*>& items) {
    KeepRandomInstances(items, find_treasure_num);
}

void AllDisplayGamePlay::AddAllTreasures(const TreasureMap& allTreasures, TreasureMap& canFind) {
    for (const auto& [id, list] : allTreasures)
        canFind.Add(id, list);
}

void AllDisplayGamePlay::InitCurrentCanFindTreasures(const TreasureMap& allTreasures, TreasureMap& canFind) {
    AddAllTreasures(allTreasures, canFind);
}

int AllDisplayGamePlay::GetTreasureTotalNum() const {
    return AllTreasureCount();
}

engine::Task<void> AllDisplayGamePlay::OnTreasureItemCollectTreasure(TreasureItem* cell,
                                                                     TreasureItemMap& cellMap,
                                                                     engine::CancellationToken token) {
    return PlayCellCollectToEnd(engine::Ref<TreasureItem>(cell), token);
}
