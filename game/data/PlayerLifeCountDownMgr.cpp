/*
 * Turns the life record's stamps into hours, minutes and seconds and counts them down.
 * RefreshCountDownTime computes the remaining time from the game clock, and Update takes off one
 * second at a time without reading the clock again. When the time runs out, Update tells
 * PlayerData to add a life or end the unlimited period, then refreshes for the next stretch.
 * PlayerData also asks for a refresh when it changes lives, so its record must be loaded before
 * Init.
 */
#include "game/data/PlayerLifeCountDownMgr.h"

#include <cstdio>
#include <exception>

#include "engine/core/Time.h"
#include "framework/core/EventKit.h"
#include "framework/core/LogKit.h"
#include "game/data/GameConst.h"
#include "game/data/GameStore.h"
#include "game/data/PlayerData.h"
#include "game/data/TimeUtil.h"

void PlayerLifeCountDownMgr::Init() {
    // The flag keeps a second call from subscribing again.
    if (!GameConst::IsEnablePlayerLife || _isInit) return;
    _isInit = true;
    if (auto* bus = GameStore::Events())
        bus->AddEvent(GameConst::Event_GameChange2Foreground,
                      EventDelegate<>(this, &PlayerLifeCountDownMgr::EventGameChange2Foreground));
    RefreshCountDownTime();
}

void PlayerLifeCountDownMgr::RefreshCountDownTime() {
    try {
        const auto& life = PlayerData::Instance().life;
        const int64_t now = TimeUtil::GetCurrentTimeStamp();
        // Tested before fullness, because granting unlimited time also fills the lives and the
        // full branch would stop the countdown.
        if (life.isUnlimited) {
            TimeUtil::ParseTime(life.unlimitedEndTimestamp - now, _countDownHour, _countDownMin,
                                _countDownSec);
        } else if (PlayerData::Instance().IsLifeFull()) {
            _countDownTimer = 0;
            _isEnableCountDown = false;
            return;
        } else {
            // The remainder is the time to the next life, not to full lives: with an interval of
            // 600 and 1500 left until full, it is 300.
            TimeUtil::ParseTime((life.lifeFullTimestamp - now) % GameConst::Value_RecoverOneLifeTime,
                                _countDownHour, _countDownMin, _countDownSec);
        }
        _isEnableCountDown = true;
    } catch (const std::exception& e) {
        LogKit::E(std::string(e.what()));
    }
}

void PlayerLifeCountDownMgr::EventGameChange2Foreground() {
    // Switched off first, so the countdown stays stopped if the refresh fails.
    _isEnableCountDown = false;
    RefreshCountDownTime();
}

std::string PlayerLifeCountDownMgr::GetCountDownLabel() const {
    const auto& p = PlayerData::Instance();
    // Unlimited lives are also full, so they are ruled out first to let their remaining time show.
    if (!p.IsLifeUnlimited() && p.IsLifeFull()) return "Full";
    char buf[32];
    if (_countDownHour <= 0)
        std::snprintf(buf, sizeof buf, "%02d:%02d", _countDownMin, _countDownSec);
    else
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", _countDownHour, _countDownMin, _countDownSec);
    return buf;
}

void PlayerLifeCountDownMgr::Update() {
    if (!_isEnableCountDown) return;
    _countDownTimer += engine::Time::deltaTime;
    if (_countDownTimer < 1.f) return;
    // Keeps the fraction: 1.25 leaves 0.25 for the next second. After a long frame the surplus is
    // worked off one second per call.
    _countDownTimer -= 1.f;
    if (_countDownSec > 0) {
        --_countDownSec;
    } else if (_countDownMin > 0) {
        // Borrows from the next larger unit: 02:00 becomes 01:59, and 01:00:00 becomes 59:59.
        --_countDownMin;
        _countDownSec = 59;
    } else if (_countDownHour > 0) {
        --_countDownHour;
        _countDownMin = 59;
        _countDownSec = 59;
    } else {
        // Reached one tick after the display shows zero.
        if (PlayerData::Instance().IsLifeUnlimited())
            PlayerData::Instance().OverUnlimitedLife();
        else
            PlayerData::Instance().RecoverOneLife();
        RefreshCountDownTime();
    }
}
