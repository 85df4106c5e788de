// Serves "Assets/<path>" from <root>/<path> on disk: the content folder and the content pipeline's
// generated folder. Addresses are validated again here, so a provider used on its own is as safe.
#pragma once
#include <string>

#include "engine/assets/IAssetProvider.h"

namespace engine {

class FolderAssetProvider : public IAssetProvider {
public:
    explicit FolderAssetProvider(std::string root);
    std::string Describe() const override { return "folder " + _root; }
    bool Has(const std::string& address) const override;
    bool Read(const std::string& address, std::vector<uint8_t>& out) const override;
    const std::string& root() const { return _root; }

private:
    bool PathOf(const std::string& address, std::string& path) const;
    std::string _root;
};

} // namespace engine
