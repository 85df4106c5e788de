// Plays one clip at a time on its own mixer channel, plus fire-and-forget one-shots. The play position
// (time) is tracked in unscaled engine time, not read back from the mixer, so it is the same in a
// window and headless: a 0.5 s clip played at frame N stops after 0.5 s of frames. `isPlaying` is the
// main clip's state (one-shots do not count). Pitch is stored for callers but not applied: the mixer
// cannot resample per channel.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {

class AudioClip;

class AudioSource : public Behaviour {
    VT_COMPONENT(AudioSource)
public:
    AudioSource() = default;
    AudioSource(const AudioSource& o);
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return _clip; }
    // Takes effect at the next Play; a playing clip goes on.
    void SetClip(std::shared_ptr<AudioClip> c) { _clip = std::move(c); }
    float volume() const { return _volume; }
    void SetVolume(float v);
    bool mute() const { return _mute; }
    void SetMute(bool m);
    bool loop() const { return _loop; }
    void SetLoop(bool l) { _loop = l; }
    float pitch() const { return _pitch; }
    void SetPitch(float p) { _pitch = p; }

    // From the start of the clip. Needs an active, enabled source and a clip (warns otherwise).
    void Play();
    // Stops the clip and every one-shot; the position goes back to 0.
    void Stop();
    void Pause();
    void UnPause();
    // Plays `clip` once over whatever plays, at volume * volumeScale; mute applies.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.f);

    bool isPlaying() const { return _playing && !_paused; }
    bool isPaused() const { return _playing && _paused; }
    // Seconds into the clip.
    float time() const { return static_cast<float>(_time); }

    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioDevice;
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        int channel = -1;
        double time = 0;
        float scale = 1;
    };
    void Advance(double seconds);
    void ApplyVolume();
    bool StartChannel(int& channel, const AudioClip& c, bool looped);
    void HaltAll();
    void Untrack();

    std::shared_ptr<AudioClip> _clip;
    float _volume = 1;
    bool _mute = false;
    bool _loop = false;
    float _pitch = 1;
    bool _playing = false;
    bool _paused = false;
    double _time = 0;
    int _channel = -1;
    std::shared_ptr<AudioClip> _playingClip; // the clip that Play started (SetClip does not change it)
    std::vector<OneShot> _oneShots;
    bool _tracked = false;
};

} // namespace engine
