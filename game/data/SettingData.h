// The sound, music and vibration switches of the settings and pause popups. A switch is stored,
// applied and flushed only when it changes.
#pragma once
#include "framework/core/Singleton.h"

class SettingData : public Singleton<SettingData> {
public:
    bool enable_sound = true;
    bool enable_music = true;
    bool enable_vibration = true;

    // Reads the switches; the audio kit keeps its own stored mute flags and is not touched here.
    void InitData();
    void SetSoundEnable(bool on);
    void SetMusicEnable(bool on);
    void SetVibrationEnable(bool on);

private:
    friend class Singleton<SettingData>;
    SettingData() = default;
};
