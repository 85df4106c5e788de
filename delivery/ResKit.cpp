/*
 * Wraps the engine's global package manager and adds a default package and handle caches keyed by
 * tag. Init must run before packages are created. An Init*Package call fills in the parameters of
 * its play mode and passes them to StartPackage. Loads go through PreCheck to choose a package,
 * then file their handle under the caller's tag, where it stays until ReleaseAsset or until the
 * caches are cleared by Init or Destroy.
 */
#include "delivery/ResKit.h"

#include "delivery/HTXOR.h"
#include "delivery/RemoteServices.h"
#include "delivery/StreamingAssetsHelper.h"
#include "framework/core/App.h"
#include "framework/settings/GameSettingData.h"

namespace {

// The package manager writes through the host's logger.
class PackageLogger : public engine::IPackageLogger {
public:
    // The forwarding methods use the pointer unchecked, so it must not be null; Init creates this
    // adapter only when it has a logger.
    explicit PackageLogger(std::shared_ptr<ILogger> logger) : _logger(std::move(logger)) {}
    void Log(const std::string& m) override { _logger->Log(m); }
    void Warning(const std::string& m) override { _logger->Warning(m); }
    void Error(const std::string& m) override { _logger->Error(m); }

private:
    std::shared_ptr<ILogger> _logger;
};

// 1024 * 1024 = 1048576 bytes, handed to host packages as their breakpointResumeFileSize.
constexpr uint64_t kResumableDownloadBytes = 1024 * 1024;

} // namespace

void ResKit::InstallIntoHost() {
    // The first callback builds and initialises the kit with the host's logger; the last one shuts
    // it down through Destroy, since the class has no destructor that would do so.
    App::InstallKit<ResKit>(
        AppKitSlot::Res,
        [](App& host) {
            auto kit = std::make_unique<ResKit>();
            kit->Init(host.Logger());
            return kit;
        },
        nullptr, [](ResKit& kit) { kit.Destroy(); });
}

void ResKit::Init(std::shared_ptr<ILogger> logger) {
    // Calling Init again tears the old manager down first, so packages from an earlier run do not
    // carry over into the new one.
    if (engine::PackageManager::Initialized()) engine::PackageManager::Destroy();
    engine::PackageManager::Initialize(logger ? std::make_shared<PackageLogger>(std::move(logger)) : nullptr);
    // Cached handles belong to packages of the previous manager, so they are dropped along with
    // it.
    _assetCache.clear();
    _rawFileCache.clear();
    _initialized = true;
}

void ResKit::Destroy() {
    // The handles are dropped with the caches, not released one by one: the packages go next.
    _assetCache.clear();
    _rawFileCache.clear();
    // The kit's own reference goes before the manager is destroyed, so the kit no longer holds a
    // package past that point.
    _defaultPackage.reset();
    engine::PackageManager::Destroy();
    _initialized = false;
}

std::shared_ptr<engine::ResourcePackage> ResKit::CreatePackage(const std::string& packageName) {
    return engine::PackageManager::CreatePackage(packageName);
}

std::shared_ptr<engine::ResourcePackage> ResKit::GetPackage(const std::string& packageName) {
    return engine::PackageManager::GetPackage(packageName);
}

std::shared_ptr<engine::ResourcePackage> ResKit::TryGetPackage(const std::string& packageName) {
    return engine::PackageManager::TryGetPackage(packageName);
}

void ResKit::DestroyPackage(const std::string& packageName) {
    engine::PackageManager::DestroyPackage(packageName);
}

void ResKit::SetDefaultPackage(std::shared_ptr<engine::ResourcePackage> package) {
    _defaultPackage = std::move(package);
}

std::shared_ptr<engine::InitializationOperation>
ResKit::StartPackage(const std::string& packageName, engine::InitializeParameters parameters) {
    // Null means that the name is taken, and nothing is started. The launcher relies on this to
    // tell a duplicate from a failed initialisation.
    if (TryGetPackage(packageName)) return nullptr;
    auto package = CreatePackage(packageName);
    if (!package) {
        // The manager said why (not initialised, no name); the caller still gets an operation to await.
        auto op = std::make_shared<engine::InitializationOperation>(packageName);
        // Already failed when returned, so the caller's usual wait and status check cover this
        // case as well.
        op->Fail("cannot create package " + packageName);
        return op;
    }
    return package->InitializeAsync(std::move(parameters));
}

