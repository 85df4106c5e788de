// The free item popup's advertisement cell: the item's icon and the amount ("x1") with a watch button.
// The button offers a rewarded advertisement through the game-side gate; one watched to its end adds
// one of the item to the wallet and then runs the popup's reward action. One offer at a time.
#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/EPropId.h"

class FreeADProductItemWidget : public engine::Behaviour {
    VT_COMPONENT(FreeADProductItemWidget)
public:
    engine::Ref<engine::Text> _txtEarnNum;
    engine::Ref<engine::Image> _imgIcon;
    engine::Ref<engine::Button> _btnAD;
    EPropId _propId = EPropId::None;
    std::function<void()> _onADRewardCallback;

    // The placement of the offer and the wallet category of what it pays.
    static inline const std::string VideoCategory = "mainshop_rewarded";
    static inline const std::string EarnCategory = "mainshop_rewardedget";

    // Keeps the item and the action; the button gets its click listener once, however often the
    // popup refreshes (each listener would offer, and pay, one more advertisement per tap).
    void InitWidget(EPropId propId, std::function<void()> onADReward);
    void RefreshWidget();

    bool IsWaitingForVideo() const { return _waitingForVideo; }

private:
    void OnADClick();
    bool _listening = false;
    bool _waitingForVideo = false;
};
