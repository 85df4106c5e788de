#include "engine/packages/ResourcePackage.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <sys/stat.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/crypto/Sha256.h"
#include "engine/packages/HostDownloaderOperation.h"
#include "engine/packages/PackageManager.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Platform.h"
#include "engine/web/WebRequest.h"

namespace engine {

namespace {
bool ReadAllText(const std::string& path, std::string& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return true;
}
bool PlainName(const std::string& s) {
    return PackageManifest::IsSafeName(s);
}
std::string Trimmed(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.pop_back();
    s.erase(0, s.find_first_not_of(" \t\r\n"));
    return s;
}

constexpr uint64_t kMaxVersionFileBytes = 256;

struct Fetched {
    bool ok = false;
    std::string text, error;
};

// A small text file from the first address that answers; the body may not grow past `maxBytes`.
Task<Fetched> FetchText(std::vector<std::string> urls, int timeoutSeconds, uint64_t maxBytes) {
    Fetched out;
    for (auto& url : urls) {
        auto r = WebRequest::Get(url);
        r->SetTimeout(timeoutSeconds);
        r->SetMaxBodyBytes(maxBytes);
        auto send = WebRequest::SendAsync(r);
        co_await send;
        if (r->result() == WebResult::Success) {
            out.ok = true;
            out.text = r->text();
            co_return out;
        }
        out.error = url + ": " + r->error();
    }
    if (urls.empty()) out.error = "no address to ask";
    co_return out;
}
} // namespace

std::shared_ptr<InitializationOperation> ResourcePackage::InitializeAsync(InitializeParameters parameters) {
    auto op = std::make_shared<InitializationOperation>(_name);
    // Only a package that was not started, failed or was destroyed gets past this, so a failed
    // initialisation can be tried again.
    if (_status == EOperationStatus::Processing || _status == EOperationStatus::Succeed) {
        op->Fail("package " + _name + " is initialised already");
        return op;
    }
    op->SetProcessing();
    _status = EOperationStatus::Processing;
    _error.clear();
    // The package must be owned by a shared_ptr; otherwise the weak pointer is empty and the
    // operation fails on resuming.
    RunInitialize(weak_from_this(), std::move(parameters), op).Forget();
    return op;
}

Task<void> ResourcePackage::RunInitialize(std::weak_ptr<ResourcePackage> self,
                                          InitializeParameters parameters,
                                          std::shared_ptr<InitializationOperation> op) {
    co_await NextFrame();
    auto p = self.lock();
    if (!p || p->_status != EOperationStatus::Processing) {
        op->Fail("package was destroyed while it initialised");
        co_return;
    }
    switch (parameters.playMode) {
    case EPlayMode::EditorSimulateMode:
        p->InitializeSimulate(parameters.buildPipeline);
        break;
    case EPlayMode::OfflinePlayMode:
        p->InitializeOffline(parameters.decryptionServices);
        break;
    case EPlayMode::HostPlayMode:
        p->InitializeHost(parameters);
        break;
    default:
        p->_mode = parameters.playMode;
        p->_status = EOperationStatus::Failed;
        p->_error =
            "play mode " + std::to_string(static_cast<int>(parameters.playMode)) + " is not supported";
        break;
    }
    if (p->_status == EOperationStatus::Succeed) {
        op->SetPackageVersion(p->_version);
        op->Succeed();
    } else {
        op->Fail(p->_error);
    }
}

EOperationStatus ResourcePackage::InitializeSimulate(std::string buildPipeline) {
    _mode = EPlayMode::EditorSimulateMode;
    _buildPipeline = std::move(buildPipeline);
    _version = "Simulate";
    _status = EOperationStatus::Succeed;
    return _status;
}

EOperationStatus ResourcePackage::InitializeHost(const InitializeParameters& parameters) {
    _mode = EPlayMode::HostPlayMode;
    _decryption = parameters.decryptionServices;
    _remote = parameters.remoteServices;
    _buildin = parameters.buildinQueryServices;
    _resumeBytes = parameters.breakpointResumeFileSize;
    _manifest.reset();
    _bundleOf.clear();
    _version.clear();
    auto fail = [this](std::string why) {
        _status = EOperationStatus::Failed;
        _error = std::move(why);
        return _status;
    };
    if (!_decryption) return fail("host package " + _name + " needs a decryption service");
    if (!_remote) return fail("host package " + _name + " needs a remote-address service");
    if (!PlainName(_name)) return fail("bad package name '" + _name + "'");
    _folder = Platform::StreamingAssetsPath() + "/yoo/" + _name;
    _cacheRoot = Platform::PersistentDataPath() + "/yoo/" + _name;
    std::error_code ec;
    std::filesystem::create_directories(_cacheRoot + "/CacheFiles", ec);
    if (!ec) std::filesystem::create_directories(ManifestFolder(), ec);
    if (ec) return fail("cannot make the cache folder " + _cacheRoot + ": " + ec.message());
    // The saved manifest, else the packaged one, else none until one is fetched.
    std::string version, text, error;
    if (ReadAllText(SavedVersionPath(), version)) {
        version = Trimmed(version);
        std::optional<PackageManifest> saved;
        if (PackageManifest::IsSafeName(version) &&
            ReadAllText(ManifestPath(ManifestFolder(), version), text))
            saved = PackageManifest::Parse(text, _name, version, true, &error);
        if (saved) {
            UseManifest(std::move(*saved));
        } else {
            PackageManager::LogWarning("ResourcePackage " + _name + ": the saved manifest " + version +
                                       " cannot be used" + (error.empty() ? "" : ": " + error));
        }
    }
    if (!_manifest && ReadAllText(_folder + "/PackageManifest_" + _name + ".version", version)) {
        version = Trimmed(version);
        if (PackageManifest::IsSafeName(version) && ReadAllText(ManifestPath(_folder, version), text))
            if (auto packaged = PackageManifest::Parse(text, _name, version, false, &error))
                UseManifest(std::move(*packaged));
    }
    _status = EOperationStatus::Succeed;
    return _status;
}

EOperationStatus ResourcePackage::InitializeOffline(std::shared_ptr<const IDecryptionServices> decryption) {
    _mode = EPlayMode::OfflinePlayMode;
    _decryption = std::move(decryption);
    auto fail = [this](std::string why) {
        _status = EOperationStatus::Failed;
        _error = std::move(why);
        return _status;
    };
    if (!_decryption) return fail("offline package " + _name + " needs a decryption service");
    if (!PlainName(_name)) return fail("bad package name '" + _name + "'");
    _folder = Platform::StreamingAssetsPath() + "/yoo/" + _name;
    std::string version;
    if (!ReadAllText(_folder + "/PackageManifest_" + _name + ".version", version))
        return fail("no packaged version file for " + _name + " in " + _folder);
    version = Trimmed(version);
    if (!PackageManifest::IsSafeName(version)) return fail("bad package version '" + version + "'");
    std::string text, error;
    if (!ReadAllText(ManifestPath(_folder, version), text))
        return fail("no packaged manifest for " + _name + " " + version);
    auto manifest = PackageManifest::Parse(text, _name, version, false, &error);
    if (!manifest) return fail("unreadable " + error);
    UseManifest(std::move(*manifest));
    _status = EOperationStatus::Succeed;
    return _status;
}

void ResourcePackage::UseManifest(PackageManifest manifest) {
    std::map<std::string, size_t> bundleOf;
    for (size_t i = 0; i < manifest.bundles.size(); ++i)
        for (auto& a : manifest.bundles[i].assets)
            bundleOf[a] = i;
    _bundleOf = std::move(bundleOf);
    _version = manifest.version;
    _manifest = std::move(manifest);
}

std::string ResourcePackage::SavedVersionPath() const {
    return ManifestFolder() + "/PackageManifest_" + _name + ".version";
}

std::string ResourcePackage::ManifestPath(const std::string& folder, const std::string& version) const {
    return folder + "/PackageManifest_" + _name + "_" + version + ".json";
}

std::string ResourcePackage::CacheFilePath(const PackageBundle& bundle) const {
    return _cacheRoot + "/CacheFiles/" + bundle.hash;
}

bool ResourcePackage::IsCached(const PackageBundle& bundle) const {
    if (_mode != EPlayMode::HostPlayMode || !Sha256::IsHex(bundle.hash)) return false;
    struct stat st {};
    return ::stat(CacheFilePath(bundle).c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           static_cast<uint64_t>(st.st_size) == bundle.size;
}

bool ResourcePackage::IsBuildin(const PackageBundle& bundle) const {
    if (!_buildin || !_buildin->Query(_name, bundle.name, bundle.crc32)) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(_folder + "/" + bundle.name, ec);
}

std::string ResourcePackage::BundlePath(const PackageBundle& bundle) const {
    if (_mode != EPlayMode::HostPlayMode) return _folder + "/" + bundle.name;
    if (IsCached(bundle)) return CacheFilePath(bundle);
    if (IsBuildin(bundle)) return _folder + "/" + bundle.name;
    return {};
}

std::shared_ptr<AssetBundle> ResourcePackage::BundleFor(const std::string& address) const {
    auto it = _bundleOf.find(address);
    if (it == _bundleOf.end() || !_decryption || !_manifest) return nullptr;
    const PackageBundle& bundle = _manifest->bundles[it->second];
    auto loaded = _loaded.find(bundle.name);
    if (loaded != _loaded.end() && loaded->second->isLoaded()) return loaded->second;
    const std::string path = BundlePath(bundle);
    if (path.empty()) {
        PackageManager::LogError("ResourcePackage " + _name + ": " + bundle.name + " is not downloaded");
        return nullptr;
    }
    DecryptFileInfo info{bundle.name, path, DecryptFileInfo::ParseCrc(bundle.crc32)};
    std::shared_ptr<const ByteSource> stream;
    std::string error;
    auto b = _decryption->LoadAssetBundle(info, stream, &error);
    if (!b) {
        PackageManager::LogError("ResourcePackage " + _name + ": " + error);
        return nullptr;
    }
    _loaded[bundle.name] = b;
    _managedStreams[bundle.name] = std::move(stream);
    return b;
}

bool ResourcePackage::Has(const std::string& address) const {
    if (_status != EOperationStatus::Succeed) return false;
    if (_mode == EPlayMode::EditorSimulateMode) return AssetDatabase::Exists(address);
    auto it = _bundleOf.find(address);
    if (it == _bundleOf.end()) return false;
    return _mode != EPlayMode::HostPlayMode || !BundlePath(_manifest->bundles[it->second]).empty();
}

bool ResourcePackage::Read(const std::string& address, std::vector<uint8_t>& out) const {
    // Cleared first, so a refused read leaves none of the caller's earlier bytes.
    out.clear();
    if (_status != EOperationStatus::Succeed) return false;
    if (_mode == EPlayMode::EditorSimulateMode) return AssetDatabase::LoadBytes(address, out);
    auto b = BundleFor(address);
    return b && b->ReadBytes(address, out) == BundleError::None;
}

// The status is tested first because Has is also false for an uninitialised package, and the error
// would then wrongly blame the address.
std::string ResourcePackage::CheckLoad(const std::string& location) const {
    if (_status != EOperationStatus::Succeed) return "package " + _name + " is not initialised";
    if (!Has(location)) return "package " + _name + " has no asset \"" + location + "\"";
    return {};
}

// Used while the package is there to report the error; handles released early fail without a log
// line.
void ResourcePackage::FailHandle(HandleBase& handle, const std::string& why) const {
    PackageManager::LogError("ResourcePackage " + _name + ": " + why);
    handle.Fail(why);
}

// A handle keeps the bundle of its address in use until it is released.
void ResourcePackage::Track(HandleBase& handle) {
    if (_mode == EPlayMode::EditorSimulateMode) return;
    auto it = _bundleOf.find(handle.Location());
    if (it == _bundleOf.end() || !_manifest) return;
    std::string bundle = _manifest->bundles[it->second].name;
    ++_bundleUsers[bundle];
    std::weak_ptr<ResourcePackage> self = weak_from_this();
    handle.SetReleaseHook([self, bundle] {
        auto p = self.lock();
        if (!p) return;
        auto u = p->_bundleUsers.find(bundle);
        if (u != p->_bundleUsers.end() && --u->second <= 0) p->_bundleUsers.erase(u);
    });
}

void ResourcePackage::LoadAssetInto(const std::shared_ptr<AssetHandle>& handle, const ObjectLoader& load) {
    // An asynchronous handle can be released during the frame before this runs.
    if (!handle->IsValid()) {
        handle->Fail("the handle was released before it loaded");
        return;
    }
    if (std::string why = CheckLoad(handle->Location()); !why.empty()) return FailHandle(*handle, why);
    // The loader captures the address alone, not this package, which is why the package is checked
    // beforehand.
    std::shared_ptr<void> object = load();
    if (!object) return FailHandle(*handle, "cannot load \"" + handle->Location() + "\"");
    handle->SetAssetObject(std::move(object));
    // Counted before the handle succeeds, so the bundle already has its user once the load is
    // reported done. Failed loads return earlier and hold no bundle.
    Track(*handle);
    handle->Succeed();
}

void ResourcePackage::LoadRawInto(const std::shared_ptr<RawFileHandle>& handle) {
    if (!handle->IsValid()) {
        handle->Fail("the handle was released before it loaded");
        return;
    }
    if (std::string why = CheckLoad(handle->Location()); !why.empty()) return FailHandle(*handle, why);
    std::vector<uint8_t> bytes;
    if (!Read(handle->Location(), bytes))
        return FailHandle(*handle, "cannot read \"" + handle->Location() + "\"");
    handle->SetData(std::move(bytes));
    Track(*handle);
    handle->Succeed();
}

// The coroutine shares ownership of the handle, so the handle still completes if the caller drops
// it.
Task<void> ResourcePackage::CompleteAssetLater(std::weak_ptr<ResourcePackage> self,
                                               std::shared_ptr<AssetHandle> handle, ObjectLoader load) {
    co_await NextFrame();
    if (auto p = self.lock())
        p->LoadAssetInto(handle, load);
    else
        handle->Fail("the package was destroyed before the asset loaded");
}

std::shared_ptr<RawFileHandle> ResourcePackage::LoadRawFileSync(const std::string& location) {
    auto h = std::make_shared<RawFileHandle>(location);
    LoadRawInto(h);
    return h;
}

std::shared_ptr<RawFileHandle> ResourcePackage::LoadRawFileAsync(const std::string& location, uint32_t) {
    auto h = std::make_shared<RawFileHandle>(location);
    h->SetProcessing();
    CompleteRawLater(weak_from_this(), h).Forget();
    return h;
}

Task<void> ResourcePackage::CompleteRawLater(std::weak_ptr<ResourcePackage> self,
                                             std::shared_ptr<RawFileHandle> handle) {
    co_await NextFrame();
    if (auto p = self.lock())
        p->LoadRawInto(handle);
    else
        handle->Fail("the package was destroyed before the file loaded");
}

std::shared_ptr<SceneHandle> ResourcePackage::LoadSceneAsync(const std::string& location, LoadSceneMode mode,
                                                             bool suspendLoad, uint32_t) {
    auto h = std::make_shared<SceneHandle>(location, mode, suspendLoad);
    h->SetProcessing();
    CompleteSceneLater(weak_from_this(), h).Forget();
    return h;
}

Task<void> ResourcePackage::CompleteSceneLater(std::weak_ptr<ResourcePackage> self,
                                               std::shared_ptr<SceneHandle> handle) {
    SceneHandle* raw = handle.get();
    // Release ends the wait too; otherwise a suspended handle released without UnSuspend would
    // wait for good. The raw pointer stays valid because the coroutine's own parameter owns the
    // handle.
    co_await WaitUntil([raw] { return !raw->IsSuspended() || !raw->IsValid(); });
    auto p = self.lock();
    if (!p) {
        handle->Fail("the package was destroyed before the scene loaded");
        co_return;
    }
    if (!handle->IsValid()) {
        handle->Fail("the handle was released before the scene loaded");
        co_return;
    }
    // Checked after the wait, so what counts is the package's state when the scene starts loading,
    // not when it was requested.
    if (std::string why = p->CheckLoad(handle->Location()); !why.empty()) {
        p->FailHandle(*handle, why);
        co_return;
    }
    Scene* scene = co_await SceneLoader::LoadSceneAsync(handle->Location(), handle->Mode());
    if (!scene) {
        if (auto q = self.lock())
            q->FailHandle(*handle, "cannot load the scene \"" + handle->Location() + "\"");
        else
            handle->Fail("cannot load the scene \"" + handle->Location() + "\"");
        co_return;
    }
    // Set before success, so SceneObject can already find the scene when the handle reports done.
    handle->SetSceneName(scene->name());
    handle->Succeed();
}

std::vector<std::string> ResourcePackage::RemoteUrls(const std::string& fileName) const {
    std::vector<std::string> urls;
    if (!_remote) return urls;
    for (std::string url : {_remote->GetRemoteMainURL(fileName), _remote->GetRemoteFallbackURL(fileName)}) {
        const bool web = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
        if (web && std::find(urls.begin(), urls.end(), url) == urls.end()) urls.push_back(url);
    }
    return urls;
}

std::shared_ptr<UpdatePackageVersionOperation>
ResourcePackage::UpdatePackageVersionAsync(bool appendTimeTicks, int timeoutSeconds) {
    auto op = std::make_shared<UpdatePackageVersionOperation>();
    if (_status != EOperationStatus::Succeed) {
        op->Fail("package " + _name + " is not initialised");
    } else if (_mode == EPlayMode::HostPlayMode) {
        auto urls = RemoteUrls("PackageManifest_" + _name + ".version");
        if (appendTimeTicks) {
            const auto ticks = std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::system_clock::now().time_since_epoch())
                                   .count();
            for (auto& u : urls)
                u += (u.find('?') == std::string::npos ? "?" : "&") + std::string("t=") +
                     std::to_string(ticks);
        }
        op->SetProcessing();
        RunVersionRequest(weak_from_this(), std::move(urls), timeoutSeconds, op).Forget();
    } else {
        op->SetPackageVersion(_version);
        op->Succeed();
    }
    return op;
}

Task<void> ResourcePackage::RunVersionRequest(std::weak_ptr<ResourcePackage> self,
                                              std::vector<std::string> urls, int timeoutSeconds,
                                              std::shared_ptr<UpdatePackageVersionOperation> op) {
    auto fetch = FetchText(std::move(urls), timeoutSeconds, kMaxVersionFileBytes);
    Fetched got = co_await fetch;
    if (!self.lock()) {
        op->Fail("the package was destroyed while it asked for its version");
        co_return;
    }
    if (!got.ok) {
        op->Fail("version request failed: " + got.error);
        co_return;
    }
    std::string version = Trimmed(got.text);
    if (!PackageManifest::IsSafeName(version)) {
        op->Fail("the CDN answered an unusable version \"" + version.substr(0, 64) + "\"");
        co_return;
    }
    op->SetPackageVersion(std::move(version));
    op->Succeed();
}

std::shared_ptr<AsyncOperationBase>
ResourcePackage::UpdatePackageManifestAsync(const std::string& packageVersion, bool autoSaveVersion,
                                            int timeoutSeconds) {
    auto op = std::make_shared<AsyncOperationBase>();
    if (_status != EOperationStatus::Succeed) {
        op->Fail("package " + _name + " is not initialised");
    } else if (_mode == EPlayMode::HostPlayMode) {
        if (!PackageManifest::IsSafeName(packageVersion)) {
            op->Fail("bad package version '" + packageVersion + "'");
            return op;
        }
        op->SetProcessing();
        RunManifestRequest(weak_from_this(), packageVersion, autoSaveVersion, timeoutSeconds, op).Forget();
    } else if (packageVersion != _version) {
        op->Fail("package " + _name + " has only version " + _version + ", not " + packageVersion);
    } else {
        op->Succeed();
    }
    return op;
}

bool ResourcePackage::SaveVersion(const std::string& version, std::string* error) const {
    return AtomicFile::Write(SavedVersionPath(), version, error);
}

Task<void> ResourcePackage::RunManifestRequest(std::weak_ptr<ResourcePackage> self, std::string version,
                                               bool autoSaveVersion, int timeoutSeconds,
                                               std::shared_ptr<AsyncOperationBase> op) {
    std::string error, text;
    std::optional<PackageManifest> manifest;
    std::vector<std::string> urls;
    {
        auto p = self.lock();
        if (!p) co_return;
        const std::string local = p->ManifestPath(p->ManifestFolder(), version);
        // A manifest fetched before for this version is used again without asking the CDN.
        if (ReadAllText(local, text))
            manifest = PackageManifest::Parse(text, p->_name, version, true, &error);
        if (!manifest) urls = p->RemoteUrls("PackageManifest_" + p->_name + "_" + version + ".json");
    }
    bool fetched = false;
    if (!manifest) {
        auto fetch = FetchText(std::move(urls), timeoutSeconds, PackageManifest::MaxDocumentBytes);
        Fetched got = co_await fetch;
        if (!got.ok) {
            op->Fail("manifest request failed: " + got.error);
            co_return;
        }
        text = std::move(got.text);
        fetched = true;
    }
    auto p = self.lock();
    if (!p) {
        op->Fail("the package was destroyed while it asked for its manifest");
        co_return;
    }
    if (fetched) {
        manifest = PackageManifest::Parse(text, p->_name, version, true, &error);
        if (!manifest) {
            op->Fail(error);
            co_return;
        }
        if (!AtomicFile::Write(p->ManifestPath(p->ManifestFolder(), version), text, &error)) {
            op->Fail("cannot keep the manifest: " + error);
            co_return;
        }
    }
    if (autoSaveVersion && !p->SaveVersion(version, &error)) {
        op->Fail("cannot save the package version: " + error);
        co_return;
    }
    p->UseManifest(std::move(*manifest));
    op->Succeed();
}

std::shared_ptr<ResourceDownloaderOperation>
ResourcePackage::CreateResourceDownloader(int downloadingMaxNumber, int failedTryAgain, int timeoutSeconds) {
    if (_mode != EPlayMode::HostPlayMode || _status != EOperationStatus::Succeed || !_manifest)
        return std::make_shared<ResourceDownloaderOperation>(0, 0);
    std::vector<HostDownloaderOperation::File> files;
    std::set<std::string> hashes;
    for (auto& b : _manifest->bundles) {
        if (IsCached(b) || IsBuildin(b) || !hashes.insert(b.hash).second) continue;
        files.push_back({b, CacheFilePath(b), RemoteUrls(b.name)});
    }
    return std::make_shared<HostDownloaderOperation>(std::move(files), downloadingMaxNumber, failedTryAgain,
                                                     timeoutSeconds, _resumeBytes);
}

std::shared_ptr<AsyncOperationBase> ResourcePackage::ClearUnusedCacheFilesAsync() {
    auto op = std::make_shared<AsyncOperationBase>();
    if (_status != EOperationStatus::Succeed) {
        op->Fail("package " + _name + " is not initialised");
        return op;
    }
    if (_mode != EPlayMode::HostPlayMode || !_manifest) {
        op->Succeed();
        return op;
    }
    // Kept: every listed bundle and the part of one still coming.
    std::set<std::string> keep;
    for (auto& b : _manifest->bundles) {
        keep.insert(b.hash);
        keep.insert(WebRequest::TempPathFor(b.hash));
    }
    std::string failed;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(_cacheRoot + "/CacheFiles", ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (keep.count(name)) continue;
        std::error_code rm;
        std::filesystem::remove_all(it->path(), rm);
        if (rm) failed += (failed.empty() ? "" : ", ") + name + " (" + rm.message() + ")";
    }
    if (ec) failed += (failed.empty() ? "" : ", ") + std::string("the cache folder (") + ec.message() + ")";
    if (failed.empty())
        op->Succeed();
    else
        op->Fail("cannot remove " + failed);
    return op;
}

void ResourcePackage::UnloadUnusedAssets() {
    for (auto it = _loaded.begin(); it != _loaded.end();) {
        if (_bundleUsers.count(it->first)) {
            ++it;
            continue;
        }
        it->second->Unload(true);
        _managedStreams.erase(it->first);
        it = _loaded.erase(it);
    }
}

void ResourcePackage::Destroy() {
    for (auto& [name, b] : _loaded)
        b->Unload(true);
    _loaded.clear();
    _managedStreams.clear();
    _bundleUsers.clear();
    _bundleOf.clear();
    _manifest.reset();
    _status = EOperationStatus::None;
}

} // namespace engine
