/*
 * Runs the rating dialog from the stars to the thanks. The view's taps arrive as events on the
 * bus, registered in OnBeforeStart and removed in OnCloseAnim. A top rating goes straight to the
 * thank panel, a lower one passes through the advice panel first. The OK, close and back ways out
 * meet in Leave, which takes effect once and lets the success screen carry on.
 */
#include "game/screens/rate/RateLogic.h"

#include "framework/core/App.h"
#include "framework/core/EventKit.h"
#include "framework/ui/UIKit.h"
#include "game/data/CoroutineUtil.h"
#include "game/data/GameConst.h"
#include "game/data/MailUtil.h"
#include "game/data/RateData.h"
#include "game/screens/rate/RateView.h"
#include "game/services/GameAnalytics.h"
#include "sdk/OlvoSDK.h"

RateLogic::RateLogic(RateView* view) : _view(view) {}

void RateLogic::OnBeforeStart() {
    if (EventKit* bus = App::Event()) {
        RateView* owner = _view.Get();
        bus->AddEvent(GameConst::Event_RateView_CloseBtnClick,
                      EventDelegate<>(this, &RateLogic::OnCloseBtnClick), owner);
        bus->AddEvent(GameConst::Event_RateView_SubmitBtnClick,
                      EventDelegate<>(this, &RateLogic::OnSubmitBtnClick), owner);
        bus->AddEvent(GameConst::Event_RateView_OKBtnClick, EventDelegate<>(this, &RateLogic::OnOKBtnClick),
                      owner);
        bus->AddEvent(GameConst::Event_RateView_OnRateStarValueChanged,
                      EventDelegate<int>(this, &RateLogic::OnRateStarValueChanged), owner);
    }
    _state = RateState::rate;
    if (RateView* view = _view.Get()) view->ShowRatePanel();
    GameAnalytics::RateImp();
}

void RateLogic::OnCloseAnim() {
    BaseLogic::OnCloseAnim();
    RemoveEvents();
}

// Each delegate is built anew from the same object and method as in OnBeforeStart. An event added
// there needs its twin here, or the bus keeps calling this object.
void RateLogic::RemoveEvents() {
    EventKit* bus = App::Event();
    if (!bus) return;
    bus->RemoveEvent(GameConst::Event_RateView_CloseBtnClick,
                     EventDelegate<>(this, &RateLogic::OnCloseBtnClick));
    bus->RemoveEvent(GameConst::Event_RateView_SubmitBtnClick,
                     EventDelegate<>(this, &RateLogic::OnSubmitBtnClick));
    bus->RemoveEvent(GameConst::Event_RateView_OKBtnClick, EventDelegate<>(this, &RateLogic::OnOKBtnClick));
    bus->RemoveEvent(GameConst::Event_RateView_OnRateStarValueChanged,
                     EventDelegate<int>(this, &RateLogic::OnRateStarValueChanged));
}

// Back on the thank panel counts as OK, so a five-star answer still leads to the official rating.
// On the earlier panels it counts as closing without one.
void RateLogic::OnDeviceBack() {
    if (_state == RateState::finish)
        OnOKBtnClick();
    else
        OnCloseBtnClick();
}

void RateLogic::OnRateStarValueChanged(int stars) {
    if (_left) return;
    _rateStar = stars;
    RateView* view = _view.Get();
    if (view) view->SyncRatingStar2Value(stars);
    // 5 goes directly to the thanks; 4 or fewer opens the advice panel with text chosen for that
    // number.
    if (stars > 4) {
        _isShowOfficialRate = true;
        ShowThankPanel();
        return;
    }
    _state = RateState::advice;
    if (!view) return;
    view->SetAdvicePanelContent(stars);
    view->ShowAdvicePanel();
    view->ListenerRateStar2ValueChange();
}

void RateLogic::ShowThankPanel() {
    _state = RateState::finish;
    // Reported here because both routes to the thanks pass this point with the final number of
    // stars. Closing from the advice panel reports no rating.
    GameAnalytics::RateClk(std::to_string(_rateStar));
    if (RateView* view = _view.Get()) view->ShowThankPanel();
}

void RateLogic::OnSubmitBtnClick() {
    if (_left) return;
    RateView* view = _view.Get();
    // Advice is optional: with an empty text no mail is opened, but the thanks still follow.
    std::string advice = view ? view->GetAdviceContent() : std::string();
    // The typed text only ever reaches the mail application inside the percent-encoded address.
    if (!advice.empty()) MailUtil::SendRateMail(advice, _rateStar);
    ShowThankPanel();
}

bool RateLogic::Leave(bool fiveStars) {
    // The close animation keeps the buttons live for a moment: a second tap must not answer twice or
    // move the success queue on twice.
    if (_left) return false;
    // Set before the close and the event, so a call that comes back in through either of them
    // already finds it true.
    _left = true;
    if (UIKit* ui = App::UI()) ui->Close<RateView>();
    RateData::Instance().FinishRate(fiveStars);
    // Sent last, so listeners act after the close was requested and FinishRate has run.
    if (EventKit* bus = App::Event()) bus->DispatchEvent(GameConst::Event_LevelSuccessView_PlayNextAction);
    return true;
}

void RateLogic::OnOKBtnClick() {
    // Copied before Leave because closing the view may end this object. Nothing after that call
    // reads a member, and the delayed lambda captures nothing, so the rating prompt does not
    // depend on the dialog still existing.
    bool fiveStars = _isShowOfficialRate;
    if (!Leave(fiveStars) || !fiveStars) return;
    CoroutineUtil::Instance()->StartDelayed(OfficialRateDelaySeconds, [] { Olvo::OlvoSDK::ShowRating(); });
}

void RateLogic::OnCloseBtnClick() {
    // Closing passes false even after five stars, so the official rating is not shown.
    Leave(false);
}
