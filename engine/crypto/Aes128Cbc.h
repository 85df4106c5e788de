// AES-128 in CBC mode with PKCS7 padding over OpenSSL, and standard Base64 with "=" padding: the
// pieces of the encrypted JSON envelope the game server speaks. Bad input (a key or vector that is
// not 16 bytes, a padding that does not check out, text that is not Base64) gives an empty optional.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Aes128Cbc {
public:
    static std::optional<std::vector<uint8_t>> Encrypt(std::string_view key, std::string_view iv,
                                                       const std::vector<uint8_t>& plain);
    static std::optional<std::vector<uint8_t>> Decrypt(std::string_view key, std::string_view iv,
                                                       const std::vector<uint8_t>& cipher);
};

class Base64 {
public:
    static std::string Encode(const std::vector<uint8_t>& bytes);
    // Strict: only the standard alphabet, length a multiple of four, "=" only at the end.
    static std::optional<std::vector<uint8_t>> Decode(std::string_view text);
};

} // namespace engine
