// Serves the entries of a loaded bundle by their addresses, so scenes, sprites and templates inside a
// level bundle load like any other asset. Mounting puts the bundle in front of the other providers;
// it leaves them when the bundle is unloaded (or on Unmount). It never opens or owns a bundle.
#pragma once
#include <memory>

#include "engine/assets/IAssetProvider.h"
#include "engine/bundle/AssetBundle.h"

namespace engine {

class BundleAssetProvider : public IAssetProvider {
public:
    explicit BundleAssetProvider(std::weak_ptr<AssetBundle> bundle) : _bundle(std::move(bundle)) {}
    std::string Describe() const override;
    bool Has(const std::string& address) const override;
    bool Read(const std::string& address, std::vector<uint8_t>& out) const override;

    // Idempotent; false for a null or unloaded bundle.
    static bool Mount(const std::shared_ptr<AssetBundle>& bundle);
    static void Unmount(const AssetBundle* bundle);
    static bool IsMounted(const AssetBundle* bundle);

private:
    std::weak_ptr<AssetBundle> _bundle;
};

} // namespace engine
