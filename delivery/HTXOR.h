// The head/tail XOR scheme of package bundles as the package manager's decryption and build-time
// encryption hooks: DecryptoHTXOR reads a stored bundle whole, unscrambles it in memory and hands a
// loaded bundle back; EncryptoHTXOR scrambles a built one. Keys: settings "bundle.headKey" and
// "bundle.tailKey". This hides shipped data from casual eyes; it protects nothing secret.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/bundle/AssetBundle.h"
#include "engine/packages/IDecryptionServices.h"

class DecryptoHTXOR : public engine::IDecryptionServices {
public:
    static uint8_t HKEY();
    static uint8_t TKEY();
    // Null when the file cannot be read or is not a bundle once unscrambled.
    std::shared_ptr<engine::AssetBundle> LoadAssetBundle(const std::string& path,
                                                         std::string* error = nullptr) const override;
    int GetManagedReadBufferSize() const { return 1024; }
    // The unscrambled bytes of the file, or none ("DecryptStream {0} failed, {1}" logged).
    static std::shared_ptr<std::vector<uint8_t>> DecryptStream(const std::string& path);
    static std::vector<uint8_t>& XORBytes(std::vector<uint8_t>& bytes, uint8_t hKey, uint8_t tKey);
};

class EncryptoHTXOR {
public:
    // The scrambled bytes of the file; empty with "Encrypt <path> failed" logged when unreadable.
    static std::vector<uint8_t> Encrypt(const std::string& path, uint8_t hKey, uint8_t tKey);
    static std::vector<uint8_t>& XORBytes(std::vector<uint8_t>& bytes, uint8_t hKey, uint8_t tKey);
};
