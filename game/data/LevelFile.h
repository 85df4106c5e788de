// The file of one catalogue level. The first GameConst::Value_PackageLevelNum levels are packaged
// with the game; later ones are downloaded from the CDN into the data folder, where the level
// controller loads them. LevelDownload fetches one for a screen and tries again after RetrySeconds
// while the screen follows it. Every screen asks here instead of knowing the rule itself.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "game/data/DelayedCallRunner.h"

class DownloadTask;
class MainDBItemConfig;

class LevelFile {
public:
    static bool IsPackaged(int level);
    // What the level controller loads: the packaged path, or where the download puts the file.
    static std::string PathOf(int level, const MainDBItemConfig& record);
    // Packaged, or downloaded and on the device.
    static bool IsOnDevice(int level, const MainDBItemConfig& record);
    // Seconds before a failed download is tried again: 2 while the network is reachable, 4 while it
    // is not (a lost network is given longer to come back).
    static constexpr float ReachableRetrySeconds = 2.f;
    static constexpr float UnreachableRetrySeconds = 4.f;
    static float RetrySeconds();
};

// One screen's download of a level's file: queued at the front, followed until it succeeds (a failure
// queues it again after LevelFile::RetrySeconds). Stop, Reset or the end of the object leaves the task
// to the queue and calls nothing more. Main thread only. The task holds this object's address, so a
// copy (a cloned screen component) starts out following nothing.
class LevelDownload {
public:
    using OnSuccess = std::function<void(DownloadTask&)>;

    LevelDownload() = default;
    LevelDownload(const LevelDownload&) {}
    LevelDownload& operator=(const LevelDownload& other) {
        if (this != &other) Reset();
        return *this;
    }
    ~LevelDownload() { Stop(); }

    // Follows the record's download from now on (the one already queued for it, or a new one);
    // `onSuccess` runs when it has succeeded.
    void Start(std::shared_ptr<MainDBItemConfig> record, OnSuccess onSuccess = nullptr);
    // No more callbacks and no retry; the task stays readable.
    void Stop();
    // Stop, and forget the task.
    void Reset();

    const std::shared_ptr<DownloadTask>& Task() const { return _task; }
    // The followed task is waiting or running.
    bool IsOnItsWay() const;

private:
    void Detach();
    void StopRetry();
    void Succeeded(DownloadTask& task);
    void Failed(DownloadTask& task);

    OnSuccess _onSuccess;
    std::shared_ptr<MainDBItemConfig> _record;
    std::shared_ptr<DownloadTask> _task;
    DelayedHandle _retry;
};
