// The review's display mode: a level waiting for approval is played with every authored instance of
// its scene shown and required, whatever its record asks, so a tester sees that each one can be
// found. Every type is listed; a completed type's cell is marked done and moves to the end of the
// list, as in the all-at-once mode. The level parameter is ignored.
#pragma once
#include "game/level/GamePlayBase.h"

class AcceptanceGamePlay : public GamePlayBase {
public:
    explicit AcceptanceGamePlay(const std::string& levelTypeParam) : GamePlayBase(levelTypeParam) {}

    bool IsCanScroll() const override { return true; }
    void HideSurplusTreasures(std::vector<Map::InteractionItem*>& items) override {}
    void InitCurrentCanFindTreasures(const TreasureMap& allTreasures, TreasureMap& canFind) override;
    engine::Task<void> OnTreasureItemCollectTreasure(TreasureItem* cell, TreasureItemMap& cellMap,
                                                     engine::CancellationToken token) override;
    void Dispose() override {}
    // Every instance of the scene.
    int GetTreasureTotalNum() const override { return AllTreasureCount(); }
};
