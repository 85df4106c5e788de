/*
 * Subscribes to the events the home view and its page dispatch, and steps the main page through
 * enter, show and exit along with the screen. One flag, raised by the shield event and lowered on
 * enter, refresh and enable, decides whether the back key opens the quit popup. The go-home ad is
 * asked for through the view's opening argument, which can be taken only once.
 */
#include "game/screens/home/HomeLogic.h"

#include "engine/async/Task.h"
#include "framework/core/App.h"
#include "framework/core/EventKit.h"
#include "framework/ui/UIKit.h"
#include "game/data/GameConst.h"
#include "game/level/RadaVevLevelController.h"
#include "game/screens/home/HomeView.h"
#include "game/screens/home/MainLogicFragmentView.h"
#include "game/screens/popups/GameQuitView.h"
#include "game/screens/popups/SettingView.h"
#include "game/services/GameAnalytics.h"
#include "game/services/OlvoSDKService.h"

HomeLogic::HomeLogic(HomeView* view) : _view(view) {}

HomeLogic::~HomeLogic() {
    // Ends this object's subscriptions together, because the delegates made in OnEnter point at
    // it.
    if (EventKit* events = App::Event()) events->TargetDestroyed(this);
}

void HomeLogic::OnEnter() {
    _isShieldBackClick = false;
    HomeView* view = _view.Get();
    if (!view) return;
    if (EventKit* events = App::Event()) {
        events->AddEvent(GameConst::Event_HomeView_CoinLabelClick,
                         EventDelegate<>(this, &HomeLogic::OnCoinLabelClick), view);
        events->AddEvent(GameConst::Event_HomeView_LifeLabelClick,
                         EventDelegate<>(this, &HomeLogic::OnLifeLabelClick), view);
        events->AddEvent(GameConst::Event_HomeView_SettingBtnClick,
                         EventDelegate<>(this, &HomeLogic::OnSettingBtnClick), view);
        events->AddEvent(GameConst::Event_HomeView_ShieldBackClick,
                         EventDelegate<>(this, &HomeLogic::OnShieldBackClick), view);
    }
    if (MainLogicFragmentView* page = view->MainFragment()) {
        // Enter comes before show: OnEnter finds or adds the canvas group, and without one
        // SetCanvasShow returns having changed nothing.
        page->OnEnter(view, view->GetFragmentSize());
        page->ShowFragment();
    }
    // Taking the argument also clears it, so the answer is kept in the field; a second call would
    // give false.
    _isShowInterstitialAd = view->TakeShowInterstitialArg();
    if (_isShowInterstitialAd) OlvoSDKService::TryShowInterAD(GameAnalytics::category_iads_gohome);
}

void HomeLogic::OnRefresh() {
    _isShieldBackClick = false;
    // Brings back the top bar and the banner but leaves the page alone, so the level number and
    // preview are not re-read here; OnEnable does that.
    ShowTopAndMainPage(false);
    HomeView* view = _view.Get();
    if (view && view->TakeShowInterstitialArg()) {
        _isShowInterstitialAd = true;
        OlvoSDKService::TryShowInterAD(GameAnalytics::category_iads_gohome);
    }
}

void HomeLogic::OnEnable() {
    _isShieldBackClick = false;
    ShowTopAndMainPage(true);
}

void HomeLogic::ShowTopAndMainPage(bool withPage) {
    HomeView* view = _view.Get();
    if (!view) return;
    view->EnterLevelSetWidgetActive(true);
    if (!withPage) return;
    if (MainLogicFragmentView* page = view->MainFragment()) page->ShowFragment();
}

void HomeLogic::OnDeviceBack() {
    if (_isShieldBackClick) return;
    if (UIKit* kit = App::UI()) kit->OpenAsync<GameQuitView>().Forget();
}

void HomeLogic::OnExit() {
    HomeView* view = _view.Get();
    if (MainLogicFragmentView* page = view ? view->MainFragment() : nullptr) page->OnExit();
}

void HomeLogic::OnSettingBtnClick() {
    if (UIKit* kit = App::UI()) kit->OpenAsync<SettingView>().Forget();
}

void HomeLogic::OnShieldBackClick() {
    _isShieldBackClick = true;
}

void HomeLogic::OnCheatLevelChange() {
    RadaVevLevelController::Instance().UnloadLevel(true).Forget();
}
