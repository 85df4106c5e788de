// The state of one level run: what is still to be found (the can-find map), the progress, the stage,
// the time and misses left, the play duration and the result. Built fresh by the level controller at
// every load, over the level's treasure table (which outlives it), and dropped at the unload; nothing
// of it is stored.
//
// Once the result is set it stays: a won level cannot fail through a late miss and a lost level
// cannot be won through a late find.
#pragma once
#include <memory>
#include <string>

#include "game/level/EGameResult.h"
#include "game/level/GameLifeModel.h"
#include "game/level/GameProgressModel.h"
#include "game/level/GameStageModel.h"
#include "game/level/GameTimeModel.h"
#include "game/level/TreasureMap.h"

class GamePlayBase;

class PlayerGameModel {
public:
    explicit PlayerGameModel(const TreasureMap& allTreasures) : _allTreasures(&allTreasures) {}

    EGameResult result = EGameResult::none;
    std::unique_ptr<GameProgressModel> progress_model;
    std::unique_ptr<GameStageModel> stage_model;
    std::unique_ptr<GameTimeModel> time_model;
    std::unique_ptr<GameLifeModel> life_model;
    int revive = 0;
    float duration = 0;
    TreasureMap currentCanFindTreasures;

    // Sub-models (time and life only for a level that is not under review), then the can-find map.
    void InitGameModel(GamePlayBase& gamePlay, int time, int life, bool isAcceptanceLevel);
    // The mode fills the can-find map from the level's treasure table; a new progress model follows.
    void InitCurrentCanFindTreasures(GamePlayBase& gamePlay);
    // One more find; outside the stage mode the find that completes the count wins the level. Finds
    // after the end change nothing.
    void FindTreasure(const std::string& treasureId, Map::InteractionItem* item);
    // False (logged) when the id is not listed or the instance is not in its list.
    bool RemoveTreasureFromFindTreasures(const std::string& treasureId, Map::InteractionItem* item);
    bool IsTreasureFindComplete(const std::string& treasureId) const;
    bool IsCanFindTreasure(const std::string& treasureId) const;
    TreasureListPtr GetTreasureList(const std::string& treasureId) const;
    // A miss: one allowed miss fewer; the last one loses the level. Nothing once the outcome is settled.
    void OnClickError();
    // The first still-visible instance of the first listed type, or null.
    Map::InteractionItem* GetHintTreasure() const;
    bool IsEnd() const { return result == EGameResult::success || result == EGameResult::fail; }
    // The last find of the level is made (for a stage level, the last of its last stage), even while
    // the stage mode has not yet set the result: misses and the countdown no longer count.
    bool IsAllFound() const { return _allFound; }
    // Sets a result once; a set result is kept.
    void SetResult(EGameResult r);
    void Dispose() { currentCanFindTreasures.Clear(); }

private:
    const TreasureMap* _allTreasures;
    bool _allFound = false;
};
