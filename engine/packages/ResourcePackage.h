// A named resource package: in editor simulation its assets are the content folder's; offline it
// reads its manifest from the packaged files ("yoo/<name>/") and loads the bundle holding an
// address on first use through the decryption hook. In host mode it keeps a cache folder in the data
// folder ("yoo/<name>/": bundles under CacheFiles/ named by their SHA-256, manifests and the saved
// version under ManifestFiles/), starts from the saved manifest (else the packaged one, else none),
// asks the CDN for its version and manifest, downloads what the cache lacks and cleans up what the
// manifest no longer lists; a bundle is read from the cache, else from the packaged files.
// Loads hand out handles; a bundle stays loaded while an unreleased handle reads from it, and
// UnloadUnusedAssets unloads the others. Made by the PackageManager; main thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/assets/SceneLoader.h"
#include "engine/bundle/AssetBundle.h"
#include "engine/packages/AssetHandle.h"
#include "engine/packages/AsyncOperationBase.h"
#include "engine/packages/IDecryptionServices.h"
#include "engine/packages/InitializationOperation.h"
#include "engine/packages/InitializeParameters.h"
#include "engine/packages/PackageManifest.h"
#include "engine/packages/RawFileHandle.h"
#include "engine/packages/ResourceDownloaderOperation.h"
#include "engine/packages/SceneHandle.h"
#include "engine/packages/UpdatePackageVersionOperation.h"

namespace engine {

class ResourcePackage : public std::enable_shared_from_this<ResourcePackage> {
public:
    explicit ResourcePackage(std::string name) : _name(std::move(name)) {}
    virtual ~ResourcePackage() = default;
    const std::string& PackageName() const { return _name; }
    EPlayMode PlayMode() const { return _mode; }
    EOperationStatus InitializeStatus() const { return _status; }
    const std::string& InitializeError() const { return _error; }
    const std::string& GetPackageVersion() const { return _version; }

    // Starts the initialisation in the given mode; it finishes on the next frame. A package that is
    // initialised or initialising already gives a failed operation and is left as it is.
    std::shared_ptr<InitializationOperation> InitializeAsync(InitializeParameters parameters);

    // The same steps at once (tests, tools).
    EOperationStatus InitializeSimulate(std::string buildPipeline = {});
    EOperationStatus InitializeOffline(std::shared_ptr<const IDecryptionServices> decryption);
    EOperationStatus InitializeHost(const InitializeParameters& parameters);

    // Host mode. The manifest in use (none before one was saved, packaged or fetched).
    const PackageManifest* ActiveManifest() const { return _manifest ? &*_manifest : nullptr; }
    // The bundle's file is in the cache with its manifest size.
    bool IsCached(const PackageBundle& bundle) const;
    // The bundle ships inside the application (the packaged-file query says so and the file is there).
    bool IsBuildin(const PackageBundle& bundle) const;
    // "<data folder>/yoo/<name>" (host mode).
    const std::string& CacheRoot() const { return _cacheRoot; }
    std::string CacheFilePath(const PackageBundle& bundle) const;
    const std::shared_ptr<IRemoteServices>& RemoteServicesOf() const { return _remote; }

    bool Has(const std::string& address) const;
    bool Read(const std::string& address, std::vector<uint8_t>& out) const;

    // Loads. A handle of an address the package does not hold, or of a package that is not
    // initialised, ends failed with an error and no object (and an error line).
    template <class T> std::shared_ptr<AssetHandle> LoadAssetSync(const std::string& location) {
        auto h = std::make_shared<AssetHandle>(location, std::type_index(typeid(T)));
        LoadAssetInto(h, Loader<T>(location));
        return h;
    }
    template <class T>
    std::shared_ptr<AssetHandle> LoadAssetAsync(const std::string& location, uint32_t priority = 0) {
        auto h = std::make_shared<AssetHandle>(location, std::type_index(typeid(T)));
        h->SetProcessing();
        CompleteAssetLater(weak_from_this(), h, Loader<T>(location)).Forget();
        return h;
    }
    std::shared_ptr<RawFileHandle> LoadRawFileSync(const std::string& location);
    std::shared_ptr<RawFileHandle> LoadRawFileAsync(const std::string& location, uint32_t priority = 0);
    std::shared_ptr<SceneHandle> LoadSceneAsync(const std::string& location,
                                                LoadSceneMode mode = LoadSceneMode::Single,
                                                bool suspendLoad = false, uint32_t priority = 100);

