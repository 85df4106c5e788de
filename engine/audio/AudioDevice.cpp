/*
 * Opens the mixer at most once and keeps the result, its output format, the channel flags and the
 * playing sources in one shared state. Acquiring a channel opens the device on demand, while
 * tracking a source only installs the frame hook, so sources advance in silent mode too.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// `used[i]` is true while mixer channel i is handed out. The format values are defaults that stand
// until the mixer reports its own.
struct State {
    bool tried = false;
    bool open = false;
    int frequency = 44100;
    int channels = 2;
    int bytesPerSample = 2;
    std::vector<bool> used;
    std::vector<AudioSource*> tracked;
    uint64_t hookedGeneration = 0;
    int hookId = 0;
};
State& S() {
    // Never deleted, so a source that goes away during static destruction can still release its
    // channel and untrack itself.
    static auto* s = new State();
    return *s;
}
} // namespace

bool AudioDevice::Open() {
    auto& s = S();
    if (s.tried) return s.open;
    // Set before the attempt, so a failure is remembered: later calls return false without trying
    // or warning again.
    s.tried = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::LogWarning(std::string("Audio: no audio device (") + SDL_GetError() + "); sounds are silent");
        return false;
    }
    int wanted = MIX_INIT_OGG | MIX_INIT_MP3;
    int got = Mix_Init(wanted);
    // A missing decoder is not fatal; the mixer still opens for the formats it can read.
    if ((got & wanted) != wanted)
        Debug::LogWarning(std::string("Audio: some decoders are missing (") + Mix_GetError() + ")");
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Debug::LogWarning(std::string("Audio: cannot open the mixer (") + Mix_GetError() +
                          "); sounds are silent");
        return false;
    }
    Uint16 format = 0;
    int freq = 0, ch = 0;
    // The device may not run at the requested format, and clip lengths are computed from these
    // numbers.
    if (Mix_QuerySpec(&freq, &format, &ch)) {
        s.frequency = freq;
        s.channels = ch;
        s.bytesPerSample = SDL_AUDIO_BITSIZE(format) / 8;
    }
    s.used.assign(static_cast<size_t>(Mix_AllocateChannels(32)), false);
    s.open = true;
    return true;
}

bool AudioDevice::IsOpen() {
    return S().open;
}
int AudioDevice::Frequency() {
    return S().frequency;
}
int AudioDevice::OutputChannels() {
    return S().channels;
}
int AudioDevice::BytesPerSample() {
    return S().bytesPerSample;
}

// Hands out the lowest free channel and doubles the pool when none is left: with 32 in use it asks
// for 64, returns 32 and leaves 33 to 63 free. Also returns -1 if the mixer grants no more.
int AudioDevice::AcquireChannel() {
    auto& s = S();
    if (!Open()) return -1;
    for (size_t i = 0; i < s.used.size(); ++i) {
        if (!s.used[i]) {
            s.used[i] = true;
            return static_cast<int>(i);
        }
    }
    size_t grown = std::max<size_t>(32, s.used.size() * 2);
    int now = Mix_AllocateChannels(static_cast<int>(grown));
    int first = static_cast<int>(s.used.size());
    s.used.resize(static_cast<size_t>(std::max(now, first)), false);
    if (first >= now) return -1;
    s.used[first] = true;
    return first;
}

void AudioDevice::ReleaseChannel(int channel) {
    auto& s = S();
    // Keeps the -1 of a failed acquire away from Mix_HaltChannel, which would take it to mean all
    // channels.
    if (channel < 0 || channel >= static_cast<int>(s.used.size())) return;
    if (s.open) Mix_HaltChannel(channel);
    s.used[channel] = false;
}

void AudioDevice::EnsureHooked() {
    auto& s = S();
    Engine& e = Engine::Instance();
    // A changed generation means the hook belongs to an earlier engine loop and has to be added
    // again.
    if (s.hookedGeneration == e.Generation() && s.hookId != 0) return;
    s.hookedGeneration = e.Generation();
    s.hookId = e.AddSystem(
        FramePhase::PollEvents, [] { AudioDevice::Advance(Time::unscaledDeltaTime); }, 100);
}

void AudioDevice::Track(AudioSource* source) {
    auto& s = S();
    EnsureHooked();
    // A source listed twice would advance twice per frame.
    if (std::find(s.tracked.begin(), s.tracked.end(), source) == s.tracked.end()) s.tracked.push_back(source);
}

void AudioDevice::Untrack(AudioSource* source) {
    std::erase(S().tracked, source);
}

void AudioDevice::Advance(double seconds) {
    // A source may stop (and untrack itself) while stepping: step over a copy.
    auto list = S().tracked;
    // Each pointer is looked up in the live list before use, because an earlier source's step may
    // have untracked it. Sources added meanwhile are not in the copy and first move on the next
    // step.
    for (AudioSource* src : list)
        if (std::find(S().tracked.begin(), S().tracked.end(), src) != S().tracked.end())
            src->Advance(seconds);
}

} // namespace engine
