/*
 * Runs a fixed pool of AudioAgents for each sound type and keeps a volume and a mute flag per
 * type. Init fills the pools and then restores the stored settings; Update steps each player;
 * PlaySound loads the clip, picks a player and starts it with its type's settings. The returned
 * channel is an index into that type's pool, so it means something only together with the type,
 * and -1 means nothing was started.
 */
#include "framework/audio/AudioKit.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "framework/core/App.h"
#include "framework/core/LocalStorageKit.h"
#include "framework/core/LogKit.h"

// Init reads these counts when it fills the pools; changing them afterwards does not resize a
// pool.
int AudioKit::BGMMaxCount = 1;
int AudioKit::VoiceMaxCount = 5;
int AudioKit::UIMaxCount = 5;
int AudioKit::SceneMaxCount = 5;

namespace {
bool ValidType(SoundType t) {
    int v = static_cast<int>(t);
    // Relies on Voice being the lowest and BGM the highest enumerator: 0 to 3 pass, a cast 4 does
    // not.
    return v >= static_cast<int>(SoundType::Voice) && v <= static_cast<int>(SoundType::BGM);
}

void LogBadType(SoundType t) {
    LogKit::E("不存在该SoundType：" + std::to_string(static_cast<int>(t)));
}

// The host builds the kit in its audio slot and ticks it first every frame.
[[maybe_unused]] const bool kInstalled = [] {
    // Runs during static initialisation; the constant exists only for this side effect.
    App::InstallKit<AudioKit>(
        AppKitSlot::Audio,
        [](App&) {
            auto kit = std::make_unique<AudioKit>();
            kit->Init();
            return kit;
        },
        [](AudioKit& kit) { kit.Update(); }, [](AudioKit& kit) { kit.Destroy(); });
    return true;
}();
} // namespace

AudioKit::AudioKit(LocalStorageKit* storage) : _storage(storage) {}

LocalStorageKit* AudioKit::Storage() const {
    // A storage given to the constructor wins over the app's. The result may be null, and callers
    // test for that.
    return _storage ? _storage : App::LocalStorage();
}

void AudioKit::Init() {
    engine::GameObject* root = engine::GameObject::Create("[Audio]");
    engine::GameObject::DontDestroyOnLoad(root);
    _root = root;
    engine::AudioListener* listener = engine::AudioListener::First();
    // An existing listener is reused; one is added to the kit's object only when there is none.
    if (!listener) listener = root->AddComponent<engine::AudioListener>();
    _listener = listener;

    auto make = [&](std::vector<std::unique_ptr<AudioAgent>>& list, int count, SoundType type) {
        for (int i = 0; i < count; ++i)
            list.push_back(std::make_unique<AudioAgent>(root, type));
    };
    // The pools must be filled before the setters below, which pass each value on to the players
    // in them.
    make(_bgmAgents, BGMMaxCount, SoundType::BGM);
    make(_voiceAgents, VoiceMaxCount, SoundType::Voice);
    make(_uiAgents, UIMaxCount, SoundType::UI);
    make(_sceneAgents, SceneMaxCount, SoundType::Scene);

    LocalStorageKit* s = Storage();
    // Without storage, volumes fall back to full and mutes to off.
    auto vol = [&](const char* key) { return s ? s->GetData(key, 1.0f) : 1.0f; };
    // SetMute stores 1 or 0; a value other than 1 reads as not muted.
    auto mute = [&](const char* key) { return s ? s->GetData(key, 0) == 1 : false; };
    // These setters also save what they are given, so defaults are written to storage on the first
    // run.
    SetBGMVolume(vol(BGMVolumeKey));
    SetVoiceVolume(vol(VoiceVolumeKey));
    SetUIVolume(vol(UIVolumeKey));
    SetSceneVolume(vol(SceneVolumeKey));
    SetBGMMute(mute(BGMMuteKey));
    SetVoiceMute(mute(VoiceMuteKey));
    SetUIMute(mute(UIMuteKey));
    SetSceneMute(mute(SceneMuteKey));
}

void AudioKit::Update() {
    for (auto* list : {&_bgmAgents, &_voiceAgents, &_uiAgents, &_sceneAgents})
        for (size_t i = 0; i < list->size(); ++i)
            (*list)[i]->OnUpdate();
}

void AudioKit::Destroy() {
    for (auto* list : {&_bgmAgents, &_voiceAgents, &_uiAgents, &_sceneAgents}) {
        // An agent does not destroy its source when it is deleted, so this has to come before the
        // clear.
        for (auto& a : *list)
            a->Destroy();
        list->clear();
    }
}

std::vector<std::unique_ptr<AudioAgent>>* AudioKit::GetListByType(SoundType type) {
    switch (type) {
    case SoundType::Voice:
        return &_voiceAgents;
    case SoundType::UI:
        return &_uiAgents;
    case SoundType::Scene:
        return &_sceneAgents;
    case SoundType::BGM:
        return &_bgmAgents;
    }
    // Reached only by a value outside the enumerators; callers treat null as a bad type.
    return nullptr;
}

float AudioKit::GetVolByType(SoundType type) const {
    switch (type) {
    case SoundType::Voice:
        return _voiceVolume;
    case SoundType::UI:
        return _uiVolume;
    case SoundType::Scene:
        return _sceneVolume;
    case SoundType::BGM:
        return _bgmVolume;
    }
    return 1.0f;
}

bool AudioKit::GetMuteByType(SoundType type) const {
    switch (type) {
    case SoundType::Voice:
        return m_voiceMute;
    case SoundType::UI:
        return m_uiMute;
    case SoundType::Scene:
        return m_sceneMute;
    case SoundType::BGM:
        return m_bgmMute;
    }
    return false;
}

