/*
 * Applies a separate head and tail key to a whole file held in memory, in both directions. The
 * decrypting class takes its keys from BundleKeys and yields either the plain bytes or a loaded
 * bundle; Encrypt takes them from its caller, who must pass the same pair if the decrypting class
 * is to read the result. All of it works in place on the buffer that was read.
 */
#include "delivery/HTXOR.h"

#include <chrono>

#include "delivery/FileUtil.h"
#include "engine/bundle/BundleKeys.h"
#include "engine/bundle/XorCipher.h"
#include "engine/core/Debug.h"

uint8_t DecryptoHTXOR::HKEY() {
    return engine::BundleKeys::HeadKey();
}
uint8_t DecryptoHTXOR::TKEY() {
    return engine::BundleKeys::TailKey();
}

std::vector<uint8_t>& DecryptoHTXOR::XORBytes(std::vector<uint8_t>& bytes, uint8_t hKey, uint8_t tKey) {
    // The steady clock is immune to changes of the system time; the cast cuts off fractions, so a
    // run of under a millisecond logs 0.
    auto start = std::chrono::steady_clock::now();
    engine::XorCipher::ApplyHeadTail(bytes.data(), bytes.size(), hKey, tKey);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
                  .count();
    engine::Debug::Log("解密耗时 = " + std::to_string(ms) + " ms");
    return bytes;
}

std::shared_ptr<std::vector<uint8_t>> DecryptoHTXOR::DecryptStream(const std::string& path) {
    auto bytes = FileUtil::ReadFile(path);
    if (!bytes) {
        engine::Debug::Log("DecryptStream " + path + " failed, cannot read the file");
        return nullptr;
    }
    // Null is returned only for a failed read; an empty file gives a non-null, empty vector.
    auto out = std::make_shared<std::vector<uint8_t>>(std::move(*bytes));
    XORBytes(*out, HKEY(), TKEY());
    return out;
}

std::shared_ptr<engine::AssetBundle> DecryptoHTXOR::LoadAssetBundle(const std::string& path,
                                                                    std::string* error) const {
    auto bytes = FileUtil::ReadFile(path);
    if (!bytes) {
        if (error) *error = "cannot read " + path;
        return nullptr;
    }
    XORBytes(*bytes, HKEY(), TKEY());
    std::string message;
    auto b = engine::AssetBundle::LoadFromMemory(std::move(*bytes), path, nullptr, &message);
    // The error text is optional and written only on failure, so a caller's string keeps its old
    // content after a success.
    if (!b && error) *error = path + ": " + message;
    return b;
}

std::vector<uint8_t> EncryptoHTXOR::Encrypt(const std::string& path, uint8_t hKey, uint8_t tKey) {
    auto bytes = FileUtil::ReadFile(path);
    if (!bytes) {
        engine::Debug::LogError("Encrypt " + path + " failed");
        // An empty result also comes from an empty file; the log entry is what tells the two
        // apart.
        return {};
    }
    XORBytes(*bytes, hKey, tKey);
    // The vector sits inside the optional, so without the move the return would copy it.
    return std::move(*bytes);
}

std::vector<uint8_t>& EncryptoHTXOR::XORBytes(std::vector<uint8_t>& bytes, uint8_t hKey, uint8_t tKey) {
    engine::XorCipher::ApplyHeadTail(bytes.data(), bytes.size(), hKey, tKey);
    return bytes;
}
