/*
 * Turns plain text into encrypted Base64 text and back, reading the key and vector from the
 * settings on each call. Decrypt undoes the two steps in reverse order, with an error text for
 * each.
 */
#include "framework/net/CryptoAES.h"

#include <stdexcept>
#include <vector>

#include "engine/crypto/Aes128Cbc.h"
#include "framework/core/Define.h"

std::string CryptoAES::Encrypt(const std::string& plainText) {
    std::vector<uint8_t> plain(plainText.begin(), plainText.end());
    auto cipher = engine::Aes128Cbc::Encrypt(Define::Crypto::aesKey(), Define::Crypto::aesIv(), plain);
    if (!cipher) throw std::runtime_error("CryptoAES: the key and vector settings must be 16 bytes each");
    // Padding adds 1 to 16 bytes, so 16 bytes of text give 32 of cipher, carried as 44 characters.
    return engine::Base64::Encode(*cipher);
}

std::string CryptoAES::Decrypt(const std::string& cipherText) {
    auto bytes = engine::Base64::Decode(cipherText);
    if (!bytes) throw std::runtime_error("CryptoAES: the payload is not Base64 text");
    auto plain = engine::Aes128Cbc::Decrypt(Define::Crypto::aesKey(), Define::Crypto::aesIv(), *bytes);
    if (!plain) throw std::runtime_error("CryptoAES: the payload does not decrypt");
    return std::string(plain->begin(), plain->end());
}
