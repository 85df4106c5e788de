// What the rate prompt does: one to four stars lead to the advice panel, five to the thank-you panel;
// submit mails typed advice to support; every way out stores the answer in the rate record, lets the
// level-success queue go on exactly once, and five stars ask for the store's own rating 3 s later.
#pragma once
#include "engine/core/Object.h"
#include "framework/ui/BaseLogic.h"

class RateView;

enum class RateState { rate = 0, advice = 1, finish = 2 };

class RateLogic : public BaseLogic {
public:
    static constexpr float OfficialRateDelaySeconds = 3.f;

    explicit RateLogic(RateView* view);

    void OnBeforeStart() override;
    void OnEnter() override {}
    void OnRefresh() override {}
    void OnExit() override {}
    void OnCloseAnim() override;
    void OnDeviceBack() override;

    void OnRateStarValueChanged(int stars);
    void ShowThankPanel();
    void OnSubmitBtnClick();
    void OnOKBtnClick();
    void OnCloseBtnClick();

    RateState State() const { return _state; }
    int RateStar() const { return _rateStar; }
    bool IsShowOfficialRate() const { return _isShowOfficialRate; }

private:
    void RemoveEvents();
    // Closes the prompt and stores the answer; false when a way out was already taken.
    bool Leave(bool fiveStars);

    engine::Ref<RateView> _view;
    int _rateStar = 0;
    bool _isShowOfficialRate = false;
    RateState _state = RateState::rate;
    bool _left = false;
};
