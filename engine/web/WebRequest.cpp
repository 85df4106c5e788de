/*
 * Keeps the settings, state and results of one HTTP transfer; the transfer itself is run by
 * WebClient, a friend that writes the private fields. Get or Post builds the request, headers are
 * added, and a single Send freezes them and hands a shared pointer to the client. From then on
 * Abort only leaves a mark for the client, and Finish records the outcome that isDone, result and
 * error report. SendAsync wraps the same path in a task.
 */
#include "engine/web/WebRequest.h"

#include <algorithm>
#include <cctype>
#include <unistd.h>

#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Debug.h"
#include "engine/web/WebClient.h"

namespace engine {

const char* WebResultName(WebResult r) {
    switch (r) {
    case WebResult::InProgress:
        return "in progress";
    case WebResult::Success:
        return "success";
    case WebResult::ConnectionError:
        return "connection error";
    case WebResult::ProtocolError:
        return "protocol error";
    case WebResult::Timeout:
        return "time-out";
    case WebResult::Aborted:
        return "aborted";
    case WebResult::DataProcessingError:
        return "data processing error";
    }
    return "unknown";
}

WebRequest::WebRequest(std::string method, std::string url)
    : _method(std::move(method)), _url(std::move(url)) {}

// A descriptor still open here belongs to a download that was never closed. Its partial file is
// deleted unless resuming is on, when the next try needs it.
WebRequest::~WebRequest() {
    if (_fileFd >= 0) {
        ::close(_fileFd);
        if (!_resume) ::unlink(_tempPath.c_str());
    }
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    // The constructor is private, which rules out std::make_shared. The object must be owned by a
    // shared_ptr because Send calls shared_from_this.
    return std::shared_ptr<WebRequest>(new WebRequest("GET", std::move(url)));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body, std::string contentType) {
    auto r = std::shared_ptr<WebRequest>(new WebRequest("POST", std::move(url)));
    r->_requestBody = std::move(body);
    if (!contentType.empty()) r->SetRequestHeader("Content-Type", contentType);
    return r;
}

bool WebRequest::SetRequestHeader(const std::string& name, const std::string& value) {
    if (_sent) {
        Debug::LogError("WebRequest: headers cannot change after Send (" + _url + ")");
        return false;
    }
    // A line break would end the header early and turn the rest of the value into a header of its
    // own; a zero byte would cut it short as a C string.
    auto bad = [](unsigned char c) { return c == '\r' || c == '\n' || c == '\0'; };
    bool nameOk = !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '-' || c == '_';
    });
    if (!nameOk || std::any_of(value.begin(), value.end(), bad)) {
        Debug::LogError("WebRequest: refused header '" + name + "'");
        return false;
    }
    for (auto& h : _headers) {
        if (h.first == name) {
            h.second = value;
            return true;
        }
    }
    _headers.emplace_back(name, value);
    return true;
}

bool WebRequest::Send(Completion done) {
    if (_sent) {
        Debug::LogError("WebRequest: sent twice (" + _url + ")");
        return false;
    }
    // Set before Start, so a request whose start fails also counts as sent and cannot be tried
    // again.
    _sent = true;
    _onDone = std::move(done);
    return WebClient::Instance().Start(shared_from_this());
}

Task<std::shared_ptr<WebRequest>> WebRequest::SendAsync(std::shared_ptr<WebRequest> request,
                                                        CancellationToken token) {
    TaskCompletionSource<std::shared_ptr<WebRequest>> done;
    request->Send([done](WebRequest& r) mutable { done.TrySetResult(r.shared_from_this()); });
    bool canceled = false;
    try {
        co_return co_await done.GetTask(token);
    } catch (const OperationCanceledException&) {
        canceled = true;
    }
    // Reached only after a cancel, since the normal path has already returned. Abort just marks
    // the request, so this task ends without waiting for the transfer to stop.
    if (canceled) request->Abort();
    throw OperationCanceledException();
}

void WebRequest::Abort() {
    // An abort before Send leaves no mark, so the request can still be sent normally.
    if (!_sent || isDone()) return;
    _abortRequested = true;
}

std::string WebRequest::GetResponseHeader(const std::string& name) const {
    auto lower = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
        return s;
    };
    std::string want = lower(name);
    for (auto& h : _responseHeaders)
        if (lower(h.first) == want) return h.second;
    return "";
}

float WebRequest::downloadProgress() const {
    // _lastProgress starts at -1, so a request that failed before any report gives 0, not a
    // negative value.
    if (isDone()) return _result == WebResult::Success ? 1.f : std::max(0.f, _lastProgress);
    if (_expected <= 0) return 0.f;
    // With 300 of 1200 bytes received this gives 0.25. The division is done in double because a
    // float cannot hold large byte counts exactly.
    return std::min(1.f, static_cast<float>(static_cast<double>(_received) / static_cast<double>(_expected)));
}

// Only records the outcome; _onDone is not called here.
void WebRequest::Finish(WebResult r, std::string error) {
    _result = r;
    _error = std::move(error);
}

} // namespace engine
