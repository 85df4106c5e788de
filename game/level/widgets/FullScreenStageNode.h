// A node of the full-screen stage panel's row, and the node that flies from that panel into the info
// panel's row. The same three looks as the info row's nodes, sized for the panel (in progress at 1.3),
// with a faint white number when not started, and animated changes to in progress and to finished.
#pragma once
#include "engine/core/Object.h"
#include "game/level/widgets/NumberedStageNode.h"

class FullScreenStageNode : public NumberedStageNode {
    VT_COMPONENT(FullScreenStageNode)
public:
    static constexpr float InProgressScale = 1.3f;

    void SetNoStartState() override;
    // The in-progress look at once, then a 0.25 s swell to 1.5 and a 0.1 s settle to 1.3.
    engine::Task<void> Change2InProgressStateAnim() override;
    void SetInProgressState() override;
    // The finished look at once, then a 0.5 s shrink back to 1.
    engine::Task<void> Change2FinishStateAnim() override;
    void SetFinishState() override;
};
