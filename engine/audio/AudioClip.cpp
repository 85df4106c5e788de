/*
 * Turns encoded sound bytes into a clip. With the mixer open, SDL_mixer decodes them and the
 * length follows from the decoded size. In silent mode the bytes are only checked for a known
 * signature, and a length is read from WAV chunks if there are any.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <climits>
#include <cstdint>
#include <cstring>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Debug.h"

namespace engine {

namespace {
// Reads four bytes, lowest first: 44 AC 00 00 gives 0xAC44, or 44100. The top byte is cast because
// shifting it as an int could reach the sign bit.
uint32_t Le32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Length of a PCM WAV from its chunks, for silent mode; false when the bytes are not one.
bool WavLength(const uint8_t* d, size_t n, float& seconds) {
    if (n < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0) return false;
    uint32_t byteRate = 0;
    size_t pos = 12;
    while (pos + 8 <= n) {
        uint32_t size = Le32(d + pos + 4);
        if (std::memcmp(d + pos, "fmt ", 4) == 0 && size >= 16 && pos + 8 + 16 <= n) {
            // Skips the 8-byte chunk header, then 8 bytes of format fields, to reach the bytes per
            // second.
            byteRate = Le32(d + pos + 8 + 8);
        } else if (std::memcmp(d + pos, "data", 4) == 0) {
            if (byteRate == 0) return false;
            size_t avail = n - (pos + 8);
            // A header may claim more data than is present, so the smaller count is used: 352800
            // bytes at 176400 per second give 2 seconds.
            seconds = static_cast<float>(std::min<size_t>(size, avail)) / static_cast<float>(byteRate);
            return true;
        }
        pos += 8 + size + (size & 1);
    }
    return false;
}

bool LooksLikeSound(const uint8_t* d, size_t n) {
    if (n >= 4 &&
        (std::memcmp(d, "RIFF", 4) == 0 || std::memcmp(d, "OggS", 4) == 0 || std::memcmp(d, "ID3", 3) == 0))
        return true;
    return n >= 2 && d[0] == 0xFF && (d[1] & 0xE0) == 0xE0; // an MPEG audio frame
}
} // namespace

AudioClip::~AudioClip() {
    if (_chunk) Mix_FreeChunk(static_cast<Mix_Chunk*>(_chunk));
}

std::shared_ptr<AudioClip> AudioClip::LoadFromMemory(const void* data, size_t size, const std::string& name) {
    // The upper limit matters because SDL takes the size as an int below.
    if (!data || size == 0 || size > static_cast<size_t>(INT_MAX)) {
        Debug::LogError("AudioClip: no sound bytes for '" + name + "'");
        return nullptr;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->_name = name;
    if (!AudioDevice::Open()) {
        // Silent mode: no decoder to run, but the clip must still exist and have a length if it can.
        if (!LooksLikeSound(bytes, size)) {
            Debug::LogError("AudioClip: '" + name + "' is not a WAV, OGG or MP3 sound");
            return nullptr;
        }
        float seconds = 0;
        // A compressed sound, or a WAV without usable chunks, still yields a clip, with length 0.
        if (WavLength(bytes, size, seconds)) clip->_length = seconds;
        return clip;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    // The 1 makes the mixer close `rw`, also on failure, so it is not freed here.
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
        Debug::LogError("AudioClip: cannot decode '" + name + "': " + Mix_GetError());
        return nullptr;
    }
    clip->_chunk = chunk;
    double frameBytes = static_cast<double>(AudioDevice::OutputChannels()) * AudioDevice::BytesPerSample();
    // `alen` counts bytes in the output format, not the file's: 352800 bytes with 2 channels of 2
    // bytes are 88200 frames, or 2 seconds at 44100 Hz.
    clip->_length = static_cast<float>(chunk->alen / frameBytes / AudioDevice::Frequency());
    return clip;
}

} // namespace engine
