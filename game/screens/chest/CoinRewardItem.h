// The flying coins of the chest payout: a small effect object holding a few animated coins, each of
// which fades in, drops a little and then flies to a target one after another, bursting there with a
// sound. It only animates; the coins are paid by whoever shows it, and it is destroyed by its owner,
// which cuts short any coin still on its way.
#pragma once
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/ui/Image.h"

class CoinRewardItem : public engine::Behaviour {
    VT_COMPONENT(CoinRewardItem)
public:
    static constexpr const char* PrefabAddress =
        "Assets/VantorelleGame/Bundles/Prefab/ViewWidgets/CoinRewardItem.prefab";
    // How far each coin drops before it flies, in canvas units.
    static constexpr float DropDistance = 100.f;

    CoinRewardItem() = default;
    CoinRewardItem(const CoinRewardItem&) = default;

    std::vector<engine::Ref<engine::Image>> coins;

    // Starts every coin's flight from `startPos` to `endPos` (world positions) and returns when the
    // first and the last coin arrive, in seconds from now.
    std::pair<float, float> ShowCoinReward(engine::Vec3 startPos, engine::Vec3 endPos, float fadeTime,
                                           float flyTime, float spanTime);
};
