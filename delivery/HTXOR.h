// The head/tail XOR scheme of package bundles as the package manager's decryption and build-time
// encryption hooks: DecryptoHTXOR reads a stored bundle whole, checks it against the manifest's CRC,
// unscrambles it in memory and hands back the in-memory stream and the bundle opened from it (at once,
// or opened in the background); EncryptoHTXOR scrambles a built one. Keys: settings "bundle.headKey" and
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
    // Null when the file cannot be read, fails its CRC or is not a bundle once unscrambled.
    std::shared_ptr<engine::AssetBundle>
    LoadAssetBundle(const engine::DecryptFileInfo& info,
                    std::shared_ptr<const engine::ByteSource>& managedStream,
                    std::string* error = nullptr) const override;
    std::shared_ptr<engine::AssetBundleCreateRequest>
    LoadAssetBundleAsync(const engine::DecryptFileInfo& info,
                         std::shared_ptr<const engine::ByteSource>& managedStream) const override;
    int GetManagedReadBufferSize() const { return 1024; }
    // The unscrambled bytes of the file, or none ("DecryptStream {0} failed, {1}" logged).
    static std::shared_ptr<std::vector<uint8_t>> DecryptStream(const std::string& path);
    static std::vector<uint8_t>& XORBytes(std::vector<uint8_t>& bytes, uint8_t hKey, uint8_t tKey);

private:
    // Read, CRC check and unscramble: the stream the bundle will read from, or null with `error` set.
    static std::shared_ptr<const engine::ByteSource> OpenManagedStream(const engine::DecryptFileInfo& info,
                                                                       std::string& error);
};

class EncryptoHTXOR {
public:
    // The scrambled bytes of the file; empty with "Encrypt <path> failed" logged when unreadable.
    static std::vector<uint8_t> Encrypt(const std::string& path, uint8_t hKey, uint8_t tKey);
    static std::vector<uint8_t>& XORBytes(std::vector<uint8_t>& bytes, uint8_t hKey, uint8_t tKey);
};
