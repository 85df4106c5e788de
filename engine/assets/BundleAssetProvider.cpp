/*
 * Pairs each mounted bundle with a provider in AssetDatabase through one process-wide table. Mount
 * adds the provider, the table entry and an unload listener; Unmount takes them away again, called
 * directly or by that listener. Bundles are held weakly here, so once one is gone its provider
 * answers false.
 */
#include "engine/assets/BundleAssetProvider.h"

#include <map>

#include "engine/assets/AssetDatabase.h"

namespace engine {

namespace {
struct Mounted {
    std::shared_ptr<BundleAssetProvider> provider;
    std::weak_ptr<AssetBundle> bundle;
    int listener = 0;
};
// Keyed by the bundle's address in memory; entries of bundles that are gone are dropped on the next mount.
std::map<const AssetBundle*, Mounted>& Table() {
    static auto* t = new std::map<const AssetBundle*, Mounted>();
    return *t;
}
void DropGone() {
    auto& t = Table();
    for (auto it = t.begin(); it != t.end();) {
        auto b = it->second.bundle.lock();
        if (!b || !b->isLoaded()) {
            AssetDatabase::RemoveProvider(it->second.provider);
            it = t.erase(it);
        } else {
            ++it;
        }
    }
}
} // namespace

std::string BundleAssetProvider::Describe() const {
    auto b = _bundle.lock();
    return b ? "bundle " + b->name() : "bundle (gone)";
}

bool BundleAssetProvider::Has(const std::string& address) const {
    auto b = _bundle.lock();
    return b && b->Contains(address);
}

bool BundleAssetProvider::Read(const std::string& address, std::vector<uint8_t>& out) const {
    out.clear();
    auto b = _bundle.lock();
    return b && b->ReadBytes(address, out) == BundleError::None;
}

bool BundleAssetProvider::Mount(const std::shared_ptr<AssetBundle>& bundle) {
    if (!bundle || !bundle->isLoaded()) return false;
    // Must come before the lookup: a new bundle can get the memory address of a destroyed one, and
    // the stale entry would make it look mounted.
    DropGone();
    auto& t = Table();
    if (t.count(bundle.get())) return true;
    Mounted m;
    m.provider = std::make_shared<BundleAssetProvider>(bundle);
    m.bundle = bundle;
    const AssetBundle* key = bundle.get();
    // Captures the raw pointer, used only as a key; a shared_ptr kept in the bundle's own listener
    // would hold the bundle alive.
    m.listener = bundle->AddUnloadListener([key](AssetBundle&) { Unmount(key); });
    t[key] = m;
    // A bundle mounted later is asked before those mounted earlier.
    AssetDatabase::AddProvider(m.provider, /*first=*/true);
    return true;
}

void BundleAssetProvider::Unmount(const AssetBundle* bundle) {
    auto& t = Table();
    auto it = t.find(bundle);
    if (it == t.end()) return;
    Mounted m = std::move(it->second);
    // Erased before the calls below, so a repeated Unmount finds nothing and returns.
    t.erase(it);
    if (auto b = m.bundle.lock()) b->RemoveUnloadListener(m.listener);
    AssetDatabase::RemoveProvider(m.provider);
}

bool BundleAssetProvider::IsMounted(const AssetBundle* bundle) {
    return Table().count(bundle) != 0;
}

} // namespace engine
