/*
 * Forwards the asset database's queries to a weakly held package but refuses simulated ones,
 * because those answer by asking the asset database and the query would come straight back.
 */
#include "engine/packages/PackageAssetProvider.h"

namespace engine {

std::string PackageAssetProvider::Describe() const {
    auto p = _package.lock();
    return p ? "package " + p->PackageName() : "package (gone)";
}

bool PackageAssetProvider::Has(const std::string& address) const {
    auto p = _package.lock();
    return p && p->PlayMode() != EPlayMode::EditorSimulateMode && p->Has(address);
}

bool PackageAssetProvider::Read(const std::string& address, std::vector<uint8_t>& out) const {
    out.clear();
    auto p = _package.lock();
    return p && p->PlayMode() != EPlayMode::EditorSimulateMode && p->Read(address, out);
}

} // namespace engine
