// Refill (play type 3): a number of random types is kept, each with at most a number of random
// instances; the first few types are listed, and a completed type's cell takes the next type not yet
// listed. Unlisted types are visible but a tap on them is a miss until they are listed. The parameter
// is "<cells>#<types kept>#<shown each>".
#pragma once
#include <optional>

#include "game/level/GamePlayBase.h"

class ReplenishDisplayGamePlay : public GamePlayBase {
public:
    explicit ReplenishDisplayGamePlay(const std::string& levelTypeParam);

    int treasure_cell_num = 0;
    int find_treasure_type_num = 0;
    int treasure_show_num = 0;

    bool IsCanScroll() const override { return false; }
    void HideSurplusTreasures(std::vector<Map::InteractionItem*>& items) override;
    void InitCurrentCanFindTreasures(const TreasureMap& allTreasures, TreasureMap& canFind) override;
    engine::Task<void> OnTreasureItemCollectTreasure(TreasureItem* cell, TreasureItemMap& cellMap,
                                                     engine::CancellationToken token) override;
    void Dispose() override {}
    int GetTreasureTotalNum() const override;

    // The first type of the treasure map with a visible instance that is not listed yet; it is
    // entered into the can-find map. None when every kept type is listed or finished.
    std::optional<std::string> GetReplenishTreasure(const TreasureMap& allTreasures, TreasureMap& canFind);
};
