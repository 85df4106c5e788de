// What the settings popup does: the switches play the click and store the sound, music and vibration
// settings, the links open the privacy and terms pages, the contact row composes the support mail,
// back closes the popup, and enough quick taps on the version label switch the debug panel on.
#pragma once
#include "engine/core/Object.h"
#include "framework/ui/BaseLogic.h"

class SettingView;

class SettingLogic : public BaseLogic {
public:
    // Length of the version-tap countdown: a longer pause starts the count again.
    static constexpr float CheatCountdownSeconds = 1.0f;

    explicit SettingLogic(SettingView* view);

    void OnBeforeStart() override;
    void OnEnter() override {}
    void OnRefresh() override {}
    void OnExit() override;
    void Update() override;
    void OnDeviceBack() override;

    void OnBackBtnClick();
    void OnTermsServiceBtnClick();
    void OnPrivacyPolicyBtnClick();
    void OnVersionBtnClick();
    void OnSoundToggleClick(bool enable);
    void OnMusicToggleClick(bool enable);
    void OnVibrationToggleClick(bool enable);
    void OnContactUsItemClick();

    int CheatClickNum() const { return _cheatClickNum; }

private:
    void Subscribe(bool on);
    engine::Ref<SettingView> _view;
    float _cheatTimer = 0;
    int _cheatClickNum = 0;
};
