/*
 * Runs a level mode in which a fixed number of list cells is refilled from a larger pool of
 * treasures. The level parameter sets three limits, which first thin out the scene's items and
 * then pick the treasures that can be found at the start. When a cell finishes its collect step,
 * it takes over the next treasure that is not yet in the findable map and still has an active
 * item. The findable map in the player model is what links the starting choice to the later
 * refills.
 */
#include "game/level/ReplenishDisplayGamePlay.h"

#include <algorithm>
#include <map>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "framework/core/App.h"
#include "framework/core/EventKit.h"
#include "game/data/GameConst.h"
#include "game/data/RandomUtil.h"
#include "game/level/AllDisplayGamePlay.h"
#include "game/level/PlayerGameModel.h"

namespace {
// Lenient: a part that is not a whole number reads 0.
int Lenient(const std::string& s) {
    try {
        // stoi stops at the first non-digit, so "12x" reads 12; text with no leading number, or a
        // value too large for int, throws and reads 0.
        return std::stoi(s);
    } catch (const std::exception&) {
        return 0;
    }
}
} // namespace

ReplenishDisplayGamePlay::ReplenishDisplayGamePlay(const std::string& levelTypeParam)
    : GamePlayBase(levelTypeParam) {
    std::vector<std::string> parts = SplitParam(levelTypeParam, '#');
    // The order here is the order of the parts: "6#10#3" gives 6 cells, 10 treasure types and 3
    // items shown per type. Missing parts leave their fields untouched and extra ones are ignored.
    int* fields[] = {&treasure_cell_num, &find_treasure_type_num, &treasure_show_num};
    for (size_t i = 0; i < 3 && i < parts.size(); ++i)
        *fields[i] = Lenient(parts[i]);
    if (parts.size() < 3)
        engine::Debug::LogError("ReplenishDisplayGamePlay: level_type_param \"" + levelTypeParam +
                                "\" needs three parts joined by #");
}

void ReplenishDisplayGamePlay::HideSurplusTreasures(std::vector<Map::InteractionItem*>& items) {
    std::vector<std::string> ids;
    for (auto* it : items) {
        const std::string& id = it->gameObject()->name;
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
    // With 12 distinct ids and a limit of 10, k is 2, so two whole types go.
    int k = static_cast<int>(ids.size()) - find_treasure_type_num;
    if (k > 0) {
        std::vector<std::string> dropped = RandomUtil::ListRandomRemove(ids, k);
        // Hiding and erasing go together, so the caller's list keeps no item hidden here.
        std::erase_if(items, [&](Map::InteractionItem* it) {
            if (std::find(dropped.begin(), dropped.end(), it->gameObject()->name) == dropped.end())
                return false;
            it->gameObject()->SetActive(false);
            return true;
        });
    }
    for (const auto& id : ids) {
        std::vector<Map::InteractionItem*> group;
        for (auto* it : items)
            if (it->gameObject()->name == id) group.push_back(it);
        // Five items left of one id with a limit of 3 lose two at random.
        for (int surplus = static_cast<int>(group.size()) - treasure_show_num; surplus > 0; --surplus) {
            Map::InteractionItem* gone = RandomUtil::ListRandomRemoveOne(group);
            if (!gone) break;
            gone->gameObject()->SetActive(false);
            items.erase(std::find(items.begin(), items.end(), gone));
        }
    }
}

void ReplenishDisplayGamePlay::InitCurrentCanFindTreasures(const TreasureMap& allTreasures,
                                                           TreasureMap& canFind) {
    canFind.Clear();
    for (const auto& [id, list] : allTreasures) {
        canFind.Add(id, list);
        // Tested after the add, so a non-empty level yields one treasure even when the limit is 0.
        if (static_cast<int>(canFind.Count()) >= treasure_cell_num) break;
    }
}

int ReplenishDisplayGamePlay::GetTreasureTotalNum() const {
    return AllTreasureCount();
}

std::optional<std::string> ReplenishDisplayGamePlay::GetReplenishTreasure(const TreasureMap& allTreasures,
                                                                          TreasureMap& canFind) {
    for (const auto& [id, list] : allTreasures) {
        if (canFind.ContainsKey(id) || !list) continue;
        bool visible = std::any_of(list->begin(), list->end(), [](const auto& r) {
            auto* item = r.Get();
            return item && item->gameObject() && item->gameObject()->activeSelf();
        });
        if (!visible) continue;
        canFind.Add(id, list);
        return id;
    }
    return std::nullopt;
}

engine::Task<void> ReplenishDisplayGamePlay::OnTreasureItemCollectTreasure(TreasureItem* cell,
                                                                           TreasureItemMap& cellMap,
                                                                           engine::CancellationToken token) {
    auto keepAlive = weak_from_this().lock(); // the level may be unloaded while this waits
    engine::Ref<TreasureItem> ref(cell);
    if (!co_await PlayCellCollect(ref, token)) {
        if (TreasureItem* c = ref.Get())
            if (auto* events = App::Event())
                events->DispatchEvent(GameConst::Event_CheckTreasureHighlight, c);
        co_return;
    }
    TreasureItem* c = ref.Get();
    auto model = Model();
    if (!c || !model) co_return;
    // The old id must be unmapped before the cell is given its next treasure; with none left, the
    // cell stays out of the map.
    cellMap.Remove(c->id);
    auto next = GetReplenishTreasure(AllTreasures(), model->currentCanFindTreasures);
    if (!next) co_return;
    c->ShowNewTreasure(CellData(*next));
    cellMap.Set(*next, c);
}
