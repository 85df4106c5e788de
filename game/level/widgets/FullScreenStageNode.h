// A node of the full-screen stage panel's row, and the node that flies from that panel into the info
// panel's row. The same three looks as the info row's nodes, sized for the panel (in progress at 1.3),
// with a faint white number when not started, and animated changes to in progress and to finished.
#pragma once
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/level/widgets/StageNodeBase.h"
#include "game/level/widgets/TextOutline.h"

class FullScreenStageNode : public StageNodeBase {
    VT_COMPONENT(FullScreenStageNode)
public:
    engine::Ref<engine::Image> _imgNode;
    engine::Ref<engine::Text> _txtNodeNum;
    engine::Ref<TextOutline> _txtOutline;

    static constexpr float InProgressScale = 1.3f;

    void CreateNode(int stageNum, StageWidget* stageWidget) override;
    void SetNoStartState() override;
    // The in-progress look at once, then a 0.25 s swell to 1.5 and a 0.1 s settle to 1.3.
    engine::Task<void> Change2InProgressStateAnim() override;
    void SetInProgressState() override;
    // The finished look at once, then a 0.5 s shrink back to 1.
    engine::Task<void> Change2FinishStateAnim() override;
    void SetFinishState() override;
    void SetNodeNum(int stageNum);

    void OnCloned(const engine::CloneMap& map) override;

private:
    void ShowInProgressLook();
    void ShowFinishLook();
};
