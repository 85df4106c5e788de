/*
 * Limits the treasure instances on show and leaves the choosing of instances and the filling of
 * the can-find map to AllDisplayGamePlay's static helpers. The constructor reads the limit that
 * HideSurplusTreasures passes on.
 */
#include "game/level/SingleDisplayGamePlay.h"

#include "engine/core/Debug.h"
#include "game/level/AllDisplayGamePlay.h"

SingleDisplayGamePlay::SingleDisplayGamePlay(const std::string& levelTypeParam)
    : GamePlayBase(levelTypeParam) {
    // "5#a#b" gives the number 5 and the id "a"; without a '#' the whole string is read as the
    // number.
    size_t hash = levelTypeParam.find('#');
    std::string head = levelTypeParam.substr(0, hash);
    if (!ParseInt(head, find_treasure_num)) {
        find_treasure_num = 0;
        engine::Debug::LogError("SingleDisplayGamePlay: level_type_param \"" + levelTypeParam +
                                "\" does not start with a whole number");
        // Leaving here keeps treasure_id empty, even when an id follows the '#'.
        return;
    }
    if (hash != std::string::npos) {
        std::string rest = levelTypeParam.substr(hash + 1);
        treasure_id = rest.substr(0, rest.find('#'));
    }
}

void SingleDisplayGamePlay::HideSurplusTreasures(std::vector<Map::InteractionItem*>& items) {
    AllDisplayGamePlay::KeepRandomInstances(items, find_treasure_num);
}

void SingleDisplayGamePlay::InitCurrentCanFindTreasures(const TreasureMap& allTreasures,
                                                        TreasureMap& canFind) {
    AllDisplayGamePlay::AddAllTreasures(allTreasures, canFind);
}

int SingleDisplayGamePlay::GetTreasureTotalNum() const {
    return AllTreasureCount();
}

engine::Task<void> SingleDisplayGamePlay::OnTreasureItemCollectTreasure(TreasureItem*, TreasureItemMap&,
                                                                        engine::CancellationToken token) {
    co_await engine::NextFrame(token);
}
