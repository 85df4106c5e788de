/*
 * Advances one package download by polling. OnUpdate repeats RunStep until a step has to wait or
 * the operation ends, and RunStep switches on the current step. Steps that issue a request do so
 * on their first pass and look at its result on later ones; GoTo clears the flag that tells the
 * two apart. Each step leaves its result in a member for the next, so the order of the steps
 * matters: the version feeds the manifest request, and the downloader is created after the
 * manifest is updated.
 */
#include "delivery/PackageDownloadOperation.h"

#include "delivery/ResKit.h"
#include "framework/core/App.h"
#include "framework/core/LogKit.h"

// An empty progress handler is dropped by AddProgress, so the list holds only callable ones.
PackageDownloadOperation::PackageDownloadOperation(std::string packageName, std::string generation,
                                                   ProgressHandler onProgress)
    : _packageName(std::move(packageName)), _downloadGeneration(std::move(generation)) {
    AddProgress(std::move(onProgress));
}

// Until this runs the step is None, for which RunStep does nothing. The version and downloader are
// cleared so that nothing from an earlier run is reported or cancelled.
void PackageDownloadOperation::OnStart() {
    _step = ESteps::TryInitPackage;
    _entered = false;
    _remotePackageVersion.clear();
    _downloaderOperation.reset();
}

void PackageDownloadOperation::OnUpdate() {
    // Succeed and Fail end the loop through IsDone; a step still waiting ends it by returning
    // false until the next update.
    while (!IsDone() && RunStep()) {
    }
}

void PackageDownloadOperation::GoTo(ESteps step) {
    _step = step;
    // Without this reset the next step would skip its request and poll an operation that was never
    // started.
    _entered = false;
}

void PackageDownloadOperation::FailWith(const std::string& error) {
    // The step becomes Done before Fail is called, so an abort arriving from then on finds the
    // operation finished and does not fail it again.
    GoTo(ESteps::Done);
    Fail(error);
}

