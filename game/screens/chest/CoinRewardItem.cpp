/*
 * Builds one independent tween sequence per coin, staggered by its place in the list, and lets
 * each finish in CoinArrived with a burst, a sound and the coin hidden. Each sequence has its coin
 * image as target, so the owner can stop a coin by killing that image's tweens before it destroys
 * the effect.
 */
#include "game/screens/chest/CoinRewardItem.h"

#include <exception>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "framework/audio/AudioKit.h"
#include "framework/core/App.h"
#include "framework/core/LogKit.h"
#include "game/data/GameConst.h"
#include "game/data/UIPool.h"

using namespace engine;

VT_REGISTER_COMPONENT(CoinRewardItem,
                      [](FieldReader& r, CoinRewardItem& c) { r.ReadRefList("coins", c.coins); })

namespace {
// Takes a reference because the coin may be gone by the time its sequence completes. A failing
// burst is caught, so the sound and the hiding still happen.
void CoinArrived(const Ref<Image>& coin, Vec3 at) {
    try {
        UIPool::Instance()->ShowExplosion02(at, 0.8f);
    } catch (const std::exception& e) {
        // No burst pool in this scene: the coin still lands.
        LogKit::E(std::string("CoinRewardItem: ") + e.what());
    }
    if (AudioKit* audio = App::Audio()) audio->PlaySound(GameConst::Audio_CoinCollect, SoundType::UI);
    if (Image* c = coin.Get()) c->gameObject()->SetActive(false);
}
} // namespace

std::pair<float, float> CoinRewardItem::ShowCoinReward(Vec3 startPos, Vec3 endPos, float fadeTime,
                                                       float flyTime, float spanTime) {
    transform()->SetPosition(startPos);
    const int n = static_cast<int>(coins.size());
    for (int i = 0; i < n; ++i) {
        Image* coin = coins[static_cast<size_t>(i)].Get();
        // An empty slot is skipped but keeps its index, so it leaves a gap in the rhythm: with a
        // span of 0.1, the coin at index 3 waits 0.3 s either way.
        if (!coin) continue;
        RectTransform* rect = coin->rectTransform();
        Transform* t = coin->transform();
        Ref<Image> ref(coin);
        // Fade and growth run together, then the drop, then an accelerating flight. The drop's end
        // is worked out now, from where the coin sits before its delay.
        DOTween::Sequence()
            .Append(DOFade(coin, 1.f, fadeTime / 2))
            .Join(DOScale(t, 0.8f, fadeTime / 2))
            .Append(DOAnchorPosY(rect, rect->anchoredPosition().y - DropDistance, fadeTime))
            .Append(DOMove(t, endPos, flyTime).SetEase(Ease::InQuart))
            .SetDelay(static_cast<float>(i) * spanTime)
            .SetTarget(coin)
            .OnComplete([ref, endPos] { CoinArrived(ref, endPos); });
    }
    return {fadeTime + flyTime, static_cast<float>(n - 1) * spanTime + fadeTime + flyTime};
}
