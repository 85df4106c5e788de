/*
 * Starts or joins package downloads and reports how they end through callbacks and a task. The
 * awaitable overload prepares the ground: it gets the package initialised, points its remote
 * services at the wanted generation and tests the cache. Then it calls the callback overload and
 * waits on a completion source that the operation's completed handler fills. One map holds the
 * running operations, which the abort methods empty. The other holds host-mode initialisations
 * still under way, so that overlapping callers wait for the same one.
 */
#include "delivery/PackageDownloadMgr.h"

#include <stdexcept>

#include "delivery/RemoteServices.h"
#include "delivery/ResKit.h"
#include "delivery/ResourcePackageExtension.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/packages/PackageManager.h"
#include "framework/core/App.h"
#include "framework/core/Define.h"
#include "framework/core/LogKit.h"
#include "framework/settings/GameSettingData.h"

namespace {
// Callbacks are optional throughout, and calling an empty std::function would throw
// std::bad_function_call.
void Call(const std::function<void()>& f) {
    if (f) f();
}
} // namespace

// Reading the stored version before a download and writing it after one both build the key here,
// so the two stay in step.
std::string PackageDownloadMgr::VersionKey(const std::string& generation) {
    return std::string(Define::LocalStorage::GENERATION_TO_YOOASSETS) + generation;
}

// The arguments are taken by value because the coroutine suspends, and references to a caller's
// temporaries could dangle by the time it resumes.
engine::Task<void>
PackageDownloadMgr::AwaitInitialisation(std::string packageName,
                                        std::shared_ptr<engine::InitializationOperation> op,
                                        std::function<void()> onFail) {
    co_await engine::AsyncOperationBase::Wait(op);
    // The comparison leaves the entry alone when a different initialisation has since been
    // registered under the same name.
    if (_downloadInitializationOperation[packageName] == op)
        _downloadInitializationOperation.erase(packageName);
    if (op->Status() == engine::EOperationStatus::Succeed) co_return;
    LogKit::E(op->Error());
    // A half-made package would stand in the way of the next try.
    if (ResKit* res = App::Res()) res->DestroyPackage(packageName);
    Call(onFail);
    // The exception passes through the co_await in DownLoadPackage, so the checks after it are
    // skipped and onFail does not run a second time there.
    throw std::runtime_error(op->Error());
}

engine::Task<void> PackageDownloadMgr::DownLoadPackage(std::string packageName, std::string generation,
                                                       std::optional<std::string> version,
                                                       std::function<void()> onSuccess,
                                                       std::function<void()> onFail,
                                                       std::function<void(float)> onProgress) {
    GameSetting* setting = GameSettingData::Setting();
    BuiltinPackageElement* element = setting ? setting->GetDefaultPackageElement(packageName) : nullptr;
    // Without settings, or without an element for this package, the package counts as not
    // simulated and takes the host-mode path.
    const bool simulated = element && element->playMode == engine::EPlayMode::EditorSimulateMode;
    LocalStorageKit* storage = App::LocalStorage();
    if (!simulated) {
        // This is the one path that runs onFail and still completes without an exception.
        if (generation.empty()) {
            LogKit::E("generation is null");
            Call(onFail);
            co_return;
        }
        // An absent version is left absent; only a present but empty one is replaced by the stored
        // value, which falls back to "" when nothing was saved.
        if (version && version->empty() && storage) version = storage->GetData(VersionKey(generation), "");
        LogKit::I("获取本地版本号：" + version.value_or("") + ", " + generation + ", " + packageName);
    }
    ResKit* res = App::Res();
    if (!res) {
        Call(onFail);
        throw std::runtime_error("no resource kit to download " + packageName + " with");
    }
    auto package = res->TryGetPackage(packageName);
    if (!package) {
        std::shared_ptr<engine::InitializationOperation> init;
        if (simulated) {
            init = res->InitSimulatePackage(packageName);
        } else {
            init = res->InitHostPackage(packageName, generation);
            // Recorded before the first suspension, so a caller arriving during the wait finds the
            // package present but not ready and joins this operation. The simulated branch records
            // nothing.
            _downloadInitializationOperation[packageName] = init;
        }
        auto wait = AwaitInitialisation(packageName, init, onFail);
        co_await wait;
        package = res->TryGetPackage(packageName);
    } else if (package->InitializeStatus() != engine::EOperationStatus::Succeed) {
        // A second caller joins the initialisation the first one started.
        auto running = _downloadInitializationOperation.find(packageName);
        if (running != _downloadInitializationOperation.end()) {
            auto wait = AwaitInitialisation(packageName, running->second, onFail);
            co_await wait;
        }
    }
    // Catches what the branches above let through, such as a package that is not ready and has no
    // recorded initialisation to join.
    if (!package || package->InitializeStatus() != engine::EOperationStatus::Succeed) {
        Call(onFail);
        throw std::runtime_error("package " + packageName + " is not initialised" +
                                 (package ? ": " + package->InitializeError() : std::string()));
    }
    if (simulated) {
        if (onProgress) onProgress(1.f);
        Call(onSuccess);
        co_return;
    }
    // The cast gives null for any other implementation of the remote services, and the next check
    // then rejects the package.
    auto remote = std::dynamic_pointer_cast<RemoteServices>(package->RemoteServicesOf());
    if (package->PlayMode() != engine::EPlayMode::HostPlayMode || !remote) {
        Call(onFail);
        throw std::runtime_error("package " + packageName +
                                 " is not a host-mode package with RemoteServices");
    }
    // An existing package may still carry the generation of an earlier request, so it is set
    // before anything is fetched.
    remote->SetGeneration(generation);
    _downloadInitializationOperation.erase(packageName);
    // A cache hit ends here without touching the stored version; that is written only after a
    // successful download operation.
    if (ResourcePackageExtension::IsAllCache(package, version)) {
        Call(onSuccess);
        co_return;
    }
    // The handler below holds its own copy of this source. It may run before the co_await at the
    // end is reached, in which case the result is already waiting there.
    engine::TaskCompletionSource<void> done;
    DownLoadPackage(
        packageName, generation,
        [done, package, generation, onSuccess, onFail](PackageDownloadOperation& op) mutable {
            // An aborted operation is failed too, so it takes the else branch. The value stored is
            // the version the package reached, not the generation, which only forms the key.
            if (op.Status() == engine::EOperationStatus::Succeed) {
                LogKit::I("设置版本号：" + package->GetPackageVersion() + ", " + generation);
                if (LocalStorageKit* s = App::LocalStorage())
                    s->SetData(VersionKey(generation), package->GetPackageVersion());
                Call(onSuccess);
                done.TrySetResult();
            } else {
                Call(onFail);
                done.TrySetException(std::make_exception_ptr(std::runtime_error("Fail")));
            }
        },
        [onProgress](int, int, int64_t totalBytes, int64_t bytes) {
            // With 25 of 100 bytes this reports 0.25; the casts avoid an integer division that
            // would give 0 until the end. A total of 0 reports 1 instead of dividing by zero.
            if (onProgress)
                onProgress(totalBytes > 0 ? static_cast<float>(static_cast<double>(bytes) /
                                                               static_cast<double>(totalBytes))
                                          : 1.f);
        });
    co_await done.GetTask();
}