std::shared_ptr<engine::InitializationOperation> ResKit::InitSimulatePackage(const std::string& packageName) {
    engine::InitializeParameters p;
    p.playMode = engine::EPlayMode::EditorSimulateMode;
    // Without settings the field keeps the default of InitializeParameters. This mode sets no
    // decryption services, unlike the offline and host modes.
    if (GameSetting* s = GameSettingData::Setting()) p.buildPipeline = s->buildPipeline;
    return StartPackage(packageName, std::move(p));
}

std::shared_ptr<engine::InitializationOperation> ResKit::InitOfflinePackage(const std::string& packageName) {
    engine::InitializeParameters p;
    p.playMode = engine::EPlayMode::OfflinePlayMode;
    p.decryptionServices = std::make_shared<DecryptoHTXOR>();
    return StartPackage(packageName, std::move(p));
}

std::shared_ptr<engine::InitializationOperation> ResKit::InitHostPackage(const std::string& packageName,
                                                                         const std::string& generation) {
    // Host mode needs the most services: a query for built-in files, decryption, and the addresses
    // of remote files. The generation reaches the package only through RemoteServices, which puts
    // it into the version file's address.
    engine::InitializeParameters p;
    p.playMode = engine::EPlayMode::HostPlayMode;
    p.buildinQueryServices = std::make_shared<BuildinQueryServices>();
    p.decryptionServices = std::make_shared<DecryptoHTXOR>();
    GameSetting* s = GameSettingData::Setting();
    p.remoteServices =
        std::make_shared<RemoteServices>(s ? s->GetCdnUrl() : std::string(),
                                         s ? s->GetCdnUrlFallback() : std::string(), generation, packageName);
    p.breakpointResumeFileSize = kResumableDownloadBytes;
    return StartPackage(packageName, std::move(p));
}

std::shared_ptr<engine::ResourcePackage> ResKit::PackageByName(const std::string& packageName) {
    // An empty name and an unknown one both give null, which PreCheck then replaces with the
    // default package.
    return packageName.empty() ? nullptr : TryGetPackage(packageName);
}

std::shared_ptr<engine::ResourcePackage>
ResKit::PreCheck(const std::shared_ptr<engine::ResourcePackage>& package) {
    // An explicit package always wins over the default. The error is logged only when neither
    // exists, and callers must still handle the null.
    if (package) return package;
    if (_defaultPackage) return _defaultPackage;
    LogKit::E(NoPackageError);
    return nullptr;
}

std::shared_ptr<engine::RawFileHandle>
ResKit::LoadRawHandle(const std::string& path, const std::string& tag,
                      const std::shared_ptr<engine::ResourcePackage>& package, bool async) {
    auto p = PreCheck(package);
    std::shared_ptr<engine::RawFileHandle> handle;
    if (p) handle = async ? p->LoadRawFileAsync(path) : p->LoadRawFileSync(path);
    // Cached right after the request, before its status is known, so a handle whose load fails
    // also stays under the tag until release. With no package the handle is null, and AddCache
    // logs that in addition to the error from PreCheck.
    AddCache(tag, handle);
    return handle;
}

std::optional<std::vector<uint8_t>>
ResKit::LoadRawData(const std::string& path, const std::string& tag,
                    std::shared_ptr<engine::ResourcePackage> resourcePackage) {
    auto h = LoadRawHandle(path, tag, resourcePackage, false);
    // A missing package and a failed load both come back as nullopt; the log tells them apart. The
    // handle remains cached even though only the data is returned.
    if (!h || h->Status() != engine::EOperationStatus::Succeed) return std::nullopt;
    return h->GetRawFileData();
}

