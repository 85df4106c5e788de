// One numbered node of a stage row: its stage number, its row, and the three looks (not started, in
// progress, finished) with the two animated changes between them. The base stores the number and the
// row and shows nothing; LevelStageNode and FullScreenStageNode draw the looks.
#pragma once
#include "engine/async/Task.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

class StageWidget;

class StageNodeBase : public engine::Behaviour {
    VT_COMPONENT(StageNodeBase)
public:
    int stage = 0;

    virtual void CreateNode(int stageNum, StageWidget* stageWidget);
    virtual void SetNoStartState() {}
    // Both animations complete at once in the base.
    virtual engine::Task<void> Change2InProgressStateAnim();
    virtual void SetInProgressState() {}
    virtual engine::Task<void> Change2FinishStateAnim();
    virtual void SetFinishState() {}

    StageWidget* Row() const;
    void OnCloned(const engine::CloneMap& map) override;

protected:
    engine::Ref<StageWidget> _stageWidget;
};
