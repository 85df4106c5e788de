/*
 * Loads XOR-scrambled asset bundles and keeps the loaded ones in a static map keyed by path.
 * Packaged files are read whole, unscrambled in memory and loaded from there; downloaded files are
 * streamed through an unscrambling source after a check of all their entries.
 * CheckDownloadedBundle runs that same check on a body still in memory. A successful load enters
 * the map, and the unload methods take bundles out of it before unloading them.
 */
#include "delivery/AssetBundleMgr.h"

#include <cstring>

#include "delivery/FileUtil.h"
#include "delivery/XOREncryptionStream.h"
#include "engine/bundle/XorByteSource.h"
#include "engine/bundle/XorCipher.h"
#include "engine/core/Debug.h"
#include "engine/platform/Platform.h"

std::map<std::string, std::shared_ptr<engine::AssetBundle>> AssetBundleMgr::_allAssetBundles;
std::function<void(const std::string&, const std::string&)> AssetBundleMgr::ReportException;

namespace {

// Goes to the installed handler if there is one, otherwise to the log, so a failure before a
// handler is set still leaves a trace.
void Report(const std::string& error, const std::string& abPath) {
    const std::string text = "路径:" + abPath + "加载AssetBundle异常";
    if (AssetBundleMgr::ReportException)
        AssetBundleMgr::ReportException(error, text);
    else
        engine::Debug::LogException(text + " " + error);
}

// A packaged path is relative to the packaged files folder and must stay inside it.
bool SafeRelative(const std::string& p) {
    if (p.empty() || p.front() == '/' || p.find('\\') != std::string::npos) return false;
    size_t start = 0;
    // The comparison is <= so that a trailing slash is caught: "levels/" has 7 characters, the
    // second pass starts at 7, finds an empty segment and refuses the path.
    while (start <= p.size()) {
        size_t end = p.find('/', start);
        if (end == std::string::npos) end = p.size();
        std::string seg = p.substr(start, end - start);
        if (seg.empty() || seg == "." || seg == "..") return false;
        start = end + 1;
    }
    return true;
}

// The bytes of a body held by the caller, read in place.
class BorrowedBytes : public engine::ByteSource {
public:
    // Keeps a reference, not a copy, so the vector must outlive this source and stay unchanged
    // while it is read.
    explicit BorrowedBytes(const std::vector<uint8_t>& bytes) : _bytes(bytes) {}
    uint64_t Size() const override { return _bytes.size(); }
    bool ReadAt(uint64_t offset, void* dst, size_t count) const override {
        if (!InRange(offset, count)) return false;
        // An empty read is skipped because memcpy must not be given a null pointer, even for 0
        // bytes, and an empty vector may have one.
        if (count) std::memcpy(dst, _bytes.data() + offset, count);
        return true;
    }

private:
    const std::vector<uint8_t>& _bytes;
};

// Why a level bundle streamed from `source` (unscrambled) is not sound, or empty when it is: its
// header and table, then every entry's checksum.
std::string Unsound(std::shared_ptr<const engine::ByteSource> source, engine::BundleError* error = nullptr) {
    engine::BundleError e = engine::BundleError::None;
    std::string message;
    auto file = engine::BundleFile::Open(std::move(source), &e, &message);
    if (file) {
        std::string bad;
        e = file->VerifyAll(&bad);
        if (e != engine::BundleError::None)
            message = std::string(engine::BundleErrorName(e)) + " in the entry '" + bad + "'";
    }
    // Written on success too, as None, so the caller never sees a stale value. If there is no
    // message, the error's name stands in for it, since an empty text means sound.
    if (error) *error = e;
    return e == engine::BundleError::None ? std::string()
           : message.empty()              ? engine::BundleErrorName(e)
                                          : message;
}

// Damage to the file itself, as opposed to a failure that a retry could get past.
bool IsFormatFailure(engine::BundleError e) {
    using engine::BundleError;
    // A read error may pass, so it does not count as damage; LoadAssetBundle deletes the
    // downloaded file only when this is true.
    return e != BundleError::None && e != BundleError::Io;
}

} // namespace

