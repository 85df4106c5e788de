// libFuzzer target for the socket frame decoder: any bytes, cut into chunks whose sizes come from the
// input itself, fed to a reassembly buffer with a small largest body. Every frame it delivers must be
// one that re-encodes to the bytes it consumed, a bad length must end the stream, and the buffer must
// never grow past its limit. Crashes, leaks and out-of-bounds accesses are the findings.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/core/Debug.h"
#include "framework/net/NetBuffer.h"
#include "framework/net/NetCoder.h"

namespace {
constexpr int MaxBody = 300;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Debug::SetConsoleEnabled(false);
        return true;
    }();
    (void)quiet;
    if (size < 1) return 0;
    // The first byte chooses the chunk sizes (1 to 256 bytes, varying with position).
    const uint8_t seed = data[0];
    std::vector<uint8_t> stream(data + 1, data + size);
    NetBuffer buffer(MaxBody);
    std::vector<uint8_t> consumed;
    size_t off = 0, i = 0;
    while (off < stream.size()) {
        size_t n = 1 + static_cast<size_t>((seed * 31 + i * 17) % 256);
        if (n > stream.size() - off) n = stream.size() - off;
        std::vector<uint8_t> chunk(stream.begin() + off, stream.begin() + off + n);
        off += n;
        ++i;
        if (!buffer.AddBuffer(chunk, static_cast<int>(n))) std::abort(); // decoding keeps it below the limit
        auto result = buffer.TryToDecode([&](int cmd, std::vector<uint8_t> body) {
            if (body.size() > static_cast<size_t>(MaxBody)) std::abort();
            auto frame = NetCoder::Encode(cmd, body);
            consumed.insert(consumed.end(), frame.begin(), frame.end());
        });
        if (buffer.Capacity() > NetCoder::HEAD_LEN + MaxBody + NetBuffer::MaxChunk) std::abort();
        if (result == NetBuffer::Result::ProtocolError) break;
    }
    // What was delivered is exactly the start of the stream, byte for byte.
    if (consumed.size() > stream.size()) std::abort();
    for (size_t k = 0; k < consumed.size(); ++k)
        if (consumed[k] != stream[k]) std::abort();
    return 0;
}
