/*
 * Acts on the events that the settings popup sends. Subscribe ties eight event ids to handlers,
 * once on start and once more in reverse on exit. The handlers close the popup, open pages, store
 * switch values or start the support mail. Update runs beside them as a countdown that forgets
 * version taps when they come too slowly.
 */
#include "game/screens/popups/SettingLogic.h"

#include "engine/core/Time.h"
#include "framework/audio/AudioKit.h"
#include "framework/core/App.h"
#include "framework/core/EventKit.h"
#include "framework/ui/UIKit.h"
#include "game/data/GameConst.h"
#include "game/data/MailUtil.h"
#include "game/data/SettingData.h"
#include "game/screens/popups/SettingPopupServices.h"
#include "game/screens/popups/SettingView.h"
#include "sdk/OlvoSettings.h"

namespace {
void PlayClick() {
    if (auto* audio = App::Audio()) audio->PlaySound(GameConst::Audio_BtnClick, SoundType::UI, false);
}
} // namespace

SettingLogic::SettingLogic(SettingView* view) : _view(view) {}

// One list serves both directions, so an event added here is also removed on exit. A new event
// needs only one more line, with a delegate type that matches its payload: EventDelegate<bool> for
// the switches, EventDelegate<> for the rest.
void SettingLogic::Subscribe(bool on) {
    EventKit* bus = App::Event();
    if (!bus) return;
    // Adding also passes the view along with the delegate; removal goes by id and delegate alone,
    // so both must be the same as when added.
    auto apply = [&](const std::string& id, auto delegate) {
        if (on)
            bus->AddEvent(id, delegate, _view.Get());
        else
            bus->RemoveEvent(id, delegate);
    };
    apply(GameConst::Event_SettingView_BackBtnClick, EventDelegate<>(this, &SettingLogic::OnBackBtnClick));
    apply(GameConst::Event_SettingView_TermsServiceBtnClick,
          EventDelegate<>(this, &SettingLogic::OnTermsServiceBtnClick));
    apply(GameConst::Event_SettingView_PrivacyPolicyBtnClick,
          EventDelegate<>(this, &SettingLogic::OnPrivacyPolicyBtnClick));
    apply(GameConst::Event_SettingView_VersionBtnClick,
          EventDelegate<>(this, &SettingLogic::OnVersionBtnClick));
    apply(GameConst::Event_SettingView_SoundToggleClick,
          EventDelegate<bool>(this, &SettingLogic::OnSoundToggleClick));
    apply(GameConst::Event_SettingView_MusicToggleClick,
          EventDelegate<bool>(this, &SettingLogic::OnMusicToggleClick));
    apply(GameConst::Event_SettingView_VibrationToggleClick,
          EventDelegate<bool>(this, &SettingLogic::OnVibrationToggleClick));
    apply(GameConst::Event_SettingView_ContactUsItemClick,
          EventDelegate<>(this, &SettingLogic::OnContactUsItemClick));
}

void SettingLogic::OnBeforeStart() {
    Subscribe(true);
}

void SettingLogic::OnExit() {
    Subscribe(false);
}

void SettingLogic::Update() {
    // Runs only while a countdown is open. After a tap at 1.0, frames of 0.4 seconds leave 0.6,
    // 0.2 and then -0.2, which clears the count; the negative timer then keeps this block idle
    // until the next tap.
    if (_cheatTimer > 0) {
        _cheatTimer -= engine::Time::deltaTime;
        if (_cheatTimer < 0) _cheatClickNum = 0;
    }
}

void SettingLogic::OnDeviceBack() {
    // The back key takes the same path as the on-screen back button.
    OnBackBtnClick();
}

void SettingLogic::OnBackBtnClick() {
    if (auto* ui = App::UI()) ui->Close<SettingView>();
}

void SettingLogic::OnTermsServiceBtnClick() {
    SettingPopupServices::CallOpenPage(Olvo::OlvoSettings::Instance().TermsUrl);
}

void SettingLogic::OnPrivacyPolicyBtnClick() {
    SettingPopupServices::CallOpenPage(Olvo::OlvoSettings::Instance().PriacyUrl);
}

void SettingLogic::OnVersionBtnClick() {
    // Each tap restarts the full countdown, so the limit applies to the pause between two taps and
    // not to the whole series.
    _cheatTimer = CheatCountdownSeconds;
    ++_cheatClickNum;
    // The count is not cleared on reaching the threshold, so each further tap in time makes the
    // call again.
    if (_cheatClickNum >= GameConst::Value_OpenCheatClickNum) SettingPopupServices::CallOpenDebugPanel();
}

// The click starts before the setter: switching sound off cuts it with the other UI sounds.
void SettingLogic::OnSoundToggleClick(bool enable) {
    PlayClick();
    SettingData::Instance().SetSoundEnable(enable);
}

void SettingLogic::OnMusicToggleClick(bool enable) {
    // The click is played whether music is being switched on or off.
    PlayClick();
    SettingData::Instance().SetMusicEnable(enable);
}

void SettingLogic::OnVibrationToggleClick(bool enable) {
    PlayClick();
    SettingData::Instance().SetVibrationEnable(enable);
}

void SettingLogic::OnContactUsItemClick() {
    PlayClick();
    MailUtil::SendContactUsMail();
}
