// The picture, number and outline that both stage rows' nodes are drawn with, and the three looks over
// them: not started (template picture, faint number), in progress (the row's in-progress picture, white
// outlined number) and finished (the row's finished picture, no number). Sizes and animation are the nodes'.
#pragma once
#include "engine/assets/FieldReader.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/level/widgets/StageNodeBase.h"
#include "game/level/widgets/TextOutline.h"

class NumberedStageNode : public StageNodeBase {
public:
    engine::Ref<engine::Image> _imgNode;
    engine::Ref<engine::Text> _txtNodeNum;
    engine::Ref<TextOutline> _txtOutline;

    void CreateNode(int stageNum, StageWidget* stageWidget) override;
    void SetNodeNum(int stageNum);

    void OnCloned(const engine::CloneMap& map) override;

    // The template fields shared by every numbered node.
    static void ReadNodeFields(engine::FieldReader& r, NumberedStageNode& c);

protected:
    void ShowNoStartLook(engine::Color numberColor);
    void ShowInProgressLook();
    void ShowFinishLook();
};
