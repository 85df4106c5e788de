// Counts down to the next regained life (or the end of unlimited lives) once per second while lives
// are switched on, and refreshes from the game clock when the game returns to the foreground.
// With GameConst::IsEnablePlayerLife off it never starts.
#pragma once
#include <string>

#include "framework/core/MonoSingleton.h"

class PlayerLifeCountDownMgr : public MonoSingleton<PlayerLifeCountDownMgr> {
    VT_COMPONENT(PlayerLifeCountDownMgr)
public:
    void Init();
    void RefreshCountDownTime();
    void EventGameChange2Foreground();
    // "Full", "MM:SS", or "HH:MM:SS" once hours are left.
    std::string GetCountDownLabel() const;
    bool IsCountingDown() const { return _isEnableCountDown; }

    void Update() override;

private:
    bool _isInit = false;
    bool _isEnableCountDown = false;
    float _countDownTimer = 0;
    int _countDownHour = 0;
    int _countDownMin = 0;
    int _countDownSec = 0;
};
