// Where a stage level stands: the stage index, how many stages there are, and how many treasure types
// the current stage needs and has completed. The stage mode raises the completed count and moves on.
#pragma once

class StageDisplayGamePlay;

class GameStageModel {
public:
    GameStageModel(int stage_num, const StageDisplayGamePlay& mode);

    int stageTotal = 0;
    int stageTreasureTypeTotalNum = 0;
    int stageIndex = 0;
    int stageTreasureTypeNum = 0;

    void AddTreasureTypeNum(int num) { stageTreasureTypeNum += num; }
    void AddStage(const StageDisplayGamePlay& mode);
    bool IsStageComplete() const { return stageTreasureTypeNum >= stageTreasureTypeTotalNum; }
    bool IsAllStageComplete() const { return stageIndex >= stageTotal; }
};
