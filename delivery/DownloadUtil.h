// The process-wide download queue: runs records one after another in list order. A record whose id
// is already queued lends its handlers to the queued one instead of downloading twice. The queue's
// own completion step runs before a record's handlers, so they see it gone and the next one started.
#pragma once
#include <list>
#include <memory>
#include <string>

#include "delivery/DownloadTask.h"

using DownloadTaskPtr = std::shared_ptr<DownloadTask>;

class DownloadUtil {
public:
    static constexpr const char* TAG = "[Down]";

    static void AddTask(const DownloadTaskPtr& task, bool addFirst = false);
    static DownloadTaskPtr GetTask(const std::string& taskID);
    static DownloadTaskPtr GetOrCreateDownloadTask(const std::string& id, TaskModule module, Suffix suffix,
                                                   const std::string& url);
    static DownloadTaskPtr DownloadTask(const std::string& id, TaskModule module, Suffix suffix,
                                        const std::string& url, bool addFirst = false);
    static void RemoveTask(const DownloadTaskPtr& task);
    static void RemoveTask(const std::string& taskID);

    static bool IsDownloading() { return _isDownloading; }
    static size_t QueueCount() { return _downloadTaskQueue.size(); }
    // Forgets every record (tests; a new engine run).
    static void Reset();

private:
    static void DownloadNextTask();
    static void OnDownloadComplete(class DownloadTask& task);

    static std::list<DownloadTaskPtr> _downloadTaskQueue;
    static bool _isDownloading;
};
