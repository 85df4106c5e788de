/*
 * Each state setter first kills any tween on the node's transform, then applies one of the base
 * class's looks and writes the scale directly, so a half-played animation cannot carry on over the
 * new state. The animated changes switch the look first and then tween the scale, so what the
 * caller awaits is the movement alone.
 */
#include "game/level/widgets/FullScreenStageNode.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"

VT_REGISTER_COMPONENT(FullScreenStageNode, &NumberedStageNode::ReadNodeFields)

namespace {
constexpr engine::Color kNumberNotStarted{1, 1, 1, 0.24f};
constexpr float kSwell = 0.2f;
constexpr float kSwellTime = 0.25f;
constexpr float kSettleTime = 0.1f;
constexpr float kFinishTime = 0.5f;
} // namespace

void FullScreenStageNode::SetNoStartState() {
    engine::DOKill(transform());
    ShowNoStartLook(kNumberNotStarted);
    transform()->SetLocalScale({1, 1, 1});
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
    // The node can be destroyed while the swell is awaited, so the settle goes through this
    // reference and is skipped once the node has gone.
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
