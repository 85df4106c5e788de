// A named resource package: in editor simulation its assets are the content folder's; offline it
// reads its manifest from the packaged files ("yoo/<name>/") and loads the bundle holding an
// address on first use through the decryption hook. Host mode (CDN with a local cache) is declared
// for the package download manager and not built yet: initialising it fails with a clear error.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/bundle/AssetBundle.h"
#include "engine/packages/IDecryptionServices.h"

namespace engine {

enum class EPlayMode { EditorSimulateMode = 0, OfflinePlayMode = 1, HostPlayMode = 2, WebPlayMode = 3 };
enum class EOperationStatus { None = 0, Processing = 1, Succeed = 2, Failed = 3 };

class ResourcePackage {
public:
    explicit ResourcePackage(std::string name) : _name(std::move(name)) {}
    const std::string& PackageName() const { return _name; }
    EPlayMode PlayMode() const { return _mode; }
    EOperationStatus InitializeStatus() const { return _status; }
    const std::string& InitializeError() const { return _error; }
    const std::string& GetPackageVersion() const { return _version; }

    EOperationStatus InitializeSimulate();
    EOperationStatus InitializeOffline(std::shared_ptr<const IDecryptionServices> decryption);
    EOperationStatus InitializeHost();

    bool Has(const std::string& address) const;
    bool Read(const std::string& address, std::vector<uint8_t>& out) const;
    // Unloads every bundle no asset is read from any more (all of them: reads copy out).
    void UnloadUnusedAssets();
    size_t LoadedBundleCount() const { return _loaded.size(); }

private:
    std::shared_ptr<AssetBundle> BundleFor(const std::string& address) const;
    std::string _name;
    EPlayMode _mode = EPlayMode::EditorSimulateMode;
    EOperationStatus _status = EOperationStatus::None;
    std::string _error, _version, _folder;
    std::shared_ptr<const IDecryptionServices> _decryption;
    std::map<std::string, std::string> _bundleOf; // address -> bundle file name
    mutable std::map<std::string, std::shared_ptr<AssetBundle>> _loaded;
};

} // namespace engine
