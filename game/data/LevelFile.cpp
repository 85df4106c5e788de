/*
 * Decides whether a level's bundle ships with the game or is downloaded, and keeps one download
 * followed for a screen. Start attaches handlers to the record's task and queues it; a failure
 * schedules a delayed call that runs Start again with the stored record and callback.
 */
#include "game/data/LevelFile.h"

#include "delivery/DownloadTask.h"
#include "delivery/DownloadUtil.h"
#include "delivery/FileUtil.h"
#include "game/data/CoroutineUtil.h"
#include "game/data/ExtensionUtil.h"
#include "game/data/GameConst.h"
#include "game/data/MainDBItemConfig.h"
#include "sdk/NetworkUtil.h"

bool LevelFile::IsPackaged(int level) {
    // Strict comparison: with a limit of 20, level 19 is packaged and level 20 is downloaded.
    return level < GameConst::Value_PackageLevelNum;
}

std::string LevelFile::PathOf(int level, const MainDBItemConfig& record) {
    return IsPackaged(level) ? record.GetPackageAssetPath() : record.GetDownloadAssetPath();
}

bool LevelFile::IsOnDevice(int level, const MainDBItemConfig& record) {
    return IsPackaged(level) || FileUtil::Exists(record.GetDownloadAssetPath());
}

float LevelFile::RetrySeconds() {
    return Olvo::NetworkUtil::IsNetAvailable() ? ReachableRetrySeconds : UnreachableRetrySeconds;
}

void LevelDownload::Start(std::shared_ptr<MainDBItemConfig> record, OnSuccess onSuccess) {
    // A null record returns before Detach, so a download already followed stays followed.
    if (!record) return;
    Detach();
    _record = std::move(record);
    _onSuccess = std::move(onSuccess);
    _task = _record->GetDownloadTask();
    if (!_task) return;
    // Handlers go on before the task is queued, so an outcome reported during AddTask is still
    // heard.
    _task->AddSuccessCallback(DownloadTask::Handler(this, &LevelDownload::Succeeded));
    _task->AddFailCallback(DownloadTask::Handler(this, &LevelDownload::Failed));
    DownloadUtil::AddTask(_task, true);
}

void LevelDownload::Stop() {
    Detach();
    StopRetry();
}

void LevelDownload::Reset() {
    // Stop must come first: Detach needs _task to remove the handlers.
    Stop();
    _task = nullptr;
    _record = nullptr;
    _onSuccess = nullptr;
}

bool LevelDownload::IsOnItsWay() const {
    return _task && (_task->State() == TaskState::Wait || _task->State() == TaskState::Downloading);
}

void LevelDownload::Detach() {
    if (!_task) return;
    _task->RemoveSuccessCallback(DownloadTask::Handler(this, &LevelDownload::Succeeded));
    _task->RemoveFailCallback(DownloadTask::Handler(this, &LevelDownload::Failed));
}

void LevelDownload::StopRetry() {
    // Through the handle's own runner: the end of a screen never makes the hub again.
    ExtensionUtil::StopDelayed(_retry);
    _retry = {};
}

void LevelDownload::Succeeded(DownloadTask& task) {
    if (_onSuccess) _onSuccess(task);
}

void LevelDownload::Failed(DownloadTask&) {
    CoroutineUtil* hub = CoroutineUtil::Instance();
    if (!hub) return;
    // Cancels a retry still waiting, so at most one is pending.
    StopRetry();
    // The lambda holds a bare this, which is why the destructor's Stop has to cancel it.
    _retry = hub->StartDelayed(LevelFile::RetrySeconds(), [this] { Start(_record, _onSuccess); });
}