void PackageDownloadMgr::DownLoadPackage(const std::string& packageName, const std::string& generation,
                                         CompletedHandler onCompleted,
                                         PackageDownloadOperation::ProgressHandler onProgress) {
    // The downcast holds because this wrapper is only ever attached to, or called with, a
    // PackageDownloadOperation.
    auto wrap = [onCompleted](engine::GameAsyncOperation& op) {
        if (onCompleted) onCompleted(static_cast<PackageDownloadOperation&>(op));
    };
    if (auto it = _downloadOperations.find(packageName); it != _downloadOperations.end()) {
        LogKit::E("已经存在下载任务：packageName" + packageName + ", downloading version" +
                  it->second->GetVersion() + ", new version" + generation);
        // The late caller's handlers are added to the running operation; its requested generation
        // is used only in the log line above.
        it->second->AddCompleted(wrap);
        it->second->AddProgress(std::move(onProgress));
        return;
    }
    auto op = std::make_shared<PackageDownloadOperation>(packageName, generation, std::move(onProgress));
    // The operation stores this handler, so capturing a shared pointer would make it own itself
    // and never be freed.
    std::weak_ptr<PackageDownloadOperation> weak = op;
    op->AddCompleted([this, packageName, weak](engine::GameAsyncOperation&) {
        auto it = _downloadOperations.find(packageName);
        // After an abort a new operation may already be registered under the same name; comparing
        // pointers keeps the old one's completion from removing it.
        if (it != _downloadOperations.end() && it->second == weak.lock()) _downloadOperations.erase(it);
    });
    op->AddCompleted(wrap);
    // A refused operation returns before it is entered in the map, so later callers start afresh
    // instead of joining it.
    if (!engine::PackageManager::StartOperation(op)) {
        op->Fail("the package manager cannot run the download of " + packageName);
        wrap(*op);
        return;
    }
    _downloadOperations[packageName] = op;
}

void PackageDownloadMgr::AbortDownload(const std::string& packageName) {
    auto it = _downloadOperations.find(packageName);
    if (it == _downloadOperations.end()) return;
    auto op = it->second;
    // The local pointer keeps the operation alive once the entry is gone. Erasing before Abort
    // means the completed handler finds nothing to remove while this iterator is in use.
    _downloadOperations.erase(it);
    op->Abort();
}

void PackageDownloadMgr::AbortAllDownload() {
    // Completed handlers look into the member map and may erase from it, so the loop walks a map
    // they cannot reach. The clear gives the moved-from member a definite empty state.
    auto all = std::move(_downloadOperations);
    _downloadOperations.clear();
    for (auto& [name, op] : all)
        op->Abort();
}

// An operation being aborted is no longer found here, since both abort methods drop the entry
// first.
std::shared_ptr<PackageDownloadOperation>
PackageDownloadMgr::RunningOperation(const std::string& packageName) const {
    auto it = _downloadOperations.find(packageName);
    return it == _downloadOperations.end() ? nullptr : it->second;
}
