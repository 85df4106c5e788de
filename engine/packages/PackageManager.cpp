/*
 * Keeps the registry of packages and the list of running operations in one static state that the
 * functions here share. AddPackage pairs a package with a provider for the asset database, and
 * Drop takes both down. StartOperation queues an operation and calls its OnStart; later passes of
 * UpdateOperations drive it, and once done it leaves the list before its completion handlers run.
 * Initialize must come before packages are added or operations started.
 */
#include "engine/packages/PackageManager.h"

#include <algorithm>
#include <map>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineHooks.h"
#include "engine/packages/PackageAssetProvider.h"

namespace engine {

namespace {
struct Entry {
    std::shared_ptr<ResourcePackage> package;
    std::shared_ptr<PackageAssetProvider> provider;
};
struct State {
    bool initialized = false;
    std::shared_ptr<IPackageLogger> logger;
    std::map<std::string, Entry> packages;
    std::vector<std::shared_ptr<GameAsyncOperation>> operations;
    EngineHooks hooks;
};
// Built on the first call, so logging and lookups also work before Initialize.
State& S() {
    static State s;
    return s;
}
// The provider goes first, so that the asset database no longer asks a package that is being
// destroyed.
void Drop(Entry& e) {
    AssetDatabase::RemoveProvider(e.provider);
    e.package->Destroy();
}
} // namespace

void PackageManager::Initialize(std::shared_ptr<IPackageLogger> logger) {
    auto& s = S();
    if (s.initialized) {
        LogWarning("PackageManager: initialised already");
        return;
    }
    s.initialized = true;
    s.logger = std::move(logger);
}

bool PackageManager::Initialized() {
    return S().initialized;
}

void PackageManager::Destroy() {
    auto& s = S();
    // A copy, so that an Abort that changes the list cannot invalidate the loop.
    auto running = s.operations;
    for (auto& op : running)
        op->Abort();
    UpdateOperations(); // their completion handlers run before the packages go
    // The registry is emptied before the first package is destroyed, so a lookup made during Drop
    // finds nothing instead of a package half taken down. The clear gives the moved-from map a
    // definite state.
    auto all = std::move(s.packages);
    s.packages.clear();
    for (auto& [name, e] : all)
        Drop(e);
    s.initialized = false;
    s.logger.reset();
}

std::shared_ptr<ResourcePackage> PackageManager::CreatePackage(const std::string& packageName) {
    auto p = std::make_shared<ResourcePackage>(packageName);
    return AddPackage(p) ? p : nullptr;
}

bool PackageManager::AddPackage(std::shared_ptr<ResourcePackage> package) {
    auto& s = S();
    // A null package gets an empty name and is refused below like a nameless one. The name is a
    // copy because `package` has been moved from by the time the entry is stored.
    const std::string name = package ? package->PackageName() : std::string();
    if (!s.initialized) {
        LogError("PackageManager: not initialised; cannot create package " + name);
        return false;
    }
    if (name.empty()) {
        LogError("PackageManager: a package needs a name");
        return false;
    }
    if (s.packages.count(name)) {
        LogError("PackageManager: package " + name + " exists already");
        return false;
    }
    Entry e;
    e.package = std::move(package);
    e.provider = std::make_shared<PackageAssetProvider>(e.package);
    AssetDatabase::AddProvider(e.provider, true);
    s.packages.emplace(name, std::move(e));
    return true;
}

std::shared_ptr<ResourcePackage> PackageManager::GetPackage(const std::string& packageName) {
    auto p = TryGetPackage(packageName);
    if (!p) LogError("PackageManager: no package named " + packageName);
    return p;
}

std::shared_ptr<ResourcePackage> PackageManager::TryGetPackage(const std::string& packageName) {
    auto& s = S();
    auto it = s.packages.find(packageName);
    return it == s.packages.end() ? nullptr : it->second.package;
}

bool PackageManager::ContainsPackage(const std::string& packageName) {
    return S().packages.count(packageName) != 0;
}

void PackageManager::DestroyPackage(const std::string& packageName) {
    auto& s = S();
    auto it = s.packages.find(packageName);
    if (it == s.packages.end()) return;
    // Taken out of the map before Drop, so the name is already free while the package shuts down;
    // `e` keeps the package alive until Drop returns.
    Entry e = std::move(it->second);
    s.packages.erase(it);
    Drop(e);
}

std::vector<std::string> PackageManager::PackageNames() {
    std::vector<std::string> out;
    for (auto& [name, e] : S().packages)
        out.push_back(name);
    return out;
}

bool PackageManager::StartOperation(std::shared_ptr<GameAsyncOperation> operation) {
    auto& s = S();
    if (!operation || operation->_started) {
        LogError("PackageManager: no operation to start, or one started already");
        return false;
    }
    if (!s.initialized) {
        LogError("PackageManager: not initialised; cannot start an operation");
        return false;
    }
    if (s.hooks.BeginInstall())
        s.hooks.Keep(Engine::Instance().AddSystem(
            FramePhase::Completions, [] { UpdateOperations(); }, 100));
    // Marked and queued before OnStart: a nested start of the same operation is refused, and one
    // that finishes inside OnStart still gets its handlers on the next pass.
    operation->_started = true;
    operation->SetProcessing();
    s.operations.push_back(operation);
    Engine::Guard("package operation start", [&] { operation->OnStart(); });
    return true;
}

void PackageManager::UpdateOperations() {
    auto& s = S();
    // A snapshot: handlers and updates may start operations, which the next pass picks up.
    auto ops = s.operations;
    for (auto& op : ops) {
        if (!op->IsDone()) Engine::Guard("package operation", [&] { op->OnUpdate(); });
        // Asked again after the update, so an operation that finishes in this OnUpdate completes
        // in the same pass.
        if (!op->IsDone()) continue;
        auto it = std::find(s.operations.begin(), s.operations.end(), op);
        // An earlier handler may have run a nested pass, for example through Destroy, that
        // completed this operation already; its handlers must not run twice.
        if (it == s.operations.end()) continue;
        s.operations.erase(it);
        // Moved out, so a handler that adds another to `_completed` does not disturb the loop
        // below.
        auto handlers = std::move(op->_completed);
        op->_completed.clear();
        for (auto& h : handlers)
            Engine::Guard("package operation completion", [&] { h(*op); });
    }
}

size_t PackageManager::OperationCount() {
    return S().operations.size();
}

void PackageManager::LogInfo(const std::string& message) {
    if (auto& l = S().logger)
        l->Log(message);
    else
        Debug::Log(message);
}

void PackageManager::LogWarning(const std::string& message) {
    if (auto& l = S().logger)
        l->Warning(message);
    else
        Debug::LogWarning(message);
}

void PackageManager::LogError(const std::string& message) {
    if (auto& l = S().logger)
        l->Error(message);
    else
        Debug::LogError(message);
}

} // namespace engine
