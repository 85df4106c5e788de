// Decoded sound data (WAV, OGG Vorbis or MP3 bytes through SDL_mixer) and its length in seconds.
// Owned through shared_ptr so a playing source keeps its clip alive. Loading by address goes
// through AssetDatabase::LoadAudioClip; this class only decodes bytes.
#pragma once
#include <cstddef>
#include <memory>
#include <string>

namespace engine {

class AudioClip {
public:
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // Null with a logged error when the bytes are not a sound the mixer can decode.
    static std::shared_ptr<AudioClip> LoadFromMemory(const void* data, size_t size, const std::string& name);

    const std::string& name() const { return _name; }
    // Seconds; 0 when unknown (silent mode with a compressed format).
    float length() const { return _length; }
    // Mix_Chunk*, for engine/audio only; null in silent mode.
    void* NativeChunk() const { return _chunk; }

private:
    AudioClip() = default;
    std::string _name;
    float _length = 0;
    void* _chunk = nullptr;
};

} // namespace engine
