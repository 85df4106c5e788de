// Brings a named resource package up to date from the CDN for a generation: initialises it in host
// mode when needed, skips the download when the stored version's bundles are all cached (or all
// packaged), and otherwise runs one PackageDownloadOperation per package, which a second caller
// joins. On success it stores the version reached under "GENERATION_TO_YOOASSETS" + generation. A
// package whose settings element names editor simulation is only initialised. Main thread only.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "delivery/PackageDownloadOperation.h"
#include "engine/async/Task.h"
#include "framework/core/Singleton.h"

class PackageDownloadMgr : public Singleton<PackageDownloadMgr> {
public:
    using CompletedHandler = std::function<void(PackageDownloadOperation&)>;

    // Completes normally after `onSuccess` or `onFail` ran, except when a download failed (after
    // `onFail`, with the error "Fail"), when the package's initialisation failed (after `onFail`, with
    // its error) or when the package is not a host package (after `onFail`). `version` absent skips
    // the version comparison; empty stands for the stored version.
    engine::Task<void> DownLoadPackage(std::string packageName, std::string generation,
                                       std::optional<std::string> version, std::function<void()> onSuccess,
                                       std::function<void()> onFail, std::function<void(float)> onProgress);
    // Starts the package's operation, or joins the running one (which keeps its own generation).
    void DownLoadPackage(const std::string& packageName, const std::string& generation,
                         CompletedHandler onCompleted = nullptr,
                         PackageDownloadOperation::ProgressHandler onProgress = nullptr);
    void AbortDownload(const std::string& packageName);
    void AbortAllDownload();

    // The running operation of the package, or none.
    std::shared_ptr<PackageDownloadOperation> RunningOperation(const std::string& packageName) const;
    static std::string VersionKey(const std::string& generation);

private:
    friend class Singleton<PackageDownloadMgr>;
    PackageDownloadMgr() = default;
    // Awaits an initialisation; when it failed the package is destroyed, `onFail` runs and the await
    // fails with the initialisation's error.
    engine::Task<void> AwaitInitialisation(std::string packageName,
                                           std::shared_ptr<engine::InitializationOperation> op,
                                           std::function<void()> onFail);

    std::map<std::string, std::shared_ptr<PackageDownloadOperation>> _downloadOperations;
    std::map<std::string, std::shared_ptr<engine::InitializationOperation>> _downloadInitializationOperation;
};
