// A node of the level info panel's stage row: a round picture with the stage number. Not started it
// keeps its template picture and a faint number; in progress it takes the row's in-progress picture,
// a white outlined number and grows to 1.5; finished it takes the finished picture and hides the number.
#pragma once
#include "engine/core/Object.h"
#include "game/level/widgets/NumberedStageNode.h"

class LevelStageNode : public NumberedStageNode {
    VT_COMPONENT(LevelStageNode)
public:
    static constexpr float InProgressScale = 1.5f;

    void SetNoStartState() override;
    void SetInProgressState() override;
    void SetFinishState() override;
};
