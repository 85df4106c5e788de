// One at a time (play type 4): N random instances are shown as in the all mode, but the treasure list
// has no cells. The parameter is N, optionally followed by "#" and a treasure id (kept, unused).
// Finds count through the model alone: a correct tap hides the instance, records the find and wins
// on the last one without any cell steps.
#pragma once
#include "game/level/GamePlayBase.h"

class SingleDisplayGamePlay : public GamePlayBase {
public:
    explicit SingleDisplayGamePlay(const std::string& levelTypeParam);

    int find_treasure_num = 0;
    std::string treasure_id;

    bool IsCanScroll() const override { return false; }
    void InitTreasureItemList(engine::Transform* parent, TreasureItemMap& cellMap) override {}
    void HideSurplusTreasures(std::vector<Map::InteractionItem*>& items) override;
    void InitCurrentCanFindTreasures(const TreasureMap& allTreasures, TreasureMap& canFind) override;
    engine::Task<void> OnTreasureItemCollectTreasure(TreasureItem* cell, TreasureItemMap& cellMap,
                                                     engine::CancellationToken token) override;
    void Dispose() override {}
    int GetTreasureTotalNum() const override;
};
