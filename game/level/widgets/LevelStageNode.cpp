/*
 * Puts each state on the node in one step, a look from the base class plus a scale, with no tween
 * to stop first. The animated changes are inherited from the base, where they finish at once and
 * alter nothing on screen.
 */
#include "game/level/widgets/LevelStageNode.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"

VT_REGISTER_COMPONENT(LevelStageNode, &NumberedStageNode::ReadNodeFields)

namespace {
constexpr engine::Color kNumberNotStarted{0, 0, 0, 0.3f};
} // namespace

void LevelStageNode::SetNoStartState() {
    ShowNoStartLook(kNumberNotStarted);
    transform()->SetLocalScale({1, 1, 1});
}

void LevelStageNode::SetInProgressState() {
    ShowInProgressLook();
    transform()->SetLocalScale({InProgressScale, InProgressScale, 1});
}

void LevelStageNode::SetFinishState() {
    ShowFinishLook();
    transform()->SetLocalScale({1, 1, 1});
}
