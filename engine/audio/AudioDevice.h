// The one SDL_mixer output of the process, opened on first use (SDL's dummy driver headless). When the
// device cannot be opened the engine keeps working silently: clips still load (as far as their
// format can be read without a decoder) and sources keep their play positions, so game logic and
// tests behave the same. Also hands out mixer channels and advances every playing source once per
// frame in engine time (unscaled), which makes play positions deterministic headless.
#pragma once
#include <cstdint>
#include <vector>

namespace engine {

class AudioSource;

class AudioDevice {
public:
    // True when the mixer is open; false means silent mode (warned once).
    static bool Open();
    static bool IsOpen();
    // Output format, for clip lengths: samples per second, channels, bytes per sample.
    static int Frequency();
    static int OutputChannels();
    static int BytesPerSample();

    // A mixer channel of its own for a source, or -1 in silent mode.
    static int AcquireChannel();
    static void ReleaseChannel(int channel);

    // Sources that play are advanced every frame (FramePhase::PollEvents) until they stop.
    static void Track(AudioSource* source);
    static void Untrack(AudioSource* source);
    // One step of every tracked source; the frame hook calls it with Time::unscaledDeltaTime.
    static void Advance(double seconds);

private:
    static void EnsureHooked();
};

} // namespace engine
