/*
 * Carries one transfer from request to saved file and tells the registered handlers how it ended.
 * Download makes the folder, sends the request, lets the optional body check judge the bytes and
 * then writes them, and it calls Finish before each of its returns. Finish empties the three
 * handler lists at the end, so handlers serve a single run and must be added again for another.
 */
#include "delivery/DownloadTask.h"

#include <algorithm>
#include <filesystem>

#include "delivery/FileUtil.h"
#include "delivery/PathUtil.h"
#include "engine/async/CancellationTokenSource.h"
#include "engine/core/Debug.h"
#include "engine/web/WebRequest.h"

using engine::Debug;

DownloadTask::DownloadTask(std::string url, TaskModule module, std::string id, Suffix suffix,
                           std::optional<int> timeout)
    : _module(module), _id(std::move(id)), _url(std::move(url)), _timeout(timeout) {
    _savePath = PathUtil::GetDownloadPath(module, _id, suffix);
}

namespace {
// Erases the first equal entry only, which is enough for lists filled through the Add methods.
// Adding a handler again therefore moves it to the end of the calling order, and an empty handler
// is never stored.
template <class H> void RemoveOne(std::vector<H>& list, const H& h) {
    auto it = std::find(list.begin(), list.end(), h);
    if (it != list.end()) list.erase(it);
}
} // namespace

void DownloadTask::AddSuccessCallback(const Handler& h) {
    RemoveOne(_onSuccess, h);
    if (h) _onSuccess.push_back(h);
}
void DownloadTask::AddFailCallback(const Handler& h) {
    RemoveOne(_onFail, h);
    if (h) _onFail.push_back(h);
}
void DownloadTask::RemoveSuccessCallback(const Handler& h) {
    RemoveOne(_onSuccess, h);
}
void DownloadTask::RemoveFailCallback(const Handler& h) {
    RemoveOne(_onFail, h);
}

void DownloadTask::SetProgressCallback(const ProgressHandler& h) {
    _onProgress.clear();
    if (h) _onProgress.push_back(h);
}

void DownloadTask::ClearEvents() {
    _onSuccess.clear();
    _onFail.clear();
    _onProgress.clear();
}

// Handlers are appended as they are, without the duplicate removal of the Add methods, and the
// other record keeps its own lists. Merging a record into itself is a no-op.
void DownloadTask::MergeOtherTaskCallback(const std::shared_ptr<DownloadTask>& other) {
    if (!other || other.get() == this) return;
    auto s = other->_onSuccess, f = other->_onFail;
    auto p = other->_onProgress;
    _onSuccess.insert(_onSuccess.end(), s.begin(), s.end());
    _onFail.insert(_onFail.end(), f.begin(), f.end());
    _onProgress.insert(_onProgress.end(), p.begin(), p.end());
}

void DownloadTask::Report(float value) {
    // Iterates over a copy, so a handler may replace or clear the progress callback without
    // invalidating the loop.
    auto list = _onProgress;
    for (auto& h : list)
        h(value);
}

std::string DownloadTask::ToString() const {
    return std::string(TaskModuleName(_module)) + "-" + _id;
}

bool DownloadTask::CreateDownloadDir() const {
    if (_savePath.empty()) return false;
    auto dir = std::filesystem::path(_savePath).parent_path();
    FileUtil::CreateDir(dir.string());
    // CreateDir returns nothing, so success is judged by whether the folder exists afterwards.
    std::error_code ec;
    return std::filesystem::is_directory(dir, ec);
}

// The record must already be owned by a shared_ptr, or shared_from_this throws bad_weak_ptr.
engine::Task<void> DownloadTask::Download(FinishCallback onFinish) {
    auto self = shared_from_this(); // the queue lets go of the record before its handlers run
    _state = TaskState::Downloading;
    if (!CreateDownloadDir()) {
        Finish(false, onFinish, "cannot create the folder of '" + _savePath + "'");
        co_return;
    }
    auto request = engine::WebRequest::Get(_url);
    // The request's callback holds the record weakly, so a request that lives longer does not keep
    // the record alive; late progress is then dropped.
    std::weak_ptr<DownloadTask> weak = self;
    request->SetProgressCallback([weak](float p) {
        if (auto t = weak.lock()) t->Report(p);
    });
    // A time-out is set twice, on the request and on a token that cancels the wait. Cancellation
    // arrives as an exception and is reported as "timed out"; a request that ends by itself
    // without success is reported by its result name and error below. Without a time-out the token
    // stays default.
    engine::CancellationTokenSource timeout;
    engine::CancellationToken token;
    if (_timeout) {
        request->SetTimeout(*_timeout);
        timeout.CancelAfter(*_timeout);
        token = timeout.Token();
    }
    bool canceled = false;
    try {
        // Named tasks throughout: GCC 12 mishandles non-trivial temporaries inside a co_await expression.
        auto send = engine::WebRequest::SendAsync(request, token);
        co_await send;
    } catch (const engine::OperationCanceledException&) {
        canceled = true;
    } catch (const std::exception& e) {
        Finish(false, onFinish, e.what());
        co_return;
    }
    if (canceled) {
        _state = TaskState::Complete;
        Finish(false, onFinish, "timed out");
        co_return;
    }
    if (request->result() != engine::WebResult::Success) {
        Finish(false, onFinish,
               std::string(engine::WebResultName(request->result())) + ": " + request->error());
        co_return;
    }
    // Complete means here that the transfer is over, not that a file was saved: the body check or
    // the write can still turn the run into a failure.
    _state = TaskState::Complete;
    if (_bodyCheck) {
        if (std::string refused = _bodyCheck(request->data()); !refused.empty()) {
            Finish(false, onFinish, "the body is refused (" + refused + "); the earlier file is kept");
            co_return;
        }
    }
    auto write = FileUtil::WriteFileAsync(_savePath, request->data());
    bool written = co_await write;
    Finish(written, onFinish, written ? "" : "cannot write '" + _savePath + "'");
}

// The callback and the handlers share one try block, so an exception from any of them is logged
// and skips the rest, but ClearEvents still runs. The list is copied after onFinish, so handlers
// added by that callback are called, while those added by a handler during the loop are dropped.
void DownloadTask::Finish(bool success, const FinishCallback& onFinish, const std::string& why) {
    if (!success) Debug::LogWarning("DownloadTask " + ToString() + " failed: " + why);
    try {
        if (onFinish) onFinish(*this);
        // The save path only ever receives a whole file, so a failure leaves nothing to clean up there
        // and an earlier good copy stays usable.
        auto list = success ? _onSuccess : _onFail;
        for (auto& h : list)
            h(*this);
    } catch (const std::exception& e) {
        Debug::LogError("DownloadTask " + ToString() + ": " + e.what());
    } catch (...) {
        Debug::LogError("DownloadTask " + ToString() + ": unknown exception");
    }
    ClearEvents();
}