// Works in place and returns the argument itself, not a copy.
std::vector<uint8_t>& AssetBundleMgr::XOREncryptionByteData(std::vector<uint8_t>& datas) {
    engine::XorCipher::Apply(datas.data(), datas.size(), XOREncryptionStream::KEY());
    return datas;
}

// An empty result means the body is sound. The bytes stay scrambled, because the XOR is applied to
// what is read through the source and not to the caller's buffer.
std::string AssetBundleMgr::CheckDownloadedBundle(const std::vector<uint8_t>& scrambled) {
    if (scrambled.empty()) return "an empty body";
    auto body = std::make_shared<BorrowedBytes>(scrambled);
    return Unsound(std::make_shared<engine::XorByteSource>(body, XOREncryptionStream::KEY()));
}

engine::Task<std::shared_ptr<engine::AssetBundle>> AssetBundleMgr::LoadAssetBundle(std::string abPath,
                                                                                   bool isStreamingAssets) {
    auto it = _allAssetBundles.find(abPath);
    // An entry whose bundle has been unloaded elsewhere does not count; it is loaded again and
    // replaced.
    if (it != _allAssetBundles.end() && it->second && it->second->isLoaded()) co_return it->second;

    if (isStreamingAssets) {
        if (!SafeRelative(abPath)) {
            Report("refused path outside the packaged files", abPath);
            co_return nullptr;
        }
        auto bytes = FileUtil::ReadFile(engine::Platform::StreamingAssetsPath() + "/" + abPath);
        if (!bytes) {
            Report("packaged file missing or unreadable", abPath);
            co_return nullptr;
        }
        XOREncryptionByteData(*bytes);
        auto bundle = engine::AssetBundle::LoadFromMemory(std::move(*bytes), abPath);
        // A failed load is not kept, so the next call tries again.
        if (bundle) _allAssetBundles[abPath] = bundle;
        co_return bundle;
    }

    // Here the path is used as given, whereas a packaged one is joined to the packaged files
    // folder.
    auto stream = XOREncryptionStream::Open(abPath, FileMode::Open, FileAccess::Read, FileShare::ReadWrite);
    if (!stream) {
        Report("cannot open the downloaded file", abPath);
        co_return nullptr;
    }
    // Every entry is checked before the level uses any: damage found later, halfway through the level's
    // load, would leave the file in place and the level unplayable.
    engine::BundleError error = engine::BundleError::None;
    std::string message = Unsound(stream, &error);
    std::shared_ptr<engine::AssetBundle> bundle;
    // The same stream that was checked is handed on to the bundle. A failure at this stage
    // replaces `error`, so the deletion below judges the latest one.
    if (message.empty()) bundle = engine::AssetBundle::LoadFromSource(stream, abPath, &error, &message);
    if (bundle) {
        _allAssetBundles[abPath] = bundle;
        co_return bundle;
    }
    engine::Debug::LogWarning("AssetBundleMgr: " + abPath + ": " + message);
    if (IsFormatFailure(error)) FileUtil::DeleteFile(abPath);
    co_return nullptr;
}

void AssetBundleMgr::UnloadAssetBundle(const std::shared_ptr<engine::AssetBundle>& assetBundle) {
    if (!assetBundle) return;
    // Looks the bundle up by identity, as the caller has no path. One that is not in the map is
    // still unloaded.
    for (auto it = _allAssetBundles.begin(); it != _allAssetBundles.end(); ++it) {
        if (it->second == assetBundle) {
            _allAssetBundles.erase(it);
            break;
        }
    }
    assetBundle->Unload(true);
}

void AssetBundleMgr::UnloadAllAssetBundles() {
    // The map is emptied before anything is unloaded, so code reached from Unload cannot find a
    // bundle that is going away. The clear is needed because a moved-from map is not guaranteed to
    // be empty.
    auto all = std::move(_allAssetBundles);
    _allAssetBundles.clear();
    for (auto& [path, b] : all)
        if (b) b->Unload(true);
}