// Returns the first Free player, or else cuts off the one that is furthest into its clip. With
// three busy players at 3.2, 7.5 and 1.0 s, channel 1 is taken.
std::pair<AudioAgent*, int> AudioKit::PopFreeAgent(SoundType type) {
    auto* list = GetListByType(type);
    // An empty pool, from a count of 0 or after Destroy, leaves by the same exit.
    if (!list || list->empty()) {
        LogBadType(type);
        return {nullptr, -1};
    }
    double furthest = -2147483648.0;
    int furthestChannel = 0;
    for (size_t i = 0; i < list->size(); ++i) {
        AudioAgent* a = (*list)[i].get();
        engine::AudioSource* s = a->GetAudioSource();
        double pos = s ? s->time() : 0.0;
        // The start value lies below any play time, so the first player is always a candidate; on
        // a tie the lower channel stays chosen.
        if (pos > furthest) {
            furthest = pos;
            furthestChannel = static_cast<int>(i);
        }
        if (a->playState == PlayState::Free) return {a, static_cast<int>(i)};
    }
    AudioAgent* cut = (*list)[furthestChannel].get();
    // The cut sound's completion callback does not run. With a single BGM player, a new track
    // replaces the current one this way.
    cut->Stop();
    LogKit::W("强制停止播放器：" + std::to_string(list->size()));
    return {cut, furthestChannel};
}

int AudioKit::PlaySound(const std::string& path, SoundType type, bool isLoop,
                        AudioAgent::CompleteCallback onComplete) {
    if (!ValidType(type)) {
        LogBadType(type);
        return -1;
    }
    // Resolved before a player is chosen, so a missing clip never cuts off a sound that plays.
    auto clip = AudioAgent::LoadClip(path);
    if (!clip) {
        LogKit::E("加载音效失败：" + path);
        return -1;
    }
    auto [agent, channel] = PopFreeAgent(type);
    if (!agent) return -1;
    // The type's current volume and mute are applied to each new sound, whatever the player had
    // before.
    agent->PlaySound(path, std::move(clip), isLoop, GetVolByType(type), GetMuteByType(type),
                     std::move(onComplete));
    // The number names the player, not the sound: once the player is reused, the same channel
    // controls the newer sound.
    return channel;
}

AudioAgent* AudioKit::AgentAt(int channel, SoundType type, const char* missingWarning) {
    auto* list = GetListByType(type);
    if (!list) {
        LogBadType(type);
        return nullptr;
    }
    // Catches the -1 of a failed PlaySound too, so callers may pass it on and get just a warning.
    if (channel < 0 || channel >= static_cast<int>(list->size())) {
        LogKit::W(missingWarning + std::to_string(channel));
        return nullptr;
    }
    return (*list)[channel].get();
}

void AudioKit::StopSound(int channel, SoundType type) {
    // Also stops a paused sound; only a player already in Stop is left alone.
    if (AudioAgent* a = AgentAt(channel, type, "不存在该channel："))
        if (a->playState != PlayState::Stop) a->Stop();
}

void AudioKit::PauseSound(int channel, SoundType type) {
    // Pausing a Free player would take it out of the Free state, and PopFreeAgent would then pass
    // it over.
    if (AudioAgent* a = AgentAt(channel, type, "该音频不处于活动状态："))
        if (a->playState == PlayState::Playing) a->Pause();
}

void AudioKit::ResumeSound(int channel, SoundType type) {
    // Marking a finished player as Playing would make the next OnUpdate see another ending.
    if (AudioAgent* a = AgentAt(channel, type, "该音频不处于活动状态："))
        if (a->playState == PlayState::Pause) a->Resume();
}

// Works for all four types: field feeds sounds started later, the loop changes every player of the
// pool now, and storage keeps the value for the next Init. The value is used as given, without
// clamping.
void AudioKit::SetVolume(SoundType type, float& field, float v, const char* key) {
    field = v;
    if (auto* list = GetListByType(type))
        for (auto& a : *list)
            a->SetVolume(v);
    if (LocalStorageKit* s = Storage()) s->SetData(key, v);
}

// Same three steps as SetVolume, with the flag stored as the number Init compares with 1.
void AudioKit::SetMute(SoundType type, bool& field, bool m, const char* key) {
    field = m;
    if (auto* list = GetListByType(type))
        for (auto& a : *list)
            a->SetMute(m);
    if (LocalStorageKit* s = Storage()) s->SetData(key, m ? 1 : 0);
}

void AudioKit::SetBGMVolume(float v) {
    // Type, field and key must belong together here and in the wrappers below; a mixed-up key
    // would restore one type's setting into another at the next start.
    SetVolume(SoundType::BGM, _bgmVolume, v, BGMVolumeKey);
}
void AudioKit::SetVoiceVolume(float v) {
    SetVolume(SoundType::Voice, _voiceVolume, v, VoiceVolumeKey);
}
void AudioKit::SetUIVolume(float v) {
    SetVolume(SoundType::UI, _uiVolume, v, UIVolumeKey);
}
void AudioKit::SetSceneVolume(float v) {
    SetVolume(SoundType::Scene, _sceneVolume, v, SceneVolumeKey);
}
void AudioKit::SetBGMMute(bool m) {
    SetMute(SoundType::BGM, m_bgmMute, m, BGMMuteKey);
}
void AudioKit::SetVoiceMute(bool m) {
    SetMute(SoundType::Voice, m_voiceMute, m, VoiceMuteKey);
}
void AudioKit::SetUIMute(bool m) {
    SetMute(SoundType::UI, m_uiMute, m, UIMuteKey);
}
void AudioKit::SetSceneMute(bool m) {
    SetMute(SoundType::Scene, m_sceneMute, m, SceneMuteKey);
}
