#include "framework/net/EndiannessConverter.h"

#include <algorithm>
#include <bit>
#include <cstring>

std::vector<uint8_t> EndiannessConverter::ConvertToLittleEndian(std::vector<uint8_t> bytes) {
    if constexpr (std::endian::native == std::endian::big) std::reverse(bytes.begin(), bytes.end());
    return bytes;
}

std::vector<uint8_t> EndiannessConverter::ConvertToBigEndian(std::vector<uint8_t> bytes) {
    if constexpr (std::endian::native == std::endian::little) std::reverse(bytes.begin(), bytes.end());
    return bytes;
}

void EndiannessConverter::WriteInt32(int32_t value, uint8_t* out) {
    const auto u = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(u >> (8 * i));
}

int32_t EndiannessConverter::ReadInt32(const uint8_t* in) {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= static_cast<uint32_t>(in[i]) << (8 * i);
    return static_cast<int32_t>(u);
}
