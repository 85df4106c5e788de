/*
 * Forwards the tweening entry points to the single TweenManager, so the default ease is the only
 * state defined here.
 */
#include "engine/tween/DOTween.h"

#include "engine/tween/SequenceCore.h"

namespace engine {

Ease DOTween::defaultEase = Ease::OutQuad;

Sequence DOTween::Sequence() {
    return engine::Sequence(TweenManager::Instance().Add(std::make_unique<detail::SequenceCore>()));
}

int DOTween::Kill(const Object* target, bool complete) {
    return TweenManager::Instance().KillTarget(target, complete);
}

int DOTween::KillAll(bool complete) {
    return TweenManager::Instance().KillAll(complete);
}

bool DOTween::IsTweening(const Object* target) {
    // Null is answered here as not tweening and does not reach the manager's count.
    return target && TweenManager::Instance().PlayingCount(target) > 0;
}

int DOTween::TotalPlayingTweens() {
    return TweenManager::Instance().PlayingCount();
}

} // namespace engine
