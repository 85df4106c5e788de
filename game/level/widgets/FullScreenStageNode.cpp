#include "game/level/widgets/FullScreenStageNode.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/level/widgets/StageWidget.h"
#include "game/level/widgets/TextOutline.h"

VT_REGISTER_COMPONENT(FullScreenStageNode, [](engine::FieldReader& r, FullScreenStageNode& c) {
    r.ReadRef("imgNode", c._imgNode);
    r.ReadRef("txtNodeNum", c._txtNodeNum);
    r.ReadRef("txtOutline", c._txtOutline);
})

namespace {
constexpr engine::Color kNumberNotStarted{1, 1, 1, 0.24f};
constexpr float kSwell = 0.2f;
constexpr float kSwellTime = 0.25f;
constexpr float kSettleTime = 0.1f;
constexpr float kFinishTime = 0.5f;

void ShowNumber(engine::Text* t, bool shown) {
    if (t && t->gameObject()->activeSelf() != shown) t->gameObject()->SetActive(shown);
}
void SetOutline(TextOutline* o, bool on) {
    if (!o) return;
    o->SetEnabled(on);
    o->Refresh();
}
} // namespace

void FullScreenStageNode::CreateNode(int stageNum, StageWidget* stageWidget) {
    StageNodeBase::CreateNode(stageNum, stageWidget);
    SetNodeNum(stageNum);
}

void FullScreenStageNode::SetNodeNum(int stageNum) {
    if (auto* t = _txtNodeNum.Get()) t->SetText(std::to_string(stageNum));
}

void FullScreenStageNode::SetNoStartState() {
    engine::DOKill(transform());
    if (auto* img = _imgNode.Get()) img->SetOverrideSprite(nullptr);
    engine::Text* t = _txtNodeNum.Get();
    ShowNumber(t, true);
    if (t) t->SetColor(kNumberNotStarted);
    SetOutline(_txtOutline.Get(), false);
    transform()->SetLocalScale({1, 1, 1});
}

void FullScreenStageNode::ShowInProgressLook() {
    if (auto* img = _imgNode.Get()) img->SetOverrideSprite(Row() ? Row()->spriteNodeDoing : nullptr);
    engine::Text* t = _txtNodeNum.Get();
    ShowNumber(t, true);
    if (t) t->SetColor(engine::Color::White());
    SetOutline(_txtOutline.Get(), true);
}

void FullScreenStageNode::ShowFinishLook() {
    if (auto* img = _imgNode.Get()) img->SetOverrideSprite(Row() ? Row()->spriteNodeFinish : nullptr);
    ShowNumber(_txtNodeNum.Get(), false);
    SetOutline(_txtOutline.Get(), false);
}

void FullScreenStageNode::SetInProgressState() {
    engine::DOKill(transform());
    ShowInProgressLook();
    transform()->SetLocalScale({InProgressScale, InProgressScale, 1});
}

void FullScreenStageNode::SetFinishState() {
    engine::DOKill(transform());
    ShowFinishLook();
    transform()->SetLocalScale({1, 1, 1});
}

engine::Task<void> FullScreenStageNode::Change2InProgressStateAnim() {
    engine::Ref<FullScreenStageNode> self(this);
    engine::DOKill(transform());
    ShowInProgressLook();
    co_await engine::DOScale(transform(), InProgressScale + kSwell, kSwellTime);
    if (auto* node = self.Get()) co_await engine::DOScale(node->transform(), InProgressScale, kSettleTime);
}

engine::Task<void> FullScreenStageNode::Change2FinishStateAnim() {
    engine::DOKill(transform());
    ShowFinishLook();
    co_await engine::DOScale(transform(), 1.f, kFinishTime);
}

void FullScreenStageNode::OnCloned(const engine::CloneMap& map) {
    StageNodeBase::OnCloned(map);
    _imgNode = map.Remap(_imgNode);
    _txtNodeNum = map.Remap(_txtNodeNum);
    _txtOutline = map.Remap(_txtOutline);
}
