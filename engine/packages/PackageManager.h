// The package manager: the process-wide registry of named resource packages. Creating a package
// also puts its asset provider in front of the asset database's chain, so templates, sprites and
// clips referenced by address inside loaded assets come from the package too; destroying it takes the
// provider out again. It also runs the operation loop of operations made outside the engine
// (GameAsyncOperation), once per frame in the completion phase, after the web completions. It does
// not decide play modes or load assets itself (the packages do). Main thread only.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/packages/GameAsyncOperation.h"
#include "engine/packages/IPackageLogger.h"
#include "engine/packages/ResourcePackage.h"

namespace engine {

class PackageManager {
public:
    static void Initialize(std::shared_ptr<IPackageLogger> logger = nullptr);
    static bool Initialized();
    // Destroys every package and forgets the logger. Safe to call when not initialised.
    static void Destroy();

    // Null with an error when the manager is not initialised, the name is empty or taken.
    static std::shared_ptr<ResourcePackage> CreatePackage(const std::string& packageName);
    // Registers a package made elsewhere (a host-mode package type, a test double) under its name;
    // false with an error when the manager is not initialised or the name is empty or taken.
    static bool AddPackage(std::shared_ptr<ResourcePackage> package);
    // Strict: logs an error when there is no such package.
    static std::shared_ptr<ResourcePackage> GetPackage(const std::string& packageName);
    static std::shared_ptr<ResourcePackage> TryGetPackage(const std::string& packageName);
    static bool ContainsPackage(const std::string& packageName);
    static void DestroyPackage(const std::string& packageName);
    static std::vector<std::string> PackageNames();

    // Starts the operation (OnStart now, OnUpdate from the next loop pass on). False with an error for
    // no operation, one started already, or a manager that is not initialised. Destroy aborts them.
    static bool StartOperation(std::shared_ptr<GameAsyncOperation> operation);
    // One pass of the operation loop (the engine runs it every frame; tests without a loop may call it).
    static void UpdateOperations();
    static size_t OperationCount();

    static void LogInfo(const std::string& message);
    static void LogWarning(const std::string& message);
    static void LogError(const std::string& message);
};

} // namespace engine
