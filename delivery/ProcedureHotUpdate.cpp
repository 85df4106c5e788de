/*
 * Runs a package update as a chain of awaited steps, each reporting success as a bool that decides
 * whether the next one runs. The steps share state through members: the package name from the
 * state's arguments, the version found by the first step and the downloader made by the third.
 * They must therefore run in the order StartUp gives them.
 */
#include "delivery/ProcedureHotUpdate.h"

#include "delivery/ProcedureGame.h"
#include "delivery/ResKit.h"
#include "framework/core/LogKit.h"

namespace {
// Each step pauses a second first, so its progress line can be read on screen.
constexpr double kStepPauseSeconds = 1.0;
} // namespace

void ProcedureHotUpdate::OnEnter(const FsmArgs& args) {
    FsmState<App>::OnEnter(args);
    // Cleared first so that entering again without a usable argument cannot reuse the name of an
    // earlier run.
    _updatePackageName.clear();
    if (!args.empty()) {
        // The pointer form of any_cast yields null on a type mismatch instead of throwing, so both
        // accepted types can be tried in turn. A null C string leaves the name empty and is
        // refused below.
        if (const auto* s = std::any_cast<std::string>(&args[0]))
            _updatePackageName = *s;
        else if (const auto* c = std::any_cast<const char*>(&args[0]); c && *c)
            _updatePackageName = *c;
    }
    if (_updatePackageName.empty()) {
        LogKit::E("ProcedureHotUpdate: the first argument must name the package to update");
        return;
    }
    StartUp().Forget();
}

// Looked up again by each step rather than held across awaits; null without a resource kit.
std::shared_ptr<engine::ResourcePackage> ProcedureHotUpdate::Package() const {
    ResKit* res = App::Res();
    return res ? res->GetPackage(_updatePackageName) : nullptr;
}

engine::Task<bool> ProcedureHotUpdate::UpdateVersion() {
    LogKit::E("更新Package Version...");
    co_await engine::Delay(kStepPauseSeconds);
    auto package = Package();
    if (!package) co_return false;
    auto op = package->UpdatePackageVersionAsync(true, TimeoutSeconds);
    co_await engine::AsyncOperationBase::Wait(op);
    if (op->Status() != engine::EOperationStatus::Succeed) {
        LogKit::E(op->Error());
        co_return false;
    }
    // Stored only on success; UpdateManifest asks for exactly this version.
    _remotePackageVersion = op->PackageVersion();
    co_return true;
}

engine::Task<bool> ProcedureHotUpdate::UpdateManifest() {
    LogKit::E("更新资源清单...");
    co_await engine::Delay(kStepPauseSeconds);
    auto package = Package();
    if (!package) co_return false;
    auto op = package->UpdatePackageManifestAsync(_remotePackageVersion, true, TimeoutSeconds);
    co_await engine::AsyncOperationBase::Wait(op);
    if (op->Status() != engine::EOperationStatus::Succeed) {
        LogKit::E(op->Error());
        co_return false;
    }
    co_return true;
}

engine::Task<bool> ProcedureHotUpdate::CreateDownloader() {
    LogKit::E("创建补丁下载器...");
    co_await engine::Delay(kStepPauseSeconds);
    auto package = Package();
    if (!package) co_return false;
    // Kept in a member because BeginDownload starts and awaits this same object.
    _downloader = package->CreateResourceDownloader(DownloadingMaxNumber, FailedTryAgain, TimeoutSeconds);
    // A count of zero ends the step with false, which StartUp answers by entering the game rather
    // than by stopping.
    if (!_downloader || _downloader->TotalDownloadCount() == 0) {
        LogKit::E("没有下载文件");
        co_return false;
    }
    LogKit::E("需要下载的文件数量：" + std::to_string(_downloader->TotalDownloadCount()));
    co_return true;
}

engine::Task<bool> ProcedureHotUpdate::BeginDownload() {
    LogKit::E("开始下载补丁文件...");
    co_await engine::Delay(kStepPauseSeconds);
    if (!_downloader) co_return false;
    _downloader->OnDownloadProgressCallback = [](int, int, int64_t, int64_t) {};
    _downloader->BeginDownload();
    co_await engine::AsyncOperationBase::Wait(_downloader);
    if (_downloader->Status() != engine::EOperationStatus::Succeed) {
        LogKit::E(_downloader->Error());
        co_return false;
    }
    co_return true;
}

// Returns the operation without awaiting it, or null when there is no package, in which case
// StartUp skips the wait.
std::shared_ptr<engine::AsyncOperationBase> ProcedureHotUpdate::ClearCache() {
    auto package = Package();
    return package ? package->ClearUnusedCacheFilesAsync() : nullptr;
}

engine::Task<void> ProcedureHotUpdate::StartUp() {
    if (!co_await UpdateVersion()) co_return;
    if (!co_await UpdateManifest()) co_return;
    if (!co_await CreateDownloader()) {
        App::ChangeProcedure<ProcedureGame>({});
        co_return;
    }
    if (!co_await BeginDownload()) co_return;
    // The status of the cleanup is not examined, so the game is entered whatever its result; the
    // files it needs were downloaded in the step before.
    if (auto clear = ClearCache()) co_await engine::AsyncOperationBase::Wait(clear);
    App::ChangeProcedure<ProcedureGame>({});
}
