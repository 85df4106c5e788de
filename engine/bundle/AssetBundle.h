// A loaded bundle: the opened container plus its life (loaded until Unload). Holders share it; the
// asset resolver reads entries through it and drops what it made from them when it is unloaded.
// It loads data, never code, and does not decide where a bundle comes from (that is the caller's).
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/bundle/BundleFile.h"

namespace engine {

class AssetBundle {
public:
    // Null with `error`/`message` set when the bytes are not a sound bundle.
    static std::shared_ptr<AssetBundle> LoadFromMemory(std::vector<uint8_t> bytes, std::string name,
                                                       BundleError* error = nullptr,
                                                       std::string* message = nullptr);
    // Streams from `source` (kept open while loaded).
    static std::shared_ptr<AssetBundle> LoadFromSource(std::shared_ptr<const ByteSource> source,
                                                       std::string name, BundleError* error = nullptr,
                                                       std::string* message = nullptr);

    const std::string& name() const { return _name; }
    bool isLoaded() const { return _file != nullptr; }
    bool Contains(const std::string& address) const { return _file && _file->Contains(address); }
    std::vector<std::string> GetAllAssetNames() const;
    std::vector<std::string> GetAllScenePaths() const;
    BundleError ReadBytes(const std::string& address, std::vector<uint8_t>& out) const;
    BundleError ReadText(const std::string& address, std::string& out) const;

    // Closes the source; with `unloadAllLoadedObjects` the listeners (asset caches) drop what they
    // made from this bundle. Safe to call twice.
    void Unload(bool unloadAllLoadedObjects);
    int AddUnloadListener(std::function<void(AssetBundle&)> listener);
    void RemoveUnloadListener(int id);
    // Bundles loaded now (weakly held; for diagnostics and tests).
    static size_t LoadedCount();

    ~AssetBundle();

private:
    AssetBundle() = default;
    std::string _name;
    std::shared_ptr<BundleFile> _file;
    std::vector<std::pair<int, std::function<void(AssetBundle&)>>> _listeners;
    int _nextListener = 1;
};

} // namespace engine
