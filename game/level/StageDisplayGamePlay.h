// Stages (play type 2): each stage lists a number of types and shows a fixed number of instances of
// each; when every listed type is complete the next stage starts on the same map with other types,
// and the level is won after the last stage. The parameter holds "<types>*<shown each>" per stage,
// joined by "#"; a malformed part throws while the mode is made.
//
// A stage prefers types with exactly its show number of instances and uses every type once before
// any is used again. When too few unused types remain, it takes the unused ones and draws the rest
// from the types it has not listed yet; only a stage asking for more types than the scene has fails.
// Random picks of one set-up share one draw seeded from the game clock.
#pragma once
#include <set>

#include "game/level/GamePlayBase.h"
#include "game/level/StageConfig.h"

class StageDisplayGamePlay : public GamePlayBase {
public:
    explicit StageDisplayGamePlay(const std::string& levelTypeParam);

    int stage_num = 0;
    std::vector<StageConfig> stage_config_list;

    bool IsCanScroll() const override { return false; }
    int GetTreasureCount(const std::string& treasureId) const override;
    void HideSurplusTreasures(std::vector<Map::InteractionItem*>& items) override {}
    // The set-up of the stage model's current stage.
    void InitCurrentCanFindTreasures(const TreasureMap& allTreasures, TreasureMap& canFind) override;
    engine::Task<void> OnTreasureItemCollectTreasure(TreasureItem* cell, TreasureItemMap& cellMap,
                                                     engine::CancellationToken token) override;
    void Dispose() override { _hasUseTreasureSet.clear(); }
    int GetTreasureTotalNum() const override;

    // Types of that stage; 0 for an index outside the stages.
    int GetStageTreasureTypeNum(int stageIndex) const;
    const std::set<std::string>& UsedTypes() const { return _hasUseTreasureSet; }
    // The seed of a set-up (the game clock in seconds unless a test sets it).
    static std::function<int64_t()> SeedSource;

private:
    int CurrentStageIndex() const;
    void SortCandidates(const TreasureMap& allTreasures, const TreasureMap& canFind, int showNum,
                        std::vector<std::string>& same, std::vector<std::string>& other);
    void Enter(const TreasureMap& allTreasures, TreasureMap& canFind, const std::string& id);
    void RefillCells(TreasureItem* collected, TreasureItemMap& cellMap);

    std::set<std::string> _hasUseTreasureSet;
    // Insertion order of the used set does not matter; membership does.
    double _pickFraction = 0;
    bool _successStarted = false;
};
