/*
 * Turns scrambled bundle files into readable ones by applying a head and a tail key in memory, and
 * offers the matching scrambling step. Both bundle loaders go through OpenManagedStream, which
 * reads the whole file, checks its CRC if one is given, unscrambles it and wraps it as a byte
 * source. They differ in where the bundle is then parsed: on the calling thread or on a worker.
 */
#include "delivery/HTXOR.h"

#include <chrono>
#include <cstdio>

#include "delivery/FileUtil.h"
#include "engine/async/MainThread.h"
#include "engine/bundle/BundleFormat.h"
#include "engine/bundle/BundleKeys.h"
#include "engine/bundle/MemoryByteSource.h"
#include "engine/bundle/XorCipher.h"
#include "engine/core/Debug.h"

uint8_t DecryptoHTXOR::HKEY() {
    return engine::BundleKeys::HeadKey();
}
uint8_t DecryptoHTXOR::TKEY() {
    return engine::BundleKeys::TailKey();
}

// Works in place and returns the same vector for chaining. EncryptoHTXOR makes the identical
// cipher call, since XOR with the same key byte twice restores the input. The logged time is cut
// to whole milliseconds, so 900 microseconds shows as 0.
std::vector<uint8_t>& DecryptoHTXOR::XORBytes(std::vector<uint8_t>& bytes, uint8_t hKey, uint8_t tKey) {
    auto start = std::chrono::steady_clock::now();
    engine::XorCipher::ApplyHeadTail(bytes.data(), bytes.size(), hKey, tKey);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
                  .count();
    engine::Debug::Log("解密耗时 = " + std::to_string(ms) + " ms");
    return bytes;
}

std::shared_ptr<std::vector<uint8_t>> DecryptoHTXOR::DecryptStream(const std::string& path) {
    auto bytes = FileUtil::ReadFile(path);
    // Null stands for an unreadable file only; an empty file gives an empty buffer.
    if (!bytes) {
        engine::Debug::Log("DecryptStream " + path + " failed, cannot read the file");
        return nullptr;
    }
    auto out = std::make_shared<std::vector<uint8_t>>(std::move(*bytes));
    XORBytes(*out, HKEY(), TKEY());
    return out;
}

std::shared_ptr<const engine::ByteSource>
DecryptoHTXOR::OpenManagedStream(const engine::DecryptFileInfo& info, std::string& error) {
    const std::string& path = info.fileLoadPath;
    auto bytes = FileUtil::ReadFile(path);
    if (!bytes) {
        error = "cannot read " + path;
        return nullptr;
    }
    // The CRC covers the file as stored, so it must be computed before XORBytes changes the bytes.
    // Without an expected value the check is skipped.
    if (info.fileLoadCRC) {
        uint32_t crc = engine::BundleFormat::Crc32(bytes->data(), bytes->size());
        if (crc != *info.fileLoadCRC) {
            // The message takes 42 characters (6 + 8 + 20 + 8) and its terminator, so it fits.
            char text[64];
            std::snprintf(text, sizeof text, ": CRC %08x, the manifest says %08x", crc, *info.fileLoadCRC);
            error = path + text;
            return nullptr;
        }
    }
    XORBytes(*bytes, HKEY(), TKEY());
    return std::make_shared<engine::MemoryByteSource>(std::move(*bytes));
}

std::shared_ptr<engine::AssetBundle>
DecryptoHTXOR::LoadAssetBundle(const engine::DecryptFileInfo& info,
                               std::shared_ptr<const engine::ByteSource>& managedStream,
                               std::string* error) const {
    std::string message;
    auto stream = OpenManagedStream(info, message);
    if (!stream) {
        if (error) *error = message;
        return nullptr;
    }
    // Handed out before parsing, so the caller holds the source even when the bundle is then
    // refused; if the file could not be opened, managedStream is left untouched.
    managedStream = stream;
    auto b = engine::AssetBundle::LoadFromSource(std::move(stream), info.fileLoadPath, nullptr, &message);
    if (!b && error) *error = info.fileLoadPath + ": " + message;
    return b;
}

// The result is never null: an unreadable file or a wrong CRC gives a request that has already
// failed. Reading, checking and unscrambling the file still happen on the calling thread before
// this returns.
std::shared_ptr<engine::AssetBundleCreateRequest>
DecryptoHTXOR::LoadAssetBundleAsync(const engine::DecryptFileInfo& info,
                                    std::shared_ptr<const engine::ByteSource>& managedStream) const {
    auto request = std::make_shared<engine::AssetBundleCreateRequest>();
    std::string error;
    auto stream = OpenManagedStream(info, error);
    if (!stream) {
        request->Fail(error);
        return request;
    }
    managedStream = stream;
    request->SetProcessing();
    engine::MainThread::Install();
    // The bundle's header and entry table are read and checked on a worker; the request finishes on
    // the main loop.
    engine::MainThread::RunInBackground([request, stream = std::move(stream), name = info.fileLoadPath] {
        std::string message;
        auto b = engine::AssetBundle::LoadFromSource(stream, name, nullptr, &message);
        engine::MainThread::Post([request, b = std::move(b), message = name + ": " + message]() mutable {
            if (b)
                request->Complete(std::move(b));
            else
                request->Fail(std::move(message));
        });
    });
    return request;
}

// Returns the scrambled bytes and leaves the file as it is. An empty result means either an empty
// file or a failed read, and only the latter is logged.
std::vector<uint8_t> EncryptoHTXOR::Encrypt(const std::string& path, uint8_t hKey, uint8_t tKey) {
    auto bytes = FileUtil::ReadFile(path);
    if (!bytes) {
        engine::Debug::LogError("Encrypt " + path + " failed");
        return {};
    }
    XORBytes(*bytes, hKey, tKey);
    // The explicit move is needed: the vector inside the optional is not a local variable, so a
    // plain return would copy it.
    return std::move(*bytes);
}

std::vector<uint8_t>& EncryptoHTXOR::XORBytes(std::vector<uint8_t>& bytes, uint8_t hKey, uint8_t tKey) {
    engine::XorCipher::ApplyHeadTail(bytes.data(), bytes.size(), hKey, tKey);
    return bytes;
}
