/*
 * Wraps an opened BundleFile with a loaded state that ends at Unload, even while others still
 * share the object. A non-null _file is that state: the read methods test it first and give
 * NotFound or empty lists once it is gone. The global count goes up on a successful load and down
 * once, in Unload or in the destructor.
 */
#include "engine/bundle/AssetBundle.h"

#include <atomic>

#include "engine/bundle/MemoryByteSource.h"

namespace engine {

namespace {
std::atomic<size_t> gLoaded{0};
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::vector<uint8_t> bytes, std::string name,
                                                         BundleError* error, std::string* message) {
    return LoadFromSource(std::make_shared<MemoryByteSource>(std::move(bytes)), std::move(name), error,
                          message);
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromSource(std::shared_ptr<const ByteSource> source,
                                                         std::string name, BundleError* error,
                                                         std::string* message) {
    auto file = BundleFile::Open(std::move(source), error, message);
    if (!file) return nullptr;
    // The constructor is private, which make_shared could not reach.
    std::shared_ptr<AssetBundle> b(new AssetBundle());
    b->_name = std::move(name);
    b->_file = std::move(file);
    ++gLoaded;
    return b;
}

AssetBundle::~AssetBundle() {
    // After Unload _file is null and the count has already been lowered.
    if (_file) --gLoaded;
}

size_t AssetBundle::LoadedCount() {
    return gLoaded.load();
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    return _file ? _file->GetAllAssetNames() : std::vector<std::string>{};
}

std::vector<std::string> AssetBundle::GetAllScenePaths() const {
    return _file ? _file->GetAllScenePaths() : std::vector<std::string>{};
}

BundleError AssetBundle::ReadBytes(const std::string& address, std::vector<uint8_t>& out) const {
    if (!_file) return BundleError::NotFound;
    return _file->Read(address, out);
}

BundleError AssetBundle::ReadText(const std::string& address, std::string& out) const {
    if (!_file) return BundleError::NotFound;
    return _file->ReadText(address, out);
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    if (!_file) return;
    // Cleared before the listeners run, so they see isLoaded() as false and can no longer read
    // entries.
    _file.reset();
    --gLoaded;
    // Iterating over a moved-out list lets a listener add or remove listeners without invalidating
    // this loop. The list is dropped even when the listeners are not called.
    auto listeners = std::move(_listeners);
    _listeners.clear();
    if (unloadAllLoadedObjects)
        for (auto& [id, fn] : listeners)
            fn(*this);
}

int AssetBundle::AddUnloadListener(std::function<void(AssetBundle&)> listener) {
    int id = _nextListener++;
    _listeners.emplace_back(id, std::move(listener));
    return id;
}

void AssetBundle::RemoveUnloadListener(int id) {
    std::erase_if(_listeners, [id](auto& p) { return p.first == id; });
}

} // namespace engine
