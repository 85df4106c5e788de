// A node of the level info panel's stage row: a round picture with the stage number. Not started it
// keeps its template picture and a faint number; in progress it takes the row's in-progress picture,
// a white outlined number and grows to 1.5; finished it takes the finished picture and hides the number.
#pragma once
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/level/widgets/StageNodeBase.h"
#include "game/level/widgets/TextOutline.h"

class LevelStageNode : public StageNodeBase {
    VT_COMPONENT(LevelStageNode)
public:
    engine::Ref<engine::Image> _imgNode;
    engine::Ref<engine::Text> _txtNodeNum;
    engine::Ref<TextOutline> _txtOutline;

    static constexpr float InProgressScale = 1.5f;

    void CreateNode(int stageNum, StageWidget* stageWidget) override;
    void SetNoStartState() override;
    void SetInProgressState() override;
    void SetFinishState() override;

    void OnCloned(const engine::CloneMap& map) override;
};
