// The hint button of the level screen: shows the hint stock, else the coin price of a hint, else an
// advertisement icon when the coins fall short, and turns a press into one spent hint (from stock,
// bought with coins, or earned by a rewarded advertisement). Whether a hint may be used and what
// using it does belong to its owner, through the two functions InitWidget takes.
#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/EPropId.h"

class PropsItemWidget : public engine::Behaviour {
    VT_COMPONENT(PropsItemWidget)
public:
    // Wallet categories of the hint's changes (analytics).
    static inline const std::string CategoryRewarded = "main_rewardedget";
    static inline const std::string CategoryUse = "main_hint";
    static inline const std::string CategoryBuy = "main_buyhint";
    static inline const std::string CategoryCoinBuy = "main_coinbuy";
    // Rewarded-advertisement placement of the button.
    static inline const std::string RewardedPlacement = "main_hint";

    PropsItemWidget() = default;
    PropsItemWidget(const PropsItemWidget& o)
        : Behaviour(o), _btnWidget(o._btnWidget), _imgIcon(o._imgIcon), _rectNum(o._rectNum),
          _rectCoin(o._rectCoin), _rectAD(o._rectAD), _rectAdd(o._rectAdd),
          _txtCoinCostNum(o._txtCoinCostNum), _txtPropNum(o._txtPropNum),
          _propNumBgTextLayout(o._propNumBgTextLayout), _propId(o._propId) {}

    engine::Ref<engine::Button> _btnWidget;
    engine::Ref<engine::Image> _imgIcon;
    engine::Ref<engine::RectTransform> _rectNum;
    engine::Ref<engine::RectTransform> _rectCoin;
    engine::Ref<engine::RectTransform> _rectAD;
    engine::Ref<engine::RectTransform> _rectAdd;
    engine::Ref<engine::Text> _txtCoinCostNum;
    engine::Ref<engine::Text> _txtPropNum;
    // Fits the stock badge's background to its text (the badge's own layout group and fitter).
    engine::Ref<engine::ContentSizeFitter> _propNumBgTextLayout;

    // `checkCanUsePropFunc` is asked before each use (empty: always allowed); `propUseAction` runs
    // after a hint was spent.
    void InitWidget(EPropId propId, std::function<bool()> checkCanUsePropFunc,
                    std::function<void()> propUseAction);
    // Redraws the stock, price and advertisement badges from the wallet.
    void RefreshWidget();
    // The button press.
    void OnPropItemClick();

    EPropId PropId() const { return _propId; }

private:
    // Runs when a rewarded advertisement paid out: the earned hint is spent at once.
    void OnRewarded();

    EPropId _propId = EPropId::Hint;
    std::function<bool()> _checkCanUsePropFunc;
    std::function<void()> _propUseAction;
};
