/*
 * Keeps the link from a node to its row and supplies changes that are already complete, so a row
 * can await any node in the same way whether or not it animates.
 */
#include "game/level/widgets/StageNodeBase.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldReader.h"
#include "game/level/widgets/StageWidget.h"

// No template fields are read here, because the number and the row arrive through CreateNode.
VT_REGISTER_COMPONENT(StageNodeBase, [](engine::FieldReader&, StageNodeBase&) {})

void StageNodeBase::CreateNode(int stageNum, StageWidget* stageWidget) {
    stage = stageNum;
    _stageWidget = stageWidget;
}

engine::Task<void> StageNodeBase::Change2InProgressStateAnim() {
    return engine::CompletedTask();
}

engine::Task<void> StageNodeBase::Change2FinishStateAnim() {
    return engine::CompletedTask();
}

StageWidget* StageNodeBase::Row() const {
    return _stageWidget.Get();
}

void StageNodeBase::OnCloned(const engine::CloneMap& map) {
    _stageWidget = map.Remap(_stageWidget);
}
