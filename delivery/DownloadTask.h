// One file download of the game's level content: module, id, address, save path, state, optional
// time-out and its success, failure and progress handlers. Run by DownloadUtil's queue only.
// The body is written to the save path only once it arrived whole and passed the record's body check
// (a level bundle's own checksums); a failure never touches an earlier good file there.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "delivery/DownloadTypes.h"
#include "engine/async/Task.h"
#include "engine/core/Delegate.h"

class DownloadTask : public std::enable_shared_from_this<DownloadTask> {
public:
    using Handler = engine::Delegate<void(DownloadTask&)>;
    using ProgressHandler = engine::Delegate<void(float)>;
    using FinishCallback = std::function<void(DownloadTask&)>;
    // Why a body that arrived whole must not take the save path (an error page, a cut or damaged
    // file), or empty when it may.
    using BodyCheck = std::function<std::string(const std::vector<uint8_t>& body)>;

    DownloadTask(std::string url, TaskModule module, std::string id, Suffix suffix,
                 std::optional<int> timeout = std::nullopt);

    TaskState State() const { return _state; }
    const std::string& ID() const { return _id; }
    const std::string& URL() const { return _url; }
    const std::string& SavePath() const { return _savePath; }
    TaskModule Module() const { return _module; }
    std::optional<int> Timeout() const { return _timeout; }

    // Adding a handler first removes the same one, so none is held twice.
    void AddSuccessCallback(const Handler& h);
    void AddFailCallback(const Handler& h);
    void RemoveSuccessCallback(const Handler& h);
    void RemoveFailCallback(const Handler& h);
    void SetProgressCallback(const ProgressHandler& h);
    void ClearProgressCallback() { _onProgress.clear(); }
    void ClearEvents();
    void SetState(TaskState s) { _state = s; }
    void SetTimeout(int seconds) { _timeout = seconds; }
    // A refused body finishes the record with failure and is not written.
    void SetBodyCheck(BodyCheck check) { _bodyCheck = std::move(check); }
    // Appends another record's success, failure and progress handlers to this one's.
    void MergeOtherTaskCallback(const std::shared_ptr<DownloadTask>& other);
    // The progress sink of the request.
    void Report(float value);
    std::string ToString() const;
    bool CreateDownloadDir() const;

    // Runs the download (DownloadUtil only). `onFinish` runs before the record's own handlers.
    engine::Task<void> Download(FinishCallback onFinish);

    size_t SuccessHandlerCount() const { return _onSuccess.size(); }
    size_t FailHandlerCount() const { return _onFail.size(); }

    // Same record when the same object or the same id.
    bool operator==(const DownloadTask& o) const { return this == &o || _id == o._id; }

private:
    void Finish(bool success, const FinishCallback& onFinish, const std::string& why);

    TaskModule _module;
    std::string _id;
    std::string _url;
    std::string _savePath;
    TaskState _state = TaskState::None;
    std::optional<int> _timeout;
    BodyCheck _bodyCheck;
    std::vector<Handler> _onSuccess;
    std::vector<Handler> _onFail;
    std::vector<ProgressHandler> _onProgress;
};

template <> struct std::hash<DownloadTask> {
    size_t operator()(const DownloadTask& t) const {
        return t.ID().empty() ? 0 : std::hash<std::string>()(t.ID());
    }
};
