// One HTTP request (GET or POST) run by WebClient on libcurl's multi interface and completed on the
// main loop (FramePhase::Completions): headers, time-out, cancel, progress, body to memory or to a
// file. Certificate and host-name checks are always on; only http and https are spoken.
// It does not retry; a download may resume a cut file (SetResumeDownload). Callers decide what a
// failure means.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/async/Task.h"

namespace engine {

enum class WebResult {
    InProgress,
    Success,
    ConnectionError,     // DNS, refused, reset, TLS or certificate failure, cut-short body
    ProtocolError,       // the server answered with a status of 400 or above
    Timeout,             // the request's own time-out ran out
    Aborted,             // Abort() was called
    DataProcessingError, // the body could not be stored (file write failed) or was shorter than announced
};

const char* WebResultName(WebResult r);

class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    using Completion = std::function<void(WebRequest&)>;
    using Progress = std::function<void(float)>;

    static std::shared_ptr<WebRequest> Get(std::string url);
    // POST with a body; a form post passes "application/x-www-form-urlencoded" and the encoded fields.
    static std::shared_ptr<WebRequest> Post(std::string url, std::string body,
                                            std::string contentType = "application/x-www-form-urlencoded");

    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // Refused (false, logged) once sent, or for a name or value that would break the header block.
    bool SetRequestHeader(const std::string& name, const std::string& value);
    // Whole-request time-out in seconds; 0 (the default) waits for ever.
    void SetTimeout(int seconds) { _timeoutSeconds = seconds < 0 ? 0 : seconds; }
    int Timeout() const { return _timeoutSeconds; }
    // Stream the body into `path` instead of memory: it goes to a temporary file beside it and is
    // renamed into place only when the transfer succeeded with the announced length.
    void SetDownloadFile(std::string path) { _downloadPath = std::move(path); }
    // The temporary file a download to `path` is written to ("<path>.part").
    static std::string TempPathFor(const std::string& path) { return path + ".part"; }
    // With a download file: a temporary file left by an earlier try is continued with a range request
    // from its size (a server that answers the whole file instead starts it over), and a failed
    // transfer leaves the temporary file for the next try.
    void SetResumeDownload(bool resume) { _resume = resume; }
    // With a download file: runs on the complete temporary file before it takes the final name; a
    // non-empty answer (the reason) fails the request with DataProcessingError and deletes the file.
    using DownloadCheck = std::function<std::string(const std::string& tempPath)>;
    void SetDownloadCheck(DownloadCheck check) { _check = std::move(check); }
    // Ends the transfer when no byte arrived for `seconds` (also the connect time-out); 0 never.
    void SetStallTimeout(int seconds) { _stallSeconds = seconds < 0 ? 0 : seconds; }
    // A body kept in memory that grows past `bytes` fails the request (DataProcessingError); 0 no limit.
    void SetMaxBodyBytes(uint64_t bytes) { _maxBodyBytes = bytes; }
    // Where this transfer started in the download file (the size of the resumed file, else 0).
    uint64_t resumedFrom() const { return _resumeOffset; }
    void SetProgressCallback(Progress p) { _onProgress = std::move(p); }

    // Starts the transfer; `done` runs once on the main loop when it ends, whatever the result.
    // False (and `done` runs in the next completion pass with ConnectionError) for a bad URL.
    bool Send(Completion done = nullptr);
    // Sends `request` and resumes the awaiting task once it ended; the request is handed back
    // whatever its result (check result()). A cancelled token aborts the transfer and ends the
    // await with OperationCanceledException.
    static Task<std::shared_ptr<WebRequest>> SendAsync(std::shared_ptr<WebRequest> request,
                                                       CancellationToken token = {});
    // Stops a running transfer; its completion runs with Aborted at the next completion pass.
    void Abort();

    const std::string& url() const { return _url; }
    const std::string& method() const { return _method; }
    bool isDone() const { return _result != WebResult::InProgress; }
    WebResult result() const { return _result; }
    long responseCode() const { return _responseCode; }
    const std::string& error() const { return _error; }
    const std::vector<uint8_t>& data() const { return _body; }
    std::string text() const { return std::string(_body.begin(), _body.end()); }
    // The first response header of that name (case-insensitive), or "".
    std::string GetResponseHeader(const std::string& name) const;
    float downloadProgress() const;
    uint64_t downloadedBytes() const { return _received; }

private:
    friend class WebClient;
    WebRequest(std::string method, std::string url);
    void Finish(WebResult r, std::string error);

    std::string _method;
    std::string _url;
    std::string _requestBody;
    std::vector<std::pair<std::string, std::string>> _headers;
    int _timeoutSeconds = 0;
    std::string _downloadPath;
    Progress _onProgress;
    Completion _onDone;

    bool _sent = false;
    bool _abortRequested = false;
    WebResult _result = WebResult::InProgress;
    long _responseCode = 0;
    std::string _error;
    std::vector<uint8_t> _body;
    std::vector<std::pair<std::string, std::string>> _responseHeaders;
    uint64_t _received = 0;
    int64_t _expected = -1;
    float _lastProgress = -1;
    uint64_t _startOrder = 0; // lock-step runs complete transfers in the order they were started
    bool _writeFailed = false;
    std::string _writeError;
    bool _resume = false;
    DownloadCheck _check;
    int _stallSeconds = 0;
    uint64_t _maxBodyBytes = 0;
    uint64_t _resumeOffset = 0;
    bool _bodyChecked = false;
    bool _discardBody = false;
    // curl state lives in WebClient; these are opaque to everyone else.
    void* _easy = nullptr;
    void* _headerList = nullptr;
    int _fileFd = -1;
    std::string _tempPath;
};

} // namespace engine
