/*
 * Runs downloads one at a time from a static list and a busy flag. AddTask starts the chain when
 * it is idle; each completion removes its record and starts the next waiting one, until none is
 * left and the flag drops. The running record stays in the list, so a second request for its id
 * can still join it. Nothing is locked, so all calls belong on one thread.
 */
#include "delivery/DownloadUtil.h"

#include <algorithm>

std::list<DownloadTaskPtr> DownloadUtil::_downloadTaskQueue;
bool DownloadUtil::_isDownloading = false;

void DownloadUtil::AddTask(const DownloadTaskPtr& task, bool addFirst) {
    if (!task) return;
    if (auto queued = GetTask(task->ID())) {
        // The queued record keeps its place here, so addFirst has no effect for an id already in
        // the list.
        if (queued != task) queued->MergeOtherTaskCallback(task);
        return;
    }
    if (addFirst)
        _downloadTaskQueue.push_front(task);
    else
        _downloadTaskQueue.push_back(task);
    // Must precede DownloadNextTask, which picks only records in the Wait state.
    task->SetState(TaskState::Wait);
    if (!_isDownloading) DownloadNextTask();
}

DownloadTaskPtr DownloadUtil::GetTask(const std::string& taskID) {
    for (auto& t : _downloadTaskQueue)
        if (t->ID() == taskID) return t;
    return nullptr;
}

DownloadTaskPtr DownloadUtil::GetOrCreateDownloadTask(const std::string& id, TaskModule module, Suffix suffix,
                                                      const std::string& url) {
    if (auto t = GetTask(id)) return t;
    // A new record is not queued yet. The word class is needed because the method DownloadTask
    // hides the type's name in this scope.
    return std::make_shared<class DownloadTask>(url, module, id, suffix);
}

DownloadTaskPtr DownloadUtil::DownloadTask(const std::string& id, TaskModule module, Suffix suffix,
                                           const std::string& url, bool addFirst) {
    auto t = GetOrCreateDownloadTask(id, module, suffix, url);
    AddTask(t, addFirst);
    return t;
}

void DownloadUtil::RemoveTask(const DownloadTaskPtr& task) {
    if (!task) return;
    auto it = std::find(_downloadTaskQueue.begin(), _downloadTaskQueue.end(), task);
    if (it == _downloadTaskQueue.end() || task->State() == TaskState::Downloading) return;
    _downloadTaskQueue.erase(it);
}

void DownloadUtil::RemoveTask(const std::string& taskID) {
    RemoveTask(GetTask(taskID));
}

void DownloadUtil::DownloadNextTask() {
    for (auto& t : _downloadTaskQueue) {
        if (t->State() == TaskState::Wait) {
            _isDownloading = true;
            // Completion erases the list node that t refers to, so the call goes through its own
            // pointer, and the return leaves the loop before the changed list is walked further.
            auto keep = t;
            keep->Download([](class DownloadTask& done) { OnDownloadComplete(done); }).Forget();
            return;
        }
    }
    _isDownloading = false;
}

void DownloadUtil::OnDownloadComplete(class DownloadTask& task) {
    // RemoveTask refuses a record that is still Downloading, so the state has to change first.
    task.SetState(TaskState::Complete);
    RemoveTask(task.shared_from_this());
    DownloadNextTask();
}

void DownloadUtil::Reset() {
    // Only the bookkeeping goes; a download already running is not cancelled.
    _downloadTaskQueue.clear();
    _isDownloading = false;
}
