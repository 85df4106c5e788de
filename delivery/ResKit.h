// The framework's resource kit (App::Res): initialises resource packages in editor-simulation,
// offline or host mode, keeps one default package, loads assets, raw files and scenes by address,
// and keeps every asset and raw-file handle it hands out under a caller's tag until that tag is
// released, so a screen frees all it loaded with one call. Scene handles are never cached.
// It decides no play mode (the launcher does) and releases nothing on its own. Main thread only.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/async/Task.h"
#include "engine/packages/PackageManager.h"
#include "framework/core/ILogger.h"
#include "framework/core/LogKit.h"

class ResKit {
public:
    static constexpr const char* NoPackageError = "需要设置默认ResourcePackage，或者传入ResourcePackage";

    // Puts the kit into the host's resource slot (made with the host's logger, destroyed with it).
    static void InstallIntoHost();

    void Init(std::shared_ptr<ILogger> logger);
    void Destroy();

    std::shared_ptr<engine::ResourcePackage> CreatePackage(const std::string& packageName);
    std::shared_ptr<engine::ResourcePackage> GetPackage(const std::string& packageName);
    std::shared_ptr<engine::ResourcePackage> TryGetPackage(const std::string& packageName);
    void DestroyPackage(const std::string& packageName);
    void SetDefaultPackage(std::shared_ptr<engine::ResourcePackage> package);
    const std::shared_ptr<engine::ResourcePackage>& DefaultPackage() const { return _defaultPackage; }

    // None when a package of that name exists already; else the started initialisation.
    std::shared_ptr<engine::InitializationOperation> InitSimulatePackage(const std::string& packageName);
    std::shared_ptr<engine::InitializationOperation> InitOfflinePackage(const std::string& packageName);
    std::shared_ptr<engine::InitializationOperation> InitHostPackage(const std::string& packageName,
                                                                     const std::string& generation);

    template <class T> using AssetPtr = typename engine::AssetTraits<T>::Pointer;

    // A name with no such package falls back to the default package, as no name does.
    template <class T>
    AssetPtr<T> LoadAsset(const std::string& path, const std::string& tag,
                          const std::string& packageName = {}) {
        return LoadAsset<T>(path, tag, PackageByName(packageName));
    }
    template <class T>
    AssetPtr<T> LoadAsset(const std::string& path, const std::string& tag,
                          std::shared_ptr<engine::ResourcePackage> resourcePackage) {
        auto package = PreCheck(resourcePackage);
        std::shared_ptr<engine::AssetHandle> handle = package ? package->LoadAssetSync<T>(path) : nullptr;
        AddCache(tag, handle);
        return handle ? handle->GetAssetObject<T>() : nullptr;
    }

    // Yields the asset or none; without a package at all the await fails.
    template <class T>
    engine::Task<AssetPtr<T>> LoadAssetAsync(std::string path, std::string tag,
                                             std::string packageName = {}) {
        return LoadAssetAsync<T>(std::move(path), std::move(tag), PackageByName(packageName));
    }
    template <class T>
    engine::Task<AssetPtr<T>> LoadAssetAsync(std::string path, std::string tag,
                                             std::shared_ptr<engine::ResourcePackage> resourcePackage) {
        auto package = PreCheck(resourcePackage);
        std::shared_ptr<engine::AssetHandle> handle = package ? package->LoadAssetAsync<T>(path, 0) : nullptr;
        AddCache(tag, handle);
        if (!handle) throw std::runtime_error(NoPackageError);
        co_await engine::AsyncOperationBase::Wait(handle);
        co_return handle->GetAssetObject<T>();
    }

    std::optional<std::vector<uint8_t>>
    LoadRawData(const std::string& path, const std::string& tag,
                std::shared_ptr<engine::ResourcePackage> resourcePackage = {});
    std::optional<std::string> LoadRawText(const std::string& path, const std::string& tag,
                                           std::shared_ptr<engine::ResourcePackage> resourcePackage = {});
    engine::Task<std::optional<std::vector<uint8_t>>>
    LoadRawDataAsync(std::string path, std::string tag,
                     std::shared_ptr<engine::ResourcePackage> resourcePackage = {});
    engine::Task<std::optional<std::string>>
    LoadRawTextAsync(std::string path, std::string tag,
                     std::shared_ptr<engine::ResourcePackage> resourcePackage = {});

    // Yields the loaded scene, or none when it cannot be loaded; the handle is not cached.
    engine::Task<engine::Scene*>
    LoadSceneAsync(std::string path, engine::LoadSceneMode loadSceneMode = engine::LoadSceneMode::Single,
                   bool suspendLoad = false, uint32_t priority = 100,
                   std::shared_ptr<engine::ResourcePackage> package = {});

    // Releases every handle of the tag, then lets the package (the named one, or the default for
    // no name; nothing for a name with no package) unload what nothing uses.
    void ReleaseAsset(const std::string& tag, const std::string& packageName = {});
    void UnloadUnusedAssets(std::shared_ptr<engine::ResourcePackage> package = {});
    // The given package, else the default one; none (and an error) when both are missing.
    std::shared_ptr<engine::ResourcePackage>
    PreCheck(const std::shared_ptr<engine::ResourcePackage>& package);

    // Caches an asset or raw-file handle under the tag, once per handle; other handles are not cached.
    template <class H> void AddCache(const std::string& tag, const std::shared_ptr<H>& handle) {
        if (!handle) {
            LogKit::E("handle is null");
            return;
        }
        if constexpr (std::is_base_of_v<engine::AssetHandle, H>)
            _assetCache[tag].try_emplace(handle->Identity(), handle);
        else if constexpr (std::is_base_of_v<engine::RawFileHandle, H>)
            _rawFileCache[tag].try_emplace(handle->Identity(), handle);
    }

    // How many handles the tag holds (asset and raw-file caches together).
    size_t CachedHandleCount(const std::string& tag) const;
    bool IsInitialized() const { return _initialized; }

private:
    std::shared_ptr<engine::ResourcePackage> PackageByName(const std::string& packageName);
    std::shared_ptr<engine::RawFileHandle>
    LoadRawHandle(const std::string& path, const std::string& tag,
                  const std::shared_ptr<engine::ResourcePackage>& package, bool async);
    std::shared_ptr<engine::InitializationOperation> StartPackage(const std::string& packageName,
                                                                  engine::InitializeParameters parameters);

    std::shared_ptr<engine::ResourcePackage> _defaultPackage;
    std::map<std::string, std::map<uint32_t, std::shared_ptr<engine::AssetHandle>>> _assetCache;
    std::map<std::string, std::map<uint32_t, std::shared_ptr<engine::RawFileHandle>>> _rawFileCache;
    bool _initialized = false;
};
