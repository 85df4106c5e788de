/*
 * Draws the three looks by setting picture, number and outline together, each part being skipped
 * when it is not wired. Every look sets all three parts, so the looks can follow one another in
 * any order. The pictures for in progress and finished come from the row, so CreateNode has to run
 * before those looks are shown.
 */
#include "game/level/widgets/NumberedStageNode.h"

#include <string>

#include "engine/core/GameObject.h"
#include "game/level/widgets/StageWidget.h"

namespace {
void ShowNumber(engine::Text* t, bool shown) {
    if (t && t->gameObject()->activeSelf() != shown) t->gameObject()->SetActive(shown);
}
void SetOutline(TextOutline* o, bool on) {
    if (!o) return;
    // The explicit refresh brings the copies up to date at once instead of at the next LateUpdate.
    // It reads the label's active state, which is why the looks show or hide the number before
    // they come here.
    o->SetEnabled(on);
    o->Refresh();
}
} // namespace

void NumberedStageNode::ReadNodeFields(engine::FieldReader& r, NumberedStageNode& c) {
    r.ReadRef("imgNode", c._imgNode);
    r.ReadRef("txtNodeNum", c._txtNodeNum);
    r.ReadRef("txtOutline", c._txtOutline);
}

void NumberedStageNode::CreateNode(int stageNum, StageWidget* stageWidget) {
    // The base stores the row that the looks later ask for their pictures.
    StageNodeBase::CreateNode(stageNum, stageWidget);
    SetNodeNum(stageNum);
}

void NumberedStageNode::SetNodeNum(int stageNum) {
    if (auto* t = _txtNodeNum.Get()) t->SetText(std::to_string(stageNum));
}

void NumberedStageNode::ShowNoStartLook(engine::Color numberColor) {
    // Clearing the override brings back the picture set in the template.
    if (auto* img = _imgNode.Get()) img->SetOverrideSprite(nullptr);
    engine::Text* t = _txtNodeNum.Get();
    ShowNumber(t, true);
    if (t) t->SetColor(numberColor);
    SetOutline(_txtOutline.Get(), false);
}

void NumberedStageNode::ShowInProgressLook() {
    // Without a row the override is cleared, so the node falls back to its template picture.
    if (auto* img = _imgNode.Get()) img->SetOverrideSprite(Row() ? Row()->spriteNodeDoing : nullptr);
    engine::Text* t = _txtNodeNum.Get();
    ShowNumber(t, true);
    if (t) t->SetColor(engine::Color::White());
    SetOutline(_txtOutline.Get(), true);
}

void NumberedStageNode::ShowFinishLook() {
    if (auto* img = _imgNode.Get()) img->SetOverrideSprite(Row() ? Row()->spriteNodeFinish : nullptr);
    ShowNumber(_txtNodeNum.Get(), false);
    SetOutline(_txtOutline.Get(), false);
}

void NumberedStageNode::OnCloned(const engine::CloneMap& map) {
    StageNodeBase::OnCloned(map);
    _imgNode = map.Remap(_imgNode);
    _txtNodeNum = map.Remap(_txtNodeNum);
    _txtOutline = map.Remap(_txtOutline);
}
