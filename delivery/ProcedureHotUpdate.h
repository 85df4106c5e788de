// A start-up procedure that brings a named package up to date from the CDN before entering
// ProcedureGame: version, manifest, downloader, download, then clearing cache files the new manifest
// no longer lists. Nothing enters it in this game. A failed step logs the operation's error and the
// chain stops in this procedure; with nothing to download the game procedure follows at once.
#pragma once
#include <memory>
#include <string>

#include "engine/async/Task.h"
#include "engine/packages/ResourcePackage.h"
#include "framework/core/App.h"
#include "framework/core/FsmState.h"

class ProcedureHotUpdate : public FsmState<App> {
public:
    static constexpr int DownloadingMaxNumber = 10;
    static constexpr int FailedTryAgain = 3;
    static constexpr int TimeoutSeconds = 60;

    // args[0]: the package name (std::string or a C string); required.
    void OnEnter(const FsmArgs& args) override;
    engine::Task<void> StartUp();

    engine::Task<bool> UpdateVersion();
    engine::Task<bool> UpdateManifest();
    engine::Task<bool> CreateDownloader();
    engine::Task<bool> BeginDownload();
    std::shared_ptr<engine::AsyncOperationBase> ClearCache();

    const std::string& RemotePackageVersion() const { return _remotePackageVersion; }
    const std::string& UpdatePackageName() const { return _updatePackageName; }

private:
    std::shared_ptr<engine::ResourcePackage> Package() const;

    std::string _remotePackageVersion;
    std::string _updatePackageName;
    std::shared_ptr<engine::ResourceDownloaderOperation> _downloader;
};
