/*
 * Encrypts and decrypts whole buffers with AES-128 in CBC mode and converts bytes to and from
 * Base64 text. Both cipher directions go through one routine that differs only by a flag, with the
 * ciphertext length checked beforehand when decrypting. No state is kept between calls, and
 * failures come back as an empty optional.
 */
#include "engine/crypto/Aes128Cbc.h"

#include <openssl/evp.h>

#include <memory>

namespace engine {

namespace {

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::optional<std::vector<uint8_t>> Run(bool encrypt, std::string_view key, std::string_view iv,
                                        const std::vector<uint8_t>& in) {
    // OpenSSL takes key and vector as bare pointers without a length, so a shorter string would be
    // read past its end.
    if (key.size() != 16 || iv.size() != 16) return std::nullopt;
    CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx) return std::nullopt;
    auto k = reinterpret_cast<const unsigned char*>(key.data());
    auto v = reinterpret_cast<const unsigned char*>(iv.data());
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, k, v, encrypt ? 1 : 0) != 1)
        return std::nullopt;
    // PKCS7 padding is OpenSSL's default for block ciphers.
    std::vector<uint8_t> out(in.size() + 16);
    // The output has one spare block because padding adds 1 to 16 bytes: 20 bytes encrypt to 32,
    // and 16 also to 32.
    int written = 0;
    // Empty input skips this step; when encrypting, the final call then yields a single block of
    // padding.
    if (!in.empty() &&
        EVP_CipherUpdate(ctx.get(), out.data(), &written, in.data(), static_cast<int>(in.size())) != 1)
        return std::nullopt;
    int tail = 0;
    // Padding is checked here when decrypting, so a wrong key usually shows up only at this step.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &tail) != 1) return std::nullopt;
    out.resize(static_cast<size_t>(written + tail));
    return out;
}

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int ValueOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

} // namespace

std::optional<std::vector<uint8_t>> Aes128Cbc::Encrypt(std::string_view key, std::string_view iv,
                                                       const std::vector<uint8_t>& plain) {
    return Run(true, key, iv, plain);
}

std::optional<std::vector<uint8_t>> Aes128Cbc::Decrypt(std::string_view key, std::string_view iv,
                                                       const std::vector<uint8_t>& cipher) {
    // Padded ciphertext is at least one block and a whole number of blocks.
    if (cipher.empty() || cipher.size() % 16 != 0) return std::nullopt;
    return Run(false, key, iv, cipher);
}

std::string Base64::Encode(const std::vector<uint8_t>& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        // Three bytes make four 6-bit indexes: 77, 97, 110 give 19, 22, 5, 46, which is "TWFu".
        uint32_t n = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    // One or two bytes are left over. A lone 77 gives indexes 19 and 16, then two pads: "TQ==".
    if (i < bytes.size()) {
        uint32_t n = bytes[i] << 16;
        if (i + 1 < bytes.size()) n |= bytes[i + 1] << 8;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::vector<uint8_t>> Base64::Decode(std::string_view text) {
    // Empty text passes and decodes to an empty vector.
    if (text.size() % 4 != 0) return std::nullopt;
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        int pad = 0;
        uint32_t n = 0;
        for (size_t j = 0; j < 4; ++j) {
            char c = text[i + j];
            // Padding counts only in the last two places of the last group; elsewhere "=" has no
            // value and is rejected below.
            if (c == '=' && last && j >= 2) {
                ++pad;
                n <<= 6;
                continue;
            }
            int v = ValueOf(c);
            // The pad test refuses a character after padding, as in "TQ=A".
            if (v < 0 || pad > 0) return std::nullopt;
            n = (n << 6) | static_cast<uint32_t>(v);
        }
        // Each pad drops one byte: "TQ==" has two, so only 77 comes out.
        out.push_back(static_cast<uint8_t>(n >> 16));
        if (pad < 2) out.push_back(static_cast<uint8_t>(n >> 8));
        if (pad < 1) out.push_back(static_cast<uint8_t>(n));
    }
    return out;
}

} // namespace engine
