#include "engine/tween/Tween.h"

namespace engine::detail {

Task<void> AwaitTween(Task<void> wait, uint32_t slot, uint32_t generation) {
    try {
        co_await wait;
    } catch (const OperationCanceledException&) {
        // The awaiter gave up (its token fired): the tween goes with it.
        TweenManager::Instance().Kill(TweenManager::Instance().Resolve(slot, generation), false);
        throw;
    }
}

} // namespace engine::detail
