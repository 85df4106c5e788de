// All at once (play type 1): N instances drawn at random over the whole scene are shown and every
// shown type is listed; a completed type's cell is marked done and moves to the end of the list.
// The parameter is N.
#pragma once
#include "game/level/GamePlayBase.h"

class AllDisplayGamePlay : public GamePlayBase {
public:
    explicit AllDisplayGamePlay(const std::string& levelTypeParam);

    int find_treasure_num = 0;

    bool IsCanScroll() const override { return true; }
    void HideSurplusTreasures(std::vector<Map::InteractionItem*>& items) override;
    void InitCurrentCanFindTreasures(const TreasureMap& allTreasures, TreasureMap& canFind) override;
    engine::Task<void> OnTreasureItemCollectTreasure(TreasureItem* cell, TreasureItemMap& cellMap,
                                                     engine::CancellationToken token) override;
    void Dispose() override {}
    int GetTreasureTotalNum() const override;

    // Keeps `keep` instances drawn at random (shared with the single mode).
    static void KeepRandomInstances(std::vector<Map::InteractionItem*>& items, int keep);
    // Every entry of the treasure map with its own list objects (shared with the single mode).
    static void AddAllTreasures(const TreasureMap& allTreasures, TreasureMap& canFind);
};
