// Plays every sound of the game on fixed pools of players per sound type (1 for BGM, 5 for each other
// type), each type with its own volume and mute flag, both kept in local storage so they survive a
// restart. A sound on a full pool cuts off the player that has played furthest. The host creates it,
// calls Init once, Update first every frame and Destroy at the end. It loads clips by address; it does
// not mix, fade or stream.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "framework/audio/AudioAgent.h"

namespace engine {
class AudioListener;
class GameObject;
} // namespace engine
class LocalStorageKit;

class AudioKit {
public:
    static constexpr float DefaultBGMVolume = 1.0f;
    static constexpr float DefaultVoiceVolume = 1.0f;
    static constexpr float DefaultUIVolume = 1.0f;
    static constexpr float DefaultSceneVolume = 1.0f;
    // Pool sizes: plain statics, set once (a build may change them before Init).
    static int BGMMaxCount;
    static int VoiceMaxCount;
    static int UIMaxCount;
    static int SceneMaxCount;
    static constexpr const char* BGMVolumeKey = "BGM_VOLUME";
    static constexpr const char* VoiceVolumeKey = "VOICE_VOLUME";
    static constexpr const char* UIVolumeKey = "UI_VOLUME";
    static constexpr const char* SceneVolumeKey = "SCENE_VOLUME";
    static constexpr const char* BGMMuteKey = "BGM_MUTE";
    static constexpr const char* VoiceMuteKey = "VOICE_MUTE";
    static constexpr const char* UIMuteKey = "UI_MUTE";
    static constexpr const char* SceneMuteKey = "SCENE_MUTE";

    // `storage` null: the host's local storage kit.
    explicit AudioKit(LocalStorageKit* storage = nullptr);

    void Init();
    void Update();
    void Destroy();

    // The channel that plays the sound; -1 (and an error) for a sound type outside the enumeration or a
    // clip that cannot be loaded, in which case no playing sound is cut off.
    int PlaySound(const std::string& path, SoundType type, bool isLoop = false,
                  AudioAgent::CompleteCallback onComplete = nullptr);
    void StopSound(int channel, SoundType type);
    void PauseSound(int channel, SoundType type);
    void ResumeSound(int channel, SoundType type);

    float BGMVolume() const { return _bgmVolume; }
    float VoiceVolume() const { return _voiceVolume; }
    float UIVolume() const { return _uiVolume; }
    float SceneVolume() const { return _sceneVolume; }
    void SetBGMVolume(float v);
    void SetVoiceVolume(float v);
    void SetUIVolume(float v);
    void SetSceneVolume(float v);
    bool BGMMute() const { return m_bgmMute; }
    bool VoiceMute() const { return m_voiceMute; }
    bool UIMute() const { return m_uiMute; }
    bool SceneMute() const { return m_sceneMute; }
    void SetBGMMute(bool m);
    void SetVoiceMute(bool m);
    void SetUIMute(bool m);
    void SetSceneMute(bool m);

    float GetVolByType(SoundType type) const;
    bool GetMuteByType(SoundType type) const;
    // The type's players in channel order; null outside the enumeration.
    std::vector<std::unique_ptr<AudioAgent>>* GetListByType(SoundType type);
    // The player to play on and its channel: the first free one, else the one that has played
    // furthest (stopped, with a warning). {null, -1} outside the enumeration.
    std::pair<AudioAgent*, int> PopFreeAgent(SoundType type);

    engine::GameObject* Root() const { return _root.Get(); }

private:
    LocalStorageKit* Storage() const;
    void SetVolume(SoundType type, float& field, float v, const char* key);
    void SetMute(SoundType type, bool& field, bool m, const char* key);
    AudioAgent* AgentAt(int channel, SoundType type, const char* missingWarning);

    LocalStorageKit* _storage;
    engine::Ref<engine::GameObject> _root;
    engine::Ref<engine::AudioListener> _listener;
    std::vector<std::unique_ptr<AudioAgent>> _bgmAgents;
    std::vector<std::unique_ptr<AudioAgent>> _voiceAgents;
    std::vector<std::unique_ptr<AudioAgent>> _uiAgents;
    std::vector<std::unique_ptr<AudioAgent>> _sceneAgents;
    float _bgmVolume = DefaultBGMVolume;
    float _voiceVolume = DefaultVoiceVolume;
    float _uiVolume = DefaultUIVolume;
    float _sceneVolume = DefaultSceneVolume;
    bool m_bgmMute = false;
    bool m_voiceMute = false;
    bool m_uiMute = false;
    bool m_sceneMute = false;
};
