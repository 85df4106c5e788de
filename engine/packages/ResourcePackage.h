// A named resource package: in editor simulation its assets are the content folder's; offline it
// reads its manifest from the packaged files ("yoo/<name>/") and loads the bundle holding an
// address on first use through the decryption hook. Host mode (CDN with a local cache) is declared
// for the package download manager and not built yet: initialising it fails with a clear error.
// Loads hand out handles; a bundle stays loaded while an unreleased handle reads from it, and
// UnloadUnusedAssets unloads the others. Made by the PackageManager; main thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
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
    EOperationStatus InitializeHost();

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
    // only it, the downloader has no files and clearing the cache has nothing to delete. Each fails
    // for a package that is not initialised. Host-mode packages override these.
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

    std::string _name;
    EPlayMode _mode = EPlayMode::EditorSimulateMode;
    EOperationStatus _status = EOperationStatus::None;
    std::string _error, _version, _folder, _buildPipeline;
    std::shared_ptr<const IDecryptionServices> _decryption;
    std::map<std::string, std::string> _bundleOf; // address -> bundle file name
    mutable std::map<std::string, std::shared_ptr<AssetBundle>> _loaded;
    std::map<std::string, int> _bundleUsers; // bundle file name -> unreleased handles reading it
};

} // namespace engine
