/*
 * Builds frames for sending and takes them apart on receipt, without keeping any state. ReadHeader
 * is the one place that judges a length, and Decode goes through it before copying a body, so a
 * caller can test the header first and still get the same verdict from Decode.
 */
#include "framework/net/NetCoder.h"

#include "engine/core/AppConfig.h"
#include "framework/core/LogKit.h"
#include "framework/net/EndiannessConverter.h"

int NetCoder::MaxFrameSize() {
    int v = engine::AppConfig::GetInt("net.maxFrameSize", DefaultMaxFrameSize);
    // Zero or a negative setting falls back to the default.
    return v > 0 ? v : DefaultMaxFrameSize;
}

std::string NetCoder::Hex(std::span<const uint8_t> bytes) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    // Two digits and a separator for each byte, one more than needed in total.
    out.reserve(bytes.size() * 3);
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i) out += '-';
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

std::vector<uint8_t> NetCoder::Encode(int cmd, std::span<const uint8_t> datas) {
    std::vector<uint8_t> frame;
    Encode(cmd, datas, frame);
    return frame;
}

void NetCoder::Encode(int cmd, std::span<const uint8_t> datas, std::vector<uint8_t>& out) {
    // Command 1 with a 2-byte body gives 10 bytes: 01 00 00 00, 02 00 00 00, then the body.
    // Resizing also removes what a reused buffer held past this length.
    out.resize(HEAD_LEN + datas.size());
    EndiannessConverter::WriteInt32(cmd, out.data());
    EndiannessConverter::WriteInt32(static_cast<int32_t>(datas.size()), out.data() + 4);
    std::copy(datas.begin(), datas.end(), out.begin() + HEAD_LEN);
}

NetCoder::Header NetCoder::ReadHeader(std::span<const uint8_t> bytes, int maxBody, int& cmd, int& datalen) {
    if (bytes.size() < static_cast<size_t>(HEAD_LEN)) return Header::Incomplete;
    cmd = EndiannessConverter::ReadInt32(bytes.data());
    datalen = EndiannessConverter::ReadInt32(bytes.data() + 4);
    // cmd and datalen are filled in even for BadLength, so the caller can log them. A length of 0
    // is valid and gives an empty body.
    return datalen < 0 || datalen > maxBody ? Header::BadLength : Header::Ok;
}

std::optional<std::vector<uint8_t>> NetCoder::Decode(std::span<const uint8_t> bytes, int& cmd, int& datalen,
                                                     int maxBody) {
    if (bytes.size() < static_cast<size_t>(HEAD_LEN)) {
        LogKit::E("数组长度不足，无法解析");
        return std::nullopt;
    }
    if (ReadHeader(bytes, maxBody, cmd, datalen) != Header::Ok) return std::nullopt;
    // The subtraction cannot wrap below zero, because at least HEAD_LEN bytes are known to be
    // there.
    if (bytes.size() - HEAD_LEN < static_cast<size_t>(datalen)) return std::nullopt;
    return std::vector<uint8_t>(bytes.begin() + HEAD_LEN, bytes.begin() + HEAD_LEN + datalen);
}
