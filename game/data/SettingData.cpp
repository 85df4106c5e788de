/*
 * Keeps three switches in step with local storage and passes sound and music changes on to the
 * audio kit as mute flags. InitData has to run before the setters: they compare with the fields,
 * so with unloaded defaults a real change could be taken for none.
 */
#include "game/data/SettingData.h"

#include "engine/core/GameObject.h" // AudioKit.h needs it complete
#include "framework/audio/AudioKit.h"
#include "framework/core/App.h"
#include "framework/core/LocalStorageKit.h"
#include "game/data/GameConst.h"
#include "game/data/GameStore.h"

void SettingData::InitData() {
    // Without storage the fields keep their current values; a switch that was never stored reads
    // as on.
    if (auto* s = GameStore::Storage()) {
        enable_sound = s->GetData(GameConst::StorageKey_Setting_Sound, true);
        enable_music = s->GetData(GameConst::StorageKey_Setting_Music, true);
        enable_vibration = s->GetData(GameConst::StorageKey_Setting_Vibration, true);
    }
}

void SettingData::SetSoundEnable(bool on) {
    if (on == enable_sound) return;
    enable_sound = on;
    if (auto* s = GameStore::Storage()) s->SetData(GameConst::StorageKey_Setting_Sound, on);
    if (auto* audio = App::Audio()) {
        // Mute is the opposite of the switch, and sound covers both the voice and the UI channels.
        audio->SetVoiceMute(!on);
        audio->SetUIMute(!on);
    }
    GameStore::Save();
}

void SettingData::SetMusicEnable(bool on) {
    if (on == enable_music) return;
    enable_music = on;
    if (auto* s = GameStore::Storage()) s->SetData(GameConst::StorageKey_Setting_Music, on);
    if (auto* audio = App::Audio()) {
        // Music likewise covers two channels, scene and background.
        audio->SetSceneMute(!on);
        audio->SetBGMMute(!on);
    }
    GameStore::Save();
}

void SettingData::SetVibrationEnable(bool on) {
    if (on == enable_vibration) return;
    enable_vibration = on;
    if (auto* s = GameStore::Storage()) s->SetData(GameConst::StorageKey_Setting_Vibration, on);
    GameStore::Save();
}
