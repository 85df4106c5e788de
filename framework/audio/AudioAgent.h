// One audio player of the audio kit: its own audio source on the kit's "[Audio]" object, a sound type
// fixed at construction and a play state that only the per-frame step turns back to Free. It does not
// choose players or remember volumes; the kit does.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
} // namespace engine

enum class SoundType : int32_t { Voice = 0, UI = 1, Scene = 2, BGM = 3 };
enum class PlayState : int32_t { Free = 0, Playing = 1, Pause = 2, Stop = 3, Complete = 4 };

class AudioAgent {
public:
    using CompleteCallback = std::function<void(engine::AudioSource*)>;

    AudioAgent(engine::GameObject* root, SoundType type);

    void SetVolume(float volume);
    void SetMute(bool mute);
    void SetPitch(float pitch);
    void OnUpdate();
    // Loads `path` (a clip address) and plays it; a clip that cannot be loaded is logged and nothing plays.
    void PlaySound(const std::string& path, bool isLoop, float volume, bool isMute,
                   CompleteCallback complete);
    // The same with the clip already loaded by the caller.
    void PlaySound(const std::string& path, std::shared_ptr<engine::AudioClip> clip, bool isLoop,
                   float volume, bool isMute, CompleteCallback complete);
    void Stop();
    void Pause();
    void Resume();
    engine::AudioSource* GetAudioSource() const;
    void Destroy();

    // The clip by address, synchronously, kept loaded once played; null when it cannot be loaded.
    // Read through the clip loader: the resource kit's (the default package, the path as the tag it is
    // held under, never released) once the resource layer is in; the asset database's otherwise.
    static std::shared_ptr<engine::AudioClip> LoadClip(const std::string& path);
    using ClipLoader =
        std::function<std::shared_ptr<engine::AudioClip>(const std::string& path, const std::string& tag)>;
    // Empty goes back to the asset database.
    static void SetClipLoader(ClipLoader loader);

    const SoundType soundType;
    PlayState playState = PlayState::Free;
    std::string path;

private:
    engine::Ref<engine::GameObject> _root;
    engine::Ref<engine::AudioSource> _audioSource;
    CompleteCallback _onComplete;
};
