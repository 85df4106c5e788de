// The game server's payload cipher: AES-128-CBC with PKCS7 padding under the key and vector of
// Define::Crypto, carried as standard Base64. Encrypt never fails for valid settings; Decrypt
// fails (throws std::runtime_error) on text that is not Base64 or whose padding does not check out.
#pragma once
#include <string>

class CryptoAES {
public:
    static std::string Encrypt(const std::string& plainText);
    static std::string Decrypt(const std::string& cipherText);
};
