// Byte order of the socket protocol's integers (little-endian on the wire): on a host of the other
// order the bytes come back reversed, otherwise unchanged.
#pragma once
#include <cstdint>
#include <vector>

class EndiannessConverter {
public:
    static std::vector<uint8_t> ConvertToLittleEndian(std::vector<uint8_t> bytes);
    static std::vector<uint8_t> ConvertToBigEndian(std::vector<uint8_t> bytes);
    // A 32-bit integer as it travels, and back.
    static void WriteInt32(int32_t value, uint8_t* out);
    static int32_t ReadInt32(const uint8_t* in);
};
