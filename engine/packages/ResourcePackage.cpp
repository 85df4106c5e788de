/*
 * Initialises a package, maps its asset addresses to bundles and completes the load handles it
 * gives out. Offline initialisation reads a version file, then the manifest that version names,
 * and fills the address map; Read goes through that map to a bundle, which is loaded on first use.
 * Asynchronous calls return at once and finish in coroutines that hold the package weakly and
 * check it again after waiting. Asset and raw-file handles count as users of their bundle until
 * released, and UnloadUnusedAssets goes by those counts.
 */
#include "engine/packages/ResourcePackage.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/packages/PackageManager.h"
#include "engine/platform/Platform.h"

namespace engine {

namespace {
// False only when the file cannot be opened; an empty file gives true and empty text. Binary mode
// keeps the bytes as stored.
bool ReadAllText(const std::string& path, std::string& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return true;
}
// Names checked here become parts of file paths. With no separators allowed and "." and ".."
// refused, a name cannot lead out of the package folder: "main_1.0" passes, "a/b" does not.
bool PlainName(const std::string& s) {
    if (s.empty() || s == "." || s == "..") return false;
    // The character is unsigned because std::isalnum is undefined for negative values other than
    // EOF.
    for (unsigned char c : s)
        if (!(std::isalnum(c) || c == '_' || c == '-' || c == '.')) return false;
    return true;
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
    // Destroy sets the status back to None, so a package that was destroyed but is still held by
    // someone stops here too.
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
        p->InitializeHost();
        break;
    default:
        // WebPlayMode, for example, ends with "play mode 3 is not supported".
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

EOperationStatus ResourcePackage::InitializeHost() {
    _mode = EPlayMode::HostPlayMode;
    _status = EOperationStatus::Failed;
    _error = "host play mode is not available in this build";
    return _status;
}

// Runs all steps at once and stops at the first failure, leaving the status Failed and the reason
// in _error. The address map and version are replaced only at the end, so a bad manifest never
// leaves a half-filled map.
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
    // For a package "Main" whose version file holds "1.2" and a newline, the files read are
    // yoo/Main/PackageManifest_Main.version and then yoo/Main/PackageManifest_Main_1.2.json.
    _folder = Platform::StreamingAssetsPath() + "/yoo/" + _name;
    std::string version;
    if (!ReadAllText(_folder + "/PackageManifest_" + _name + ".version", version))
        return fail("no packaged version file for " + _name + " in " + _folder);
    // A trailing newline would otherwise make PlainName refuse the version. A file of nothing but
    // white space ends up empty and is refused there.
    while (!version.empty() && std::isspace(static_cast<unsigned char>(version.back())))
        version.pop_back();
    if (!PlainName(version)) return fail("bad package version '" + version + "'");
    std::string text;
    if (!ReadAllText(_folder + "/PackageManifest_" + _name + "_" + version + ".json", text))
        return fail("no packaged manifest for " + _name + " " + version);
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and so fails the next check.
    auto j = nlohmann::json::parse(text, nullptr, false);
    // On a missing key, operator[] inserts a null, which is not an array, so a manifest without
    // bundles fails here as well.
    if (!j.is_object() || !j["bundles"].is_array()) return fail("unreadable manifest for " + _name);
    std::map<std::string, std::string> bundleOf;
    for (auto& b : j["bundles"]) {
        // An entry that is not an object gets an empty name. PlainName then refuses it before
        // b["assets"] is evaluated, which would throw on a number or a string.
        std::string file = b.is_object() ? b.value("name", "") : "";
        if (!PlainName(file) || !b["assets"].is_array())
            return fail("bad bundle entry in the manifest of " + _name);
        // Entries that are not strings are skipped, and an address listed by two bundles goes to
        // the later one.
        for (auto& a : b["assets"])
            if (a.is_string()) bundleOf[a.get<std::string>()] = file;
    }
    _bundleOf = std::move(bundleOf);
    _version = version;
    _status = EOperationStatus::Succeed;
    return _status;
}

// Gives the loaded bundle of an address, loading it through the decryption hook when needed. Null
// means the address is unknown, there is no hook, or the load failed, and only the last of these
// is logged.
std::shared_ptr<AssetBundle> ResourcePackage::BundleFor(const std::string& address) const {
    auto it = _bundleOf.find(address);
    if (it == _bundleOf.end() || !_decryption) return nullptr;
    auto loaded = _loaded.find(it->second);
    // A cached bundle that has been unloaded meanwhile is loaded again and replaces the old entry.
    if (loaded != _loaded.end() && loaded->second->isLoaded()) return loaded->second;
    std::string error;
    auto b = _decryption->LoadAssetBundle(_folder + "/" + it->second, &error);
    if (!b) {
        PackageManager::LogError("ResourcePackage " + _name + ": " + error);
        return nullptr;
    }
    _loaded[it->second] = b;
    return b;
}

bool ResourcePackage::Has(const std::string& address) const {
    if (_status != EOperationStatus::Succeed) return false;
    if (_mode == EPlayMode::EditorSimulateMode) return AssetDatabase::Exists(address);
    // Looks only at the manifest's map and loads no bundle, so a true answer does not promise that
    // Read succeeds.
    return _bundleOf.count(address) != 0;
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
    // Simulated packages have no bundles to count.
    if (_mode == EPlayMode::EditorSimulateMode) return;
    auto it = _bundleOf.find(handle.Location());
    if (it == _bundleOf.end()) return;
    // Copied because the hook may run after the map entry is gone.
    std::string bundle = it->second;
    ++_bundleUsers[bundle];
    // Held weakly so that an unreleased handle does not keep the package alive.
    std::weak_ptr<ResourcePackage> self = weak_from_this();
    handle.SetReleaseHook([self, bundle] {
        auto p = self.lock();
        if (!p) return;
        auto u = p->_bundleUsers.find(bundle);
        // The entry goes at zero because UnloadUnusedAssets tests only whether the key is present.
        // With two handles on one bundle, the first release leaves 1 and the second removes the
        // entry.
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

// The operation is already finished when returned; there is no frame to wait for.
std::shared_ptr<UpdatePackageVersionOperation> ResourcePackage::UpdatePackageVersionAsync(bool, int) {
    auto op = std::make_shared<UpdatePackageVersionOperation>();
    if (_status != EOperationStatus::Succeed) {
        op->Fail("package " + _name + " is not initialised");
    } else {
        op->SetPackageVersion(_version);
        op->Succeed();
    }
    return op;
}

std::shared_ptr<AsyncOperationBase>
ResourcePackage::UpdatePackageManifestAsync(const std::string& packageVersion, bool, int) {
    auto op = std::make_shared<AsyncOperationBase>();
    if (_status != EOperationStatus::Succeed)
        op->Fail("package " + _name + " is not initialised");
    else if (packageVersion != _version)
        op->Fail("package " + _name + " has only version " + _version + ", not " + packageVersion);
    else
        op->Succeed();
    return op;
}

std::shared_ptr<ResourceDownloaderOperation> ResourcePackage::CreateResourceDownloader(int, int, int) {
    // With a count of zero, BeginDownload succeeds at once.
    return std::make_shared<ResourceDownloaderOperation>(0, 0);
}

std::shared_ptr<AsyncOperationBase> ResourcePackage::ClearUnusedCacheFilesAsync() {
    auto op = std::make_shared<AsyncOperationBase>();
    if (_status != EOperationStatus::Succeed)
        op->Fail("package " + _name + " is not initialised");
    else
        op->Succeed();
    return op;
}

// A bundle unloaded here is loaded again by the next Read that needs it. With bundles a and b
// loaded and one handle on a, only b goes.
void ResourcePackage::UnloadUnusedAssets() {
    for (auto it = _loaded.begin(); it != _loaded.end();) {
        if (_bundleUsers.count(it->first)) {
            ++it;
            continue;
        }
        it->second->Unload(true);
        // Erasing invalidates the iterator, so the loop goes on from the one erase returns.
        it = _loaded.erase(it);
    }
}

void ResourcePackage::Destroy() {
    for (auto& [name, b] : _loaded)
        b->Unload(true);
    _loaded.clear();
    // Handles released after this find no count and change nothing.
    _bundleUsers.clear();
    _bundleOf.clear();
    // With status None, Has and Read refuse, waiting loads fail their check, and InitializeAsync
    // may run again.
    _status = EOperationStatus::None;
}

} // namespace engine