    // Updating from the CDN. A package read from the content folder or the packaged files has one
    // version and nothing to download: the version request reports it, the manifest request accepts
    // only it, the downloader has no files and clearing the cache has nothing to delete. In host mode
    // they ask the CDN (main address, then the fallback one) and work on the cache folder. Each fails
    // for a package that is not initialised. Test doubles override them.
    virtual std::shared_ptr<UpdatePackageVersionOperation>
    UpdatePackageVersionAsync(bool appendTimeTicks = true, int timeoutSeconds = 60);
    virtual std::shared_ptr<AsyncOperationBase> UpdatePackageManifestAsync(const std::string& packageVersion,
                                                                           bool autoSaveVersion = true,
                                                                           int timeoutSeconds = 60);
    virtual std::shared_ptr<ResourceDownloaderOperation>
    CreateResourceDownloader(int downloadingMaxNumber, int failedTryAgain, int timeoutSeconds = 60);
    virtual std::shared_ptr<AsyncOperationBase> ClearUnusedCacheFilesAsync();

    // Unloads every bundle that no unreleased handle reads from.
    void UnloadUnusedAssets();
    size_t LoadedBundleCount() const { return _loaded.size(); }
    // Unloads everything and leaves the package uninitialised (the manager calls it on destroy).
    void Destroy();

private:
    using ObjectLoader = std::function<std::shared_ptr<void>()>;
    template <class T> static ObjectLoader Loader(const std::string& location) {
        return [location]() -> std::shared_ptr<void> {
            auto p = AssetTraits<T>::Load(location);
            using Object = typename decltype(p)::element_type;
            return std::const_pointer_cast<std::remove_const_t<Object>>(p);
        };
    }
    // Empty when the handle may go on; else the reason it fails.
    std::string CheckLoad(const std::string& location) const;
    void Track(HandleBase& handle);
    void LoadAssetInto(const std::shared_ptr<AssetHandle>& handle, const ObjectLoader& load);
    void LoadRawInto(const std::shared_ptr<RawFileHandle>& handle);
    void FailHandle(HandleBase& handle, const std::string& why) const;
    static Task<void> CompleteAssetLater(std::weak_ptr<ResourcePackage> self,
                                         std::shared_ptr<AssetHandle> handle, ObjectLoader load);
    static Task<void> CompleteRawLater(std::weak_ptr<ResourcePackage> self,
                                       std::shared_ptr<RawFileHandle> handle);
    static Task<void> CompleteSceneLater(std::weak_ptr<ResourcePackage> self,
                                         std::shared_ptr<SceneHandle> handle);
    static Task<void> RunInitialize(std::weak_ptr<ResourcePackage> self, InitializeParameters parameters,
                                    std::shared_ptr<InitializationOperation> op);
    std::shared_ptr<AssetBundle> BundleFor(const std::string& address) const;
    // The file a bundle is read from ("" when it is neither cached nor packaged).
    std::string BundlePath(const PackageBundle& bundle) const;
    void UseManifest(PackageManifest manifest);
    std::string ManifestFolder() const { return _cacheRoot + "/ManifestFiles"; }
    std::string SavedVersionPath() const;
    std::string ManifestPath(const std::string& folder, const std::string& version) const;
    bool SaveVersion(const std::string& version, std::string* error) const;
    std::vector<std::string> RemoteUrls(const std::string& fileName) const;
    static Task<void> RunVersionRequest(std::weak_ptr<ResourcePackage> self, std::vector<std::string> urls,
                                        int timeoutSeconds,
                                        std::shared_ptr<UpdatePackageVersionOperation> op);
    static Task<void> RunManifestRequest(std::weak_ptr<ResourcePackage> self, std::string version,
                                         bool autoSaveVersion, int timeoutSeconds,
                                         std::shared_ptr<AsyncOperationBase> op);

    std::string _name;
    EPlayMode _mode = EPlayMode::EditorSimulateMode;
    EOperationStatus _status = EOperationStatus::None;
    std::string _error, _version, _folder, _buildPipeline;
    std::shared_ptr<const IDecryptionServices> _decryption;
    std::optional<PackageManifest> _manifest;
    std::map<std::string, size_t> _bundleOf; // address -> bundle of the manifest
    std::shared_ptr<IRemoteServices> _remote;
    std::shared_ptr<const IBuildinQueryServices> _buildin;
    uint64_t _resumeBytes = 0;
    std::string _cacheRoot;
    mutable std::map<std::string, std::shared_ptr<AssetBundle>> _loaded;
    // The stream each loaded bundle reads from, as the decryption hook handed it back; kept until the
    // bundle is unloaded.
    mutable std::map<std::string, std::shared_ptr<const ByteSource>> _managedStreams;
    std::map<std::string, int> _bundleUsers; // bundle file name -> unreleased handles reading it
};

} // namespace engine
