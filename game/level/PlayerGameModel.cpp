/*
 * Keeps the count of finds and misses for one run and turns them into a result. InitGameModel has
 * to come first, since it creates the sub-models and has the display mode fill the can-find map. A
 * find then takes two independent calls: RemoveTreasureFromFindTreasures drops the instance from
 * the map, and FindTreasure raises the count.
 */
#include "game/level/PlayerGameModel.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "game/level/GamePlayBase.h"
#include "game/level/StageDisplayGamePlay.h"

void PlayerGameModel::InitGameModel(GamePlayBase& gamePlay, int time, int life, bool isAcceptanceLevel) {
    if (time > 0 && !isAcceptanceLevel)
        time_model = std::make_unique<GameTimeModel>(static_cast<float>(time));
    if (life > 0 && !isAcceptanceLevel) life_model = std::make_unique<GameLifeModel>(life);
    // Made before the can-find map is filled, so the stage model already exists when the mode is
    // asked for its treasures.
    if (auto* stage = dynamic_cast<StageDisplayGamePlay*>(&gamePlay))
        stage_model = std::make_unique<GameStageModel>(stage->stage_num, *stage);
    InitCurrentCanFindTreasures(gamePlay);
}

void PlayerGameModel::InitCurrentCanFindTreasures(GamePlayBase& gamePlay) {
    gamePlay.InitCurrentCanFindTreasures(*_allTreasures, currentCanFindTreasures);
    // The total is asked for only after the mode has filled the map.
    progress_model = std::make_unique<GameProgressModel>(gamePlay.GetTreasureTotalNum());
}

void PlayerGameModel::FindTreasure(const std::string&, Map::InteractionItem*) {
    if (!progress_model || IsEnd()) return;
    progress_model->treasure_find_num += 1;
    if (progress_model->treasure_find_num < progress_model->treasure_total_num) return;
    if (!stage_model) {
        _allFound = true;
        // stageIndex counts from 0: with 3 stages only index 2 settles the outcome. Completing the
        // count in an earlier stage changes nothing here.
        SetResult(EGameResult::success);
    } else if (stage_model->stageIndex >= stage_model->stageTotal - 1) {
        _allFound = true; // the stage mode sets the result once its last cell is done
    }
}

bool PlayerGameModel::RemoveTreasureFromFindTreasures(const std::string& treasureId,
                                                      Map::InteractionItem* item) {
    TreasureListPtr list = currentCanFindTreasures.Find(treasureId);
    if (!list) {
        engine::Debug::LogError("RemoveTreasureFromFindTreasures: " + treasureId + " is not to be found");
        return false;
    }
    auto it = std::find_if(list->begin(), list->end(), [&](const auto& r) { return r.Get() == item; });
    bool removed = it != list->end();
    if (removed) list->erase(it);
    // An emptied type loses its key, because IsTreasureFindComplete tests only whether the key is
    // present.
    if (list->empty()) currentCanFindTreasures.Remove(treasureId);
    return removed;
}

bool PlayerGameModel::IsTreasureFindComplete(const std::string& treasureId) const {
    // Also true for an id that was never listed.
    return !currentCanFindTreasures.ContainsKey(treasureId);
}

bool PlayerGameModel::IsCanFindTreasure(const std::string& treasureId) const {
    if (currentCanFindTreasures.Empty()) return false;
    return currentCanFindTreasures.ContainsKey(treasureId);
}

TreasureListPtr PlayerGameModel::GetTreasureList(const std::string& treasureId) const {
    return currentCanFindTreasures.Find(treasureId);
}

void PlayerGameModel::OnClickError() {
    if (!life_model || IsEnd() || _allFound) return;
    // With one miss left, this one brings it to 0 and the level is lost.
    life_model->remain_life = std::max(0, life_model->remain_life - 1);
    if (life_model->remain_life <= 0) SetResult(EGameResult::fail);
}

Map::InteractionItem* PlayerGameModel::GetHintTreasure() const {
    for (auto& [id, list] : currentCanFindTreasures) {
        if (!list) continue;
        for (auto& ref : *list) {
            Map::InteractionItem* item = ref.Get();
            if (item && item->gameObject() && item->gameObject()->activeSelf()) return item;
        }
    }
    return nullptr;
}

void PlayerGameModel::SetResult(EGameResult r) {
    if (IsEnd()) return;
    result = r;
}
