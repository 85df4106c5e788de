/*
 * Takes the number of types to complete from the stage mode, for stage 0 at construction and for
 * the next index on each AddStage.
 */
#include "game/level/GameStageModel.h"

#include "game/level/StageDisplayGamePlay.h"

GameStageModel::GameStageModel(int stage_num, const StageDisplayGamePlay& mode)
    : stageTotal(stage_num), stageTreasureTypeTotalNum(mode.GetStageTreasureTypeNum(0)) {}

void GameStageModel::AddStage(const StageDisplayGamePlay& mode) {
    ++stageIndex;
    stageTreasureTypeNum = 0;
    // Uses the raised index, so leaving the last stage asks the mode for index stageTotal.
    stageTreasureTypeTotalNum = mode.GetStageTreasureTypeNum(stageIndex);
}