bool PackageDownloadOperation::RunStep() {
    ResKit* res = App::Res();
    // None and Done need no resource kit, so its absence must not fail an operation that is not
    // running.
    if (!res && _step != ESteps::None && _step != ESteps::Done) {
        FailWith("no resource kit to download " + _packageName + " with");
        return false;
    }
    switch (_step) {
    case ESteps::None:
    case ESteps::Done:
        return false;
    case ESteps::TryInitPackage:
        // The assignment is intended: a package that already exists goes straight to the version
        // request. The operation's generation is passed on only when it creates the package
        // itself.
        if ((_resourcePackage = res->TryGetPackage(_packageName))) {
            GoTo(ESteps::UpdateVersion);
        } else {
            _initializationOperation = res->InitHostPackage(_packageName, _downloadGeneration);
            GoTo(ESteps::PackageInitializing);
        }
        return true;
    case ESteps::PackageInitializing:
        if (!_initializationOperation || !_initializationOperation->IsDone()) return false;
        if (_initializationOperation->Status() == engine::EOperationStatus::Succeed) {
            _resourcePackage = res->TryGetPackage(_packageName);
            GoTo(ESteps::UpdateVersion);
            return true;
        }
        // Left in place, the failed package would be found by TryInitPackage on the next attempt
        // and treated as ready. The initialisation operation is held by a member, so its error can
        // still be read afterwards.
        res->DestroyPackage(_packageName);
        FailWith(_initializationOperation->Error());
        return false;
    case ESteps::UpdateVersion:
        // The request goes out once, on the first pass; later frames only reach the IsDone check
        // below.
        if (!_entered) {
            _entered = true;
            LogKit::I("更新Package Version...");
            _updatePackageVersionOperation =
                _resourcePackage->UpdatePackageVersionAsync(false, TimeoutSeconds);
        }
        if (!_updatePackageVersionOperation->IsDone()) return false;
        if (_updatePackageVersionOperation->Status() != engine::EOperationStatus::Succeed) {
            LogKit::E(_updatePackageVersionOperation->Error());
            FailWith(_updatePackageVersionOperation->Error());
            return false;
        }
        // Kept because the manifest step asks for exactly this version.
        _remotePackageVersion = _updatePackageVersionOperation->PackageVersion();
        GoTo(ESteps::UpdateManifest);
        return true;
    case ESteps::UpdateManifest:
        if (!_entered) {
            _entered = true;
            LogKit::I("更新资源清单...");
            _updatePackageManifestOperation =
                _resourcePackage->UpdatePackageManifestAsync(_remotePackageVersion, true, TimeoutSeconds);
        }
        if (!_updatePackageManifestOperation->IsDone()) return false;
        if (_updatePackageManifestOperation->Status() != engine::EOperationStatus::Succeed) {
            LogKit::E(_updatePackageManifestOperation->Error());
            FailWith(_updatePackageManifestOperation->Error());
            return false;
        }
        GoTo(ESteps::CreateLoader);
        return true;
    case ESteps::CreateLoader:
        LogKit::I("创建补丁下载器...");
        _downloaderOperation =
            _resourcePackage->CreateResourceDownloader(DownloadingMaxNumber, FailedTryAgain, TimeoutSeconds);
        // No downloader, or one with zero files, ends the operation as a success at once, without
        // visiting ClearCache.
        if (_downloaderOperation && _downloaderOperation->TotalDownloadCount() > 0) {
            LogKit::I("需要下载的文件数量：" + std::to_string(_downloaderOperation->TotalDownloadCount()));
            GoTo(ESteps::BeginDownload);
            return true;
        }
        LogKit::I("没有下载文件");
        GoTo(ESteps::None);
        Succeed();
        return false;
    case ESteps::BeginDownload:
        LogKit::I("开始下载补丁文件...");
        // Set before BeginDownload so that no early progress is missed. The handler list is read
        // at each report, so a caller that joins midway receives the reports from then on.
        _downloaderOperation->OnDownloadProgressCallback = [this](int totalCount, int count,
                                                                  int64_t totalBytes, int64_t bytes) {
            // A copy: a handler may add another one.
            auto handlers = _onProgress;
            for (auto& h : handlers)
                h(totalCount, count, totalBytes, bytes);
        };
        _downloaderOperation->BeginDownload();
        GoTo(ESteps::Downloading);
        return true;
    case ESteps::Downloading:
        if (!_downloaderOperation->IsDone()) return false;
        if (_downloaderOperation->Status() != engine::EOperationStatus::Succeed) {
            LogKit::E(_downloaderOperation->Error());
            FailWith(_downloaderOperation->Error());
            return false;
        }
        LogKit::I("下载完成");
        GoTo(ESteps::ClearCache);
        return true;
    case ESteps::ClearCache:
        if (!_entered) {
            _entered = true;
            _clearUnusedCacheFilesOperation = _resourcePackage->ClearUnusedCacheFilesAsync();
        }
        // A missing cleanup operation counts as finished. A failed one is only logged, because the
        // files needed have already been downloaded.
        if (_clearUnusedCacheFilesOperation && !_clearUnusedCacheFilesOperation->IsDone()) return false;
        if (_clearUnusedCacheFilesOperation &&
            _clearUnusedCacheFilesOperation->Status() != engine::EOperationStatus::Succeed)
            LogKit::E(_clearUnusedCacheFilesOperation->Error());
        GoTo(ESteps::Done);
        Succeed();
        return false;
    }
    return false;
}

void PackageDownloadOperation::OnAbort() {
    // Only a download that has begun and not yet ended is cancelled; in earlier steps there is
    // nothing to stop.
    if (_downloaderOperation && _downloaderOperation->Begun() && !_downloaderOperation->IsDone())
        _downloaderOperation->CancelDownload();
    // Aborting counts as a failure, so completed handlers see a status other than Succeed. An
    // operation already at Done keeps its outcome.
    if (_step != ESteps::Done) FailWith("the download of " + _packageName + " was aborted");
}
