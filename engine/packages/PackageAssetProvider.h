// Serves asset addresses from an initialised offline package, so the asset resolver reads templates,
// sprites and clips out of the package's bundles. It holds the package weakly: a destroyed package
// simply has nothing.
#pragma once
#include <memory>

#include "engine/assets/IAssetProvider.h"
#include "engine/packages/ResourcePackage.h"

namespace engine {

class PackageAssetProvider : public IAssetProvider {
public:
    explicit PackageAssetProvider(std::weak_ptr<ResourcePackage> package) : _package(std::move(package)) {}
    std::string Describe() const override;
    bool Has(const std::string& address) const override;
    bool Read(const std::string& address, std::vector<uint8_t>& out) const override;

private:
    std::weak_ptr<ResourcePackage> _package;
};

} // namespace engine
