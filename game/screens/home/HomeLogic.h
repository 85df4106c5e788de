// The behaviour of the home screen: the back key (the quit popup, unless Play was just pressed), the
// settings button (the settings popup), the go-home interstitial, and showing the main page when the
// screen enters or comes back.
#pragma once
#include "engine/core/Object.h"
#include "framework/ui/BaseLogic.h"

class HomeView;

class HomeLogic : public BaseLogic {
public:
    explicit HomeLogic(HomeView* view);
    ~HomeLogic() override;

    void OnBeforeStart() override {}
    void OnEnter() override;
    void OnRefresh() override;
    void OnEnable() override;
    void OnDeviceBack() override;
    void OnExit() override;

    bool IsShieldBackClick() const { return _isShieldBackClick; }
    bool IsShowInterstitialAd() const { return _isShowInterstitialAd; }

private:
    void OnCoinLabelClick() {}
    void OnLifeLabelClick() {}
    void OnSettingBtnClick();
    void OnShieldBackClick();
    // Kept for the cheat panel; nothing subscribes it.
    void OnCheatLevelChange();
    void ShowTopAndMainPage(bool withPage);

    engine::Ref<HomeView> _view;
    bool _isShowInterstitialAd = false;
    bool _isShieldBackClick = false;
};
