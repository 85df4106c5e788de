// The socket protocol's frame: a 4-byte command, a 4-byte body length (both little-endian 32-bit
// integers) and the body. Decoding checks the announced length against the largest body a
// connection accepts before anything is sized by it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

class NetCoder {
public:
    static constexpr int HEAD_LEN = 8;
    // The largest body accepted by default (setting "net.maxFrameSize").
    static constexpr int DefaultMaxFrameSize = 1 << 20;
    static int MaxFrameSize();

    // Bytes as upper-case hexadecimal pairs joined by "-" ("0A-FF"), as the socket log writes them.
    static std::string Hex(std::span<const uint8_t> bytes);

    static std::vector<uint8_t> Encode(int cmd, std::span<const uint8_t> datas);
    // The same frame into `out`, reusing its storage.
    static void Encode(int cmd, std::span<const uint8_t> datas, std::vector<uint8_t>& out);

    enum class Header { Incomplete, Ok, BadLength };
    // Reads the header of `bytes`: Incomplete below HEAD_LEN bytes; BadLength for a negative length
    // or one past maxBody.
    static Header ReadHeader(std::span<const uint8_t> bytes, int maxBody, int& cmd, int& datalen);
    // The body of the frame at the start of `bytes`; none while it is incomplete or its header is bad
    // (fewer than HEAD_LEN bytes are logged).
    static std::optional<std::vector<uint8_t>> Decode(std::span<const uint8_t> bytes, int& cmd, int& datalen,
                                                      int maxBody = MaxFrameSize());
};
