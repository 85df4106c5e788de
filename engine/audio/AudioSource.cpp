/*
 * Plays sounds through SDL_mixer channels taken from AudioDevice while keeping its own clock, so
 * playing state and position hold even without a channel. Play and PlayOneShot take a channel, set
 * its volume and register the source with AudioDevice. Advance then moves the positions, gives
 * channels back as sounds end and untracks the source once nothing is left. Stop, disabling and
 * destruction drop everything at once. A channel of -1 means none is held.
 */
#include "engine/audio/AudioSource.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {
int MixVolume(float v, bool mute) {
    if (mute) return 0;
    // With MIX_MAX_VOLUME at 128, a volume of 0.5 becomes 64.
    return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME));
}
} // namespace

// Copies the settings alone: the copy starts stopped, untracked and without a channel, so two
// sources never release the same one.
AudioSource::AudioSource(const AudioSource& o)
    : Behaviour(o), _clip(o._clip), _volume(o._volume), _mute(o._mute), _loop(o._loop), _pitch(o._pitch) {}

AudioSource::~AudioSource() {
    HaltAll();
    // AudioDevice was handed a raw pointer to this source, so it has to be untracked before the
    // memory goes.
    Untrack();
}

void AudioSource::SetVolume(float v) {
    _volume = std::clamp(v, 0.f, 1.f);
    ApplyVolume();
}

void AudioSource::SetMute(bool m) {
    _mute = m;
    ApplyVolume();
}

void AudioSource::ApplyVolume() {
    if (!AudioDevice::IsOpen()) return;
    // SDL_mixer takes channel -1 to mean all channels, so without this check a source holding none
    // would change every other sound.
    if (_channel >= 0) Mix_Volume(_channel, MixVolume(_volume, _mute));
    for (auto& o : _oneShots)
        if (o.channel >= 0) Mix_Volume(o.channel, MixVolume(_volume * o.scale, _mute));
}

bool AudioSource::StartChannel(int& channel, const AudioClip& c, bool looped) {
    // The reference is to the caller's own field, so a newly acquired channel stays with its owner
    // and is reused on the next start.
    if (channel < 0) channel = AudioDevice::AcquireChannel();
    if (channel < 0 || !c.NativeChunk()) return true; // silent: positions are still tracked
    if (Mix_PlayChannel(channel, static_cast<Mix_Chunk*>(c.NativeChunk()), looped ? -1 : 0) < 0) {
        Debug::LogWarning("AudioSource: cannot play '" + c.name() + "': " + Mix_GetError());
        return false;
    }
    return true;
}

void AudioSource::Play() {
    if (!_clip) {
        Debug::LogWarning("AudioSource: no clip to play on " +
                          (gameObject() ? gameObject()->name : std::string("?")));
        return;
    }
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("AudioSource: cannot play a disabled audio source (" +
                          (gameObject() ? gameObject()->name : std::string("?")) + ")");
        return;
    }
    _playingClip = _clip;
    _time = 0;
    _paused = false;
    _playing = true;
    // Silences the earlier run here because StartChannel returns before playing when the new clip
    // has no chunk.
    if (AudioDevice::IsOpen() && _channel >= 0) Mix_HaltChannel(_channel);
    StartChannel(_channel, *_playingClip, _loop);
    ApplyVolume();
    _tracked = true;
    AudioDevice::Track(this);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) {
        Debug::LogWarning("AudioSource: PlayOneShot was given no clip");
        return;
    }
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("AudioSource: cannot play a disabled audio source (" +
                          (gameObject() ? gameObject()->name : std::string("?")) + ")");
        return;
    }
    OneShot o;
    o.clip = oneShot;
    o.scale = std::clamp(volumeScale, 0.f, 1.f);
    StartChannel(o.channel, *oneShot, false);
    // The entry must be in the list before ApplyVolume runs, since that is where it finds the
    // channel and scale.
    _oneShots.push_back(std::move(o));
    ApplyVolume();
    _tracked = true;
    AudioDevice::Track(this);
}

void AudioSource::HaltAll() {
    if (_channel >= 0) {
        AudioDevice::ReleaseChannel(_channel);
        _channel = -1;
    }
    for (auto& o : _oneShots)
        if (o.channel >= 0) AudioDevice::ReleaseChannel(o.channel);
    _oneShots.clear();
}

void AudioSource::Untrack() {
    if (!_tracked) return;
    _tracked = false;
    AudioDevice::Untrack(this);
}

void AudioSource::Stop() {
    _playing = false;
    _paused = false;
    _time = 0;
    _playingClip.reset();
    HaltAll();
    Untrack();
}

void AudioSource::Pause() {
    if (!_playing || _paused) return;
    _paused = true;
    // One-shots are left alone: they keep sounding, and Advance keeps counting their time during a
    // pause.
    if (AudioDevice::IsOpen() && _channel >= 0) Mix_Pause(_channel);
}

void AudioSource::UnPause() {
    if (!_playing || !_paused) return;
    _paused = false;
    if (AudioDevice::IsOpen() && _channel >= 0) Mix_Resume(_channel);
}

void AudioSource::Advance(double seconds) {
    for (size_t i = 0; i < _oneShots.size();) {
        auto& o = _oneShots[i];
        o.time += seconds;
        if (o.time >= o.clip->length()) {
            if (o.channel >= 0) AudioDevice::ReleaseChannel(o.channel);
            // Erasing moves the next one-shot into index i, so i goes up only when the current one
            // is kept.
            _oneShots.erase(_oneShots.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    if (_playing && !_paused && _playingClip) {
        double len = _playingClip->length();
        _time += seconds;
        if (_time >= len) {
            if (_loop && len > 0) {
                // Keeps the overshoot: a 0.5 s clip at 0.48 s advanced by 0.05 s reaches 0.53 and
                // wraps to 0.03.
                _time = std::fmod(_time, len);
                // Started without looping (the flag was set later): start it over on the mixer too.
                if (AudioDevice::IsOpen() && _channel >= 0 && !Mix_Playing(_channel))
                    StartChannel(_channel, *_playingClip, true);
            } else if (_loop) {
                // A looping clip of zero length stays at 0, as fmod by 0 would give NaN.
                _time = 0;
            } else {
                _playing = false;
                _time = 0;
                _playingClip.reset();
                if (_channel >= 0) {
                    AudioDevice::ReleaseChannel(_channel);
                    _channel = -1;
                }
            }
        }
    }
    if (!_playing && _oneShots.empty()) Untrack();
}

void AudioSource::OnDisable() {
    Stop();
}
void AudioSource::OnDestroy() {
    Stop();
}

VT_REGISTER_COMPONENT(AudioSource, [](FieldReader& r, AudioSource& s) {
    std::string address;
    if (r.ReadAddress("clip", address) && !address.empty()) {
        auto clip = AssetDatabase::LoadAudioClip(address);
        if (clip)
            s.SetClip(clip);
        else
            r.Error("clip: \"" + address + "\" is not a sound that can be played");
    }
    // Each value starts from the current setting and is stored only if the read succeeds, so
    // otherwise the default stays.
    float v = s.volume();
    if (r.Read("volume", v)) s.SetVolume(v);
    bool m = s.mute();
    if (r.Read("mute", m)) s.SetMute(m);
    bool l = s.loop();
    if (r.Read("loop", l)) s.SetLoop(l);
    float p = s.pitch();
    if (r.Read("pitch", p)) s.SetPitch(p);
})

} // namespace engine
