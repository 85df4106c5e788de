/*
 * Handles the pause popup's events by closing the popup, asking the level to quit, or storing a
 * setting. OnBeforeStart subscribes one handler for each event the view sends, and no handler
 * calls back into the view. Closing goes through the UI kit by view type, and the switch handlers
 * write straight to the shared SettingData.
 */
#include "game/screens/popups/LevelPauseLogic.h"

#include "framework/core/App.h"
#include "framework/core/EventKit.h"
#include "framework/ui/UIKit.h"
#include "game/data/GameConst.h"
#include "game/data/SettingData.h"
#include "game/screens/popups/LevelPauseView.h"

LevelPauseLogic::LevelPauseLogic(LevelPauseView* view) : _view(view) {}

void LevelPauseLogic::OnBeforeStart() {
    // Without an event bus nothing is subscribed and the buttons have no effect, but the back key
    // still closes the popup because it calls its handler directly.
    EventKit* bus = App::Event();
    if (!bus) return;
    // Owned by the logic: they end when the popup is destroyed, not when its view exits.
    bus->AddEvent(GameConst::Event_LevelPauseView_ContinueClick,
                  EventDelegate<>(this, &LevelPauseLogic::OnContinueClick), this);
    bus->AddEvent(GameConst::Event_LevelPauseView_QuitClick,
                  EventDelegate<>(this, &LevelPauseLogic::OnQuitClick), this);
    // The switch events carry the new state, so their delegates take a bool, matching the bool the
    // view dispatches.
    bus->AddEvent(GameConst::Event_LevelPauseView_ToggleSound,
                  EventDelegate<bool>(this, &LevelPauseLogic::OnSoundToggle), this);
    bus->AddEvent(GameConst::Event_LevelPauseView_ToggleMusic,
                  EventDelegate<bool>(this, &LevelPauseLogic::OnMusicToggle), this);
    bus->AddEvent(GameConst::Event_LevelPauseView_ToggleVibration,
                  EventDelegate<bool>(this, &LevelPauseLogic::OnVibrationToggle), this);
}

// Back means continue: it closes the popup and never quits the level.
void LevelPauseLogic::OnDeviceBack() {
    OnContinueClick();
}

void LevelPauseLogic::OnContinueClick() {
    if (auto* ui = App::UI()) ui->Close<LevelPauseView>();
}

void LevelPauseLogic::OnQuitClick() {
    // The level starts its quit failure first; it carries on by itself after this returns.
    if (EventKit* bus = App::Event()) bus->DispatchEvent(GameConst::Event_Level_PauseQuitLevel);
    if (auto* ui = App::UI()) ui->Close<LevelPauseView>();
}

void LevelPauseLogic::OnSoundToggle(bool enable) {
    SettingData::Instance().SetSoundEnable(enable);
}

void LevelPauseLogic::OnMusicToggle(bool enable) {
    SettingData::Instance().SetMusicEnable(enable);
}

void LevelPauseLogic::OnVibrationToggle(bool enable) {
    SettingData::Instance().SetVibrationEnable(enable);
}
