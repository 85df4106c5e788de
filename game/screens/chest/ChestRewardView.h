// The daily-chest reward popup: the chest opens, the multiplier bar swings, and the player claims the
// base coins or, after a rewarded video, the coins times the multiplier under the pointer; the coins
// then fly into the popup's own coin counter. The view finds its widgets and turns the two buttons
// into events; ChestRewardLogic pays out. It opens and closes without the popup's scale animation
// and is destroyed on close.
#pragma once
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Animator.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ui/UIPopup.h"

class CoinLabelWidget;
class MulSliderWidget;
class ChestRewardLogic;

class ChestRewardView : public UIPopup {
    VT_COMPONENT(ChestRewardView)
public:
    ChestRewardView() = default;
    ChestRewardView(const ChestRewardView&) = default;

    engine::Ref<engine::Transform> trans_btns_parent;
    engine::Ref<engine::Button> btn_ad_claim;
    engine::Ref<engine::Text> txt_coin_mul_num;
    engine::Ref<engine::Button> btn_claim;
    engine::Ref<engine::Text> txt_coin_num;
    // Set in the template.
    engine::Ref<engine::CanvasGroup> viewCanvasGroup;
    engine::Ref<CoinLabelWidget> coinLabelWidget;
    engine::Ref<MulSliderWidget> mulSliderWidget;
    engine::Ref<engine::Transform> transChestRoot;
    engine::Ref<engine::Image> imgChest;
    engine::Ref<engine::Animator> animChest;
    engine::Ref<engine::Transform> transRewardCoin;
    engine::Ref<engine::Text> txtRewardCoin;

    ChestRewardLogic* Logic() const;
    // Hides the "+N" group.
    void HideCoinReward();
    // Puts the chest at `startPos` with `startSize` (in the chest root's scale) and moves it to
    // `targetPos` and `targetSize` over `duration`, both together.
    engine::Sequence MoveChest2Target(engine::Vec3 startPos, engine::Vec2 startSize, engine::Vec3 targetPos,
                                      engine::Vec2 targetSize, float duration);

    // Neither step animates: each reports completion at once.
    void DoOpenAnim() override;
    void DoCloseAnim() override;

protected:
    std::shared_ptr<BaseLogic> CreateLogic(const UIArgs& args) override;
    void ScriptGenerator() override;
    void OnBeforeStart() override;
};
