// Brings one resource package up to date from the CDN as a step machine that the package manager's
// operation loop drives once per frame: initialise the package in host mode when it does not exist,
// ask for the version, then the manifest (saving the version), create the downloader (10 at once, 3
// retries, 60 s), download, and clean up cache files the manifest no longer lists. A step that ends at
// once falls through to the next within the frame. Made and joined by PackageDownloadMgr.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/packages/GameAsyncOperation.h"
#include "engine/packages/InitializationOperation.h"
#include "engine/packages/ResourceDownloaderOperation.h"
#include "engine/packages/ResourcePackage.h"
#include "engine/packages/UpdatePackageVersionOperation.h"

class PackageDownloadOperation : public engine::GameAsyncOperation {
public:
    enum class ESteps {
        None = 0,
        TryInitPackage = 1,
        PackageInitializing = 2,
        UpdateVersion = 3,
        UpdateManifest = 4,
        CreateLoader = 5,
        BeginDownload = 6,
        Downloading = 7,
        ClearCache = 8,
        Done = 9,
    };
    using ProgressHandler = std::function<void(int totalDownloadCount, int currentDownloadCount,
                                               int64_t totalDownloadBytes, int64_t currentDownloadBytes)>;

    static constexpr int DownloadingMaxNumber = 10;
    static constexpr int FailedTryAgain = 3;
    static constexpr int TimeoutSeconds = 60;

    PackageDownloadOperation(std::string packageName, std::string generation, ProgressHandler onProgress);

    // The generation this operation downloads for.
    const std::string& GetVersion() const { return _downloadGeneration; }
    const std::string& PackageName() const { return _packageName; }
    ESteps Step() const { return _step; }
    const std::vector<ProgressHandler>& OnProgress() const { return _onProgress; }
    void SetOnProgress(std::vector<ProgressHandler> handlers) { _onProgress = std::move(handlers); }
    void AddProgress(ProgressHandler handler) {
        if (handler) _onProgress.push_back(std::move(handler));
    }
    const std::shared_ptr<engine::ResourceDownloaderOperation>& Downloader() const {
        return _downloaderOperation;
    }

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnAbort() override;

private:
    // One step's work; true when the step changed (so the next one runs in the same frame).
    bool RunStep();
    void GoTo(ESteps step);
    void FailWith(const std::string& error);

    std::string _packageName;
    std::string _downloadGeneration;
    std::shared_ptr<engine::ResourcePackage> _resourcePackage;
    ESteps _step = ESteps::None;
    std::string _remotePackageVersion;
    std::shared_ptr<engine::InitializationOperation> _initializationOperation;
    std::shared_ptr<engine::UpdatePackageVersionOperation> _updatePackageVersionOperation;
    std::shared_ptr<engine::AsyncOperationBase> _updatePackageManifestOperation;
    std::shared_ptr<engine::ResourceDownloaderOperation> _downloaderOperation;
    std::shared_ptr<engine::AsyncOperationBase> _clearUnusedCacheFilesOperation;
    std::vector<ProgressHandler> _onProgress;
    bool _entered = false; // the current step has started its request
};
