// What the pause popup does: continue closes it, quit asks the level to end as a failure and then
// closes it, the switches store the sound, music and vibration settings. It does not stop the level's
// clock; the level keeps running behind the popup.
#pragma once
#include "engine/core/Object.h"
#include "framework/ui/BaseLogic.h"

class LevelPauseView;

class LevelPauseLogic : public BaseLogic {
public:
    explicit LevelPauseLogic(LevelPauseView* view);

    void OnBeforeStart() override;
    void OnEnter() override {}
    void OnRefresh() override {}
    void OnExit() override {}
    void OnDeviceBack() override;

    void OnContinueClick();
    void OnQuitClick();
    void OnSoundToggle(bool enable);
    void OnMusicToggle(bool enable);
    void OnVibrationToggle(bool enable);

private:
    engine::Ref<LevelPauseView> _view;
};
