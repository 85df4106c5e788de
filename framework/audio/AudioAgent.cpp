/*
 * Drives one engine audio source through a small play state machine. PlaySound, Pause, Resume and
 * Stop set the state and the source together, and OnUpdate, called regularly, notices that a sound
 * has ended, runs its callback and frees the agent. Clips given by path go through LoadClip, whose
 * cache and loader are shared by all agents.
 */
#include "framework/audio/AudioAgent.h"

#include <map>

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "framework/core/LogKit.h"

AudioAgent::AudioAgent(engine::GameObject* root, SoundType type) : soundType(type), _root(root) {
    // Without a root there is no source: the setters do nothing and PlaySound ends in Stop.
    if (root) _audioSource = engine::Ref<engine::AudioSource>(root->AddComponent<engine::AudioSource>());
}

void AudioAgent::SetVolume(float volume) {
    if (auto* s = _audioSource.Get()) s->SetVolume(volume);
}

void AudioAgent::SetMute(bool mute) {
    if (auto* s = _audioSource.Get()) s->SetMute(mute);
}

void AudioAgent::SetPitch(float pitch) {
    if (auto* s = _audioSource.Get()) s->SetPitch(pitch);
}

namespace {
AudioAgent::ClipLoader& CurrentClipLoader() {
    // Allocated and never deleted, so it stays usable while other statics are destroyed at exit.
    static auto* loader = new AudioAgent::ClipLoader();
    return *loader;
}
} // namespace

void AudioAgent::SetClipLoader(ClipLoader loader) {
    CurrentClipLoader() = std::move(loader);
}

std::shared_ptr<engine::AudioClip> AudioAgent::LoadClip(const std::string& path) {
    // A clip once played stays loaded for the life of the process, as the kit never releases what it
    // loaded: the next play of a sound never decodes it again.
    static auto* loaded = new std::map<std::string, std::shared_ptr<engine::AudioClip>>();
    auto it = loaded->find(path);
    // The cache is asked before the loader, so a loader installed later does not replace clips
    // already loaded.
    if (it != loaded->end()) return it->second;
    auto& loader = CurrentClipLoader();
    auto clip = loader ? loader(path, path) : engine::AssetDatabase::LoadAudioClip(path);
    // A failed load is not remembered, so the next play of that path tries again.
    if (clip) (*loaded)[path] = clip;
    return clip;
}

void AudioAgent::PlaySound(const std::string& clipPath, bool isLoop, float volume, bool isMute,
                           CompleteCallback complete) {
    path = clipPath;
    playState = PlayState::Playing;
    auto clip = LoadClip(clipPath);
    if (!clip) {
        LogKit::E("加载音效失败：" + clipPath);
        // The complete callback is dropped unrun, as nothing was played.
        playState = PlayState::Stop;
        return;
    }
    PlaySound(clipPath, std::move(clip), isLoop, volume, isMute, std::move(complete));
}

void AudioAgent::PlaySound(const std::string& clipPath, std::shared_ptr<engine::AudioClip> clip, bool isLoop,
                           float volume, bool isMute, CompleteCallback complete) {
    path = clipPath;
    playState = PlayState::Playing;
    engine::AudioSource* s = _audioSource.Get();
    if (!s || !clip) {
        playState = PlayState::Stop;
        return;
    }
    s->SetClip(std::move(clip));
    s->SetLoop(isLoop);
    s->SetVolume(volume);
    s->SetMute(isMute);
    s->Play();
    // Replaces the callback of a sound that was cut off before its end; that one never runs.
    _onComplete = std::move(complete);
}

void AudioAgent::OnUpdate() {
    engine::AudioSource* s = _audioSource.Get();
    if (!s) return;
    // Only Playing is tested, so a paused or stopped source that is silent is not taken for a
    // finished sound.
    if (playState == PlayState::Playing && !s->isPlaying()) {
        playState = PlayState::Complete;
        if (!_onComplete) {
            playState = PlayState::Free;
            return;
        }
        // Taken before the call: it runs once, and a callback that plays again may store a new one.
        CompleteCallback cb = std::move(_onComplete);
        _onComplete = nullptr;
        cb(s);
    }
    // A callback that started a new sound has set Playing again, and the agent then stays taken.
    // After Stop the agent is freed only here, at the next update, not in Stop itself.
    if (playState == PlayState::Stop || playState == PlayState::Complete) playState = PlayState::Free;
}

void AudioAgent::Stop() {
    playState = PlayState::Stop;
    if (auto* s = _audioSource.Get()) s->Stop();
}

void AudioAgent::Pause() {
    playState = PlayState::Pause;
    if (auto* s = _audioSource.Get()) s->Pause();
}

void AudioAgent::Resume() {
    playState = PlayState::Playing;
    if (auto* s = _audioSource.Get()) s->UnPause();
}

engine::AudioSource* AudioAgent::GetAudioSource() const {
    return _audioSource.Get();
}

void AudioAgent::Destroy() {
    // Removes only this agent's source component; the root object it was added to stays.
    if (auto* s = _audioSource.Get()) engine::Object::Destroy(s);
}
