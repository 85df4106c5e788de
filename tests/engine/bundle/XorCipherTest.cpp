/*
 * Checks the XOR scrambling in place on buffers, then through a byte source that unscrambles as it
 * reads. Both forms are their own inverse, so the tests apply a key twice, or scramble with the
 * cipher and read back through the source. The reads must give the same bytes however they are
 * split.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "engine/bundle/MemoryByteSource.h"
#include "engine/bundle/XorByteSource.h"
#include "engine/bundle/XorCipher.h"

using namespace engine;

namespace {
// 31 is odd, so the values run through all 256 bytes before repeating, and a read from a slightly
// wrong offset shows up as a mismatch.
std::vector<uint8_t> Ramp(size_t n) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<uint8_t>(i * 31 + 5);
    return v;
}
} // namespace

TEST(XorCipher, SingleKeyIsItsOwnInverseAtEveryLengthAndAlignment) {
    auto base = Ramp(300);
    for (size_t start : {0u, 1u, 3u, 7u, 13u}) {
        // The lengths sit on both sides of 8 and 32, where code working in blocks changes to
        // single bytes. The largest range ends at 13 + 250 = 263, inside the 300 bytes, so the
        // untouched tail is checked too.
        for (size_t len : {0u, 1u, 7u, 8u, 9u, 31u, 32u, 33u, 65u, 250u}) {
            auto v = base;
            XorCipher::Apply(v.data() + start, len, 0x5A);
            for (size_t i = 0; i < v.size(); ++i) {
                uint8_t want = (i >= start && i < start + len) ? (base[i] ^ 0x5A) : base[i];
                ASSERT_EQ(v[i], want) << "start " << start << " len " << len << " at " << i;
            }
            XorCipher::Apply(v.data() + start, len, 0x5A);
            ASSERT_EQ(v, base);
        }
    }
}

TEST(XorCipher, HeadTailSplitsAtAQuarterRoundedDown) {
    struct Case {
        // headBytes is length / 4 in whole numbers: 401 gives 100, and 3 gives 0, so every byte
        // takes the tail key.
        size_t length;
        size_t headBytes;
    } cases[] = {{10, 2}, {3, 0}, {4, 1}, {0, 0}, {1, 0}, {401, 100}};
    for (auto c : cases) {
        // XOR with zero gives the key itself, so each byte shows which key it received.
        std::vector<uint8_t> v(c.length, 0);
        XorCipher::ApplyHeadTail(v.data(), v.size(), 0x3C, 0xA7);
        for (size_t i = 0; i < c.length; ++i)
            EXPECT_EQ(v[i], i < c.headBytes ? 0x3C : 0xA7) << "length " << c.length << " byte " << i;
        XorCipher::ApplyHeadTail(v.data(), v.size(), 0x3C, 0xA7);
        EXPECT_EQ(v, std::vector<uint8_t>(c.length, 0));
    }
}

TEST(XorByteSource, ChunkedReadsAtOddOffsetsMatchAWholeUnscramble) {
    const auto plain = Ramp(1001);
    auto level = plain;
    XorCipher::Apply(level.data(), level.size(), 0x5A);
    auto headTail = plain;
    XorCipher::ApplyHeadTail(headTail.data(), headTail.size(), 0x3C, 0xA7);
    XorByteSource ls(std::make_shared<MemoryByteSource>(level), 0x5A);
    XorByteSource hs(std::make_shared<MemoryByteSource>(headTail), uint8_t{0x3C}, uint8_t{0xA7});
    for (const ByteSource* s : {static_cast<const ByteSource*>(&ls), static_cast<const ByteSource*>(&hs)}) {
        // The head of 1001 bytes is 250 long. Chunks of 249, 250 and 251 end just before, on and
        // just after that split, and a first read of 251 needs both keys.
        for (size_t chunk : {1u, 3u, 17u, 249u, 250u, 251u, 1001u}) {
            std::vector<uint8_t> got(plain.size());
            for (size_t off = 0; off < plain.size(); off += chunk) {
                size_t n = std::min(chunk, plain.size() - off);
                ASSERT_TRUE(s->ReadAt(off, got.data() + off, n));
            }
            EXPECT_EQ(got, plain) << "chunk " << chunk;
        }
        uint8_t buf[8];
        EXPECT_FALSE(s->ReadAt(998, buf, 8)); // past the end
        // 998 + 3 is exactly the size of 1001, the longest read that fits there.
        EXPECT_TRUE(s->ReadAt(998, buf, 3));
        EXPECT_TRUE(s->ReadAt(1001, buf, 0));
        // The offset plus one wraps round to 0, so a bounds check that simply adds them would let
        // this through.
        EXPECT_FALSE(s->ReadAt(~0ull, buf, 1));
    }
}
