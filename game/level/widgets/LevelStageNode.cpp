#include "game/level/widgets/LevelStageNode.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/level/widgets/StageWidget.h"
#include "game/level/widgets/TextOutline.h"

VT_REGISTER_COMPONENT(LevelStageNode, [](engine::FieldReader& r, LevelStageNode& c) {
    r.ReadRef("imgNode", c._imgNode);
    r.ReadRef("txtNodeNum", c._txtNodeNum);
    r.ReadRef("txtOutline", c._txtOutline);
})

namespace {
constexpr engine::Color kNumberNotStarted{0, 0, 0, 0.3f};

void ShowNumber(engine::Text* t, bool shown) {
    if (t && t->gameObject()->activeSelf() != shown) t->gameObject()->SetActive(shown);
}
void SetOutline(TextOutline* o, bool on) {
    if (!o) return;
    o->SetEnabled(on);
    o->Refresh();
}
} // namespace

void LevelStageNode::CreateNode(int stageNum, StageWidget* stageWidget) {
    StageNodeBase::CreateNode(stageNum, stageWidget);
    if (auto* t = _txtNodeNum.Get()) t->SetText(std::to_string(stageNum));
}

void LevelStageNode::SetNoStartState() {
    if (auto* img = _imgNode.Get()) img->SetOverrideSprite(nullptr);
    engine::Text* t = _txtNodeNum.Get();
    ShowNumber(t, true);
    if (t) t->SetColor(kNumberNotStarted);
    SetOutline(_txtOutline.Get(), false);
    transform()->SetLocalScale({1, 1, 1});
}

void LevelStageNode::SetInProgressState() {
    if (auto* img = _imgNode.Get()) img->SetOverrideSprite(Row() ? Row()->spriteNodeDoing : nullptr);
    engine::Text* t = _txtNodeNum.Get();
    ShowNumber(t, true);
    if (t) t->SetColor(engine::Color::White());
    SetOutline(_txtOutline.Get(), true);
    transform()->SetLocalScale({InProgressScale, InProgressScale, 1});
}

void LevelStageNode::SetFinishState() {
    if (auto* img = _imgNode.Get()) img->SetOverrideSprite(Row() ? Row()->spriteNodeFinish : nullptr);
    ShowNumber(_txtNodeNum.Get(), false);
    SetOutline(_txtOutline.Get(), false);
    transform()->SetLocalScale({1, 1, 1});
}

void LevelStageNode::OnCloned(const engine::CloneMap& map) {
    StageNodeBase::OnCloned(map);
    _imgNode = map.Remap(_imgNode);
    _txtNodeNum = map.Remap(_txtNodeNum);
    _txtOutline = map.Remap(_txtOutline);
}