std::optional<std::string> ResKit::LoadRawText(const std::string& path, const std::string& tag,
                                               std::shared_ptr<engine::ResourcePackage> resourcePackage) {
    auto h = LoadRawHandle(path, tag, resourcePackage, false);
    if (!h || h->Status() != engine::EOperationStatus::Succeed) return std::nullopt;
    return h->GetRawFileText();
}

// Path, tag and package are taken by value because a coroutine can outlive the caller's arguments;
// a reference could dangle after the first suspension.
engine::Task<std::optional<std::vector<uint8_t>>>
ResKit::LoadRawDataAsync(std::string path, std::string tag,
                         std::shared_ptr<engine::ResourcePackage> resourcePackage) {
    auto h = LoadRawHandle(path, tag, resourcePackage, true);
    // Checked before the await because there is no operation to wait for when no package was
    // found.
    if (!h) co_return std::nullopt;
    co_await engine::AsyncOperationBase::Wait(h);
    if (h->Status() != engine::EOperationStatus::Succeed) co_return std::nullopt;
    co_return h->GetRawFileData();
}

engine::Task<std::optional<std::string>>
ResKit::LoadRawTextAsync(std::string path, std::string tag,
                         std::shared_ptr<engine::ResourcePackage> resourcePackage) {
    auto h = LoadRawHandle(path, tag, resourcePackage, true);
    if (!h) co_return std::nullopt;
    co_await engine::AsyncOperationBase::Wait(h);
    // The status means something only after the wait, so this test cannot move above it.
    if (h->Status() != engine::EOperationStatus::Succeed) co_return std::nullopt;
    co_return h->GetRawFileText();
}

engine::Task<engine::Scene*> ResKit::LoadSceneAsync(std::string path, engine::LoadSceneMode loadSceneMode,
                                                    bool suspendLoad, uint32_t priority,
                                                    std::shared_ptr<engine::ResourcePackage> package) {
    auto p = PreCheck(package);
    // Unlike the raw-file loads, which yield nullopt, a scene load without any package throws, and
    // the awaiting caller receives the exception.
    if (!p) throw std::runtime_error(NoPackageError);
    auto h = p->LoadSceneAsync(path, loadSceneMode, suspendLoad, priority);
    co_await engine::AsyncOperationBase::Wait(h);
    co_return h->SceneObject();
}

void ResKit::ReleaseAsset(const std::string& tag, const std::string& packageName) {
    if (auto it = _assetCache.find(tag); it != _assetCache.end()) {
        // The handles are moved out and the tag erased before any Release runs, so a release that
        // led back into the kit would find the tag gone instead of changing a map that is being
        // iterated.
        auto handles = std::move(it->second);
        _assetCache.erase(it);
        for (auto& [id, h] : handles)
            h->Release();
    }
    // The same tag may hold both kinds of handle, so both caches are emptied before the package is
    // asked to unload.
    if (auto it = _rawFileCache.find(tag); it != _rawFileCache.end()) {
        auto handles = std::move(it->second);
        _rawFileCache.erase(it);
        for (auto& [id, h] : handles)
            h->Release();
    }
    std::shared_ptr<engine::ResourcePackage> package;
    if (!packageName.empty()) {
        package = TryGetPackage(packageName);
        // The handles are released by now; only the unload is skipped. A load with an unknown name
        // falls back to the default package, but here the default is left alone.
        if (!package) return;
    }
    UnloadUnusedAssets(package);
}

void ResKit::UnloadUnusedAssets(std::shared_ptr<engine::ResourcePackage> package) {
    // With neither a given nor a default package this does nothing beyond the error logged by
    // PreCheck.
    if (auto p = PreCheck(package)) p->UnloadUnusedAssets();
}

size_t ResKit::CachedHandleCount(const std::string& tag) const {
    size_t n = 0;
    // Uses find because operator[] would insert an empty entry for an unknown tag and cannot be
    // called in a const method. Two assets and one raw file under a tag give 3; a handle cached
    // twice with the same identity counts once.
    if (auto it = _assetCache.find(tag); it != _assetCache.end()) n += it->second.size();
    if (auto it = _rawFileCache.find(tag); it != _rawFileCache.end()) n += it->second.size();
    return n;
}
