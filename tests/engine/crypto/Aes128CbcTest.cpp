/*
 * Checks the base64 codec and the AES-128 CBC cipher against known outputs, round trips and inputs
 * they must refuse. Small helpers turn hex and text into byte vectors and back, so expected values
 * can be written as readable literals. Success is read through optional results: a refused input
 * gives an empty optional, and a valid empty text gives a present but empty value.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/crypto/Aes128Cbc.h"

using engine::Aes128Cbc;
using engine::Base64;

namespace {

// Reads two digits at a time, so "7649" gives 0x76, 0x49. An odd last digit is dropped by the loop
// bound, and std::stoi throws when a pair does not start with a hex digit.
std::vector<uint8_t> Hex(const std::string& hex) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

std::string Text(const std::vector<uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

std::vector<uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

} // namespace

TEST(Base64, EncodesWithPaddingAndDecodesOnlyStrictText) {
    struct Case {
        std::string plain, encoded;
    } cases[] = {{"", ""},
                 {"f", "Zg=="},
                 {"fo", "Zm8="},
                 {"foo", "Zm9v"},
                 {"foob", "Zm9vYg=="},
                 {"fooba", "Zm9vYmE="},
                 {"foobar", "Zm9vYmFy"},
                 {"\xff\xfe", "//4="}};
    for (const auto& c : cases) {
        EXPECT_EQ(Base64::Encode(Bytes(c.plain)), c.encoded);
        auto back = Base64::Decode(c.encoded);
        // ASSERT stops the test here, because the next line dereferences the optional.
        ASSERT_TRUE(back.has_value()) << c.encoded;
        EXPECT_EQ(Text(*back), c.plain);
    }
    for (const char* bad : {"Zg=", "Zg=a", "Z===", "Zm9v!A==", "=Zm9", "Zm 9v", "Zg==Zg=="})
        EXPECT_FALSE(Base64::Decode(bad).has_value()) << bad;
}

TEST(Aes128Cbc, MatchesTheStandardVectorAndRoundTripsWithPadding) {
    // First block of the published CBC example for AES-128.
    const std::string key = Text(Hex("2b7e151628aed2a6abf7158809cf4f3c"));
    const std::string iv = Text(Hex("000102030405060708090a0b0c0d0e0f"));
    auto cipher = Aes128Cbc::Encrypt(key, iv, Hex("6bc1bee22e409f96e93d7e117393172a"));
    ASSERT_TRUE(cipher.has_value());
    ASSERT_EQ(cipher->size(), 32u) << "a whole block of padding follows a full block";
    // Just the first 16 bytes are compared, since the second block holds encrypted padding.
    EXPECT_EQ(std::vector<uint8_t>(cipher->begin(), cipher->begin() + 16),
              Hex("7649abac8119b246cee98e9b12e9197d"));

    // Lengths 0, 2, 15 and 16 surround the block boundary, and the last text adds multi-byte
    // UTF-8.
    for (std::string plain : {std::string(), std::string("{}"), std::string(15, 'a'), std::string(16, 'b'),
                              std::string("{\"data\":\"日本語\"}")}) {
        auto c = Aes128Cbc::Encrypt(key, iv, Bytes(plain));
        ASSERT_TRUE(c.has_value());
        EXPECT_EQ(c->size() % 16, 0u);
        auto p = Aes128Cbc::Decrypt(key, iv, *c);
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(Text(*p), plain);
    }
}

TEST(Aes128Cbc, RefusesBadKeysTruncatedTextAndWrongPadding) {
    const std::string key(16, 'k'), iv(16, 'v');
    EXPECT_FALSE(Aes128Cbc::Encrypt("short", iv, Bytes("x")).has_value());
    EXPECT_FALSE(Aes128Cbc::Encrypt(key, std::string(17, 'v'), Bytes("x")).has_value());
    auto c = Aes128Cbc::Encrypt(key, iv, Bytes("some secret text"));
    ASSERT_TRUE(c.has_value());
    // The 16-character text encrypts to 32 bytes; dropping one leaves 31, which is no whole number
    // of blocks.
    EXPECT_FALSE(Aes128Cbc::Decrypt(key, iv, std::vector<uint8_t>(c->begin(), c->end() - 1)).has_value());
    EXPECT_FALSE(Aes128Cbc::Decrypt(key, iv, {}).has_value());
    // Another key leaves garbage whose padding almost never checks out; a fixed case that does not.
    auto other = Aes128Cbc::Decrypt(std::string(16, 'K'), iv, *c);
    EXPECT_TRUE(!other.has_value() || Text(*other) != "some secret text");
}
