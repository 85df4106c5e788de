// Test helper: a mono 16-bit PCM WAV of a quiet sine, as the bytes of a file.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace vt_test {

inline std::vector<uint8_t> MakeWav(double seconds, int rate = 22050) {
    int n = static_cast<int>(seconds * rate);
    std::vector<uint8_t> out(44 + n * 2);
    // WAV fields are little-endian and memcpy keeps the host's byte order, so this relies on a
    // little-endian host.
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&out[at], &v, 4); };
    auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&out[at], &v, 2); };
    std::memcpy(&out[0], "RIFF", 4);
    // The RIFF size leaves out the first 8 bytes, hence 44 - 8 = 36.
    put32(4, static_cast<uint32_t>(36 + n * 2));
    std::memcpy(&out[8], "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);
    put16(22, 1);
    put32(24, static_cast<uint32_t>(rate));
    put32(28, static_cast<uint32_t>(rate * 2));
    put16(32, 2);
    put16(34, 16);
    std::memcpy(&out[36], "data", 4);
    put32(40, static_cast<uint32_t>(n * 2));
    for (int i = 0; i < n; ++i) {
        auto s = static_cast<int16_t>(3000 * std::sin(i * 0.05));
        std::memcpy(&out[44 + i * 2], &s, 2);
    }
    return out;
}

} // namespace vt_test
