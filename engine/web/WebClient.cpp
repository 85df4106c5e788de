/*
 * Runs HTTP transfers on one shared curl multi handle and reports each outcome from the frame
 * loop. Start configures a request and puts it in _active; Poll lets curl move the data, and curl
 * calls the static functions here, which pass the bytes, headers and progress on to the client. A
 * transfer that ends goes through Complete, which settles its result and its file and moves it to
 * _finished. Poll then empties _finished and runs the completion callbacks, so a request that
 * fails inside Start also reports there and not to its caller directly. The shared pointers in
 * _active keep requests alive while curl holds raw pointers to them.
 */
#include "engine/web/WebClient.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/AppConfig.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/web/WebRequest.h"

namespace engine {

namespace {

// Returning fewer bytes than offered makes curl end the transfer with CURLE_WRITE_ERROR; Complete
// then takes the reason from _writeError.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* r = static_cast<WebRequest*>(user);
    const size_t n = size * count;
    return WebClient::Instance().WriteBody(*r, data, n) ? n : 0;
}

// Renames a finished temporary file over the target and syncs the folder, so the target is either
// the earlier file or the whole new one.
bool CommitFile(const std::string& temp, const std::string& path) {
    // The name changes only after Complete has synced and closed the file. On failure errno is
    // still that of rename, which the caller puts in its message.
    if (std::rename(temp.c_str(), path.c_str()) != 0) return false;
    auto slash = path.find_last_of('/');
    // The folder is what precedes the last slash: "a/b.bin" gives "a", "/b.bin" gives "/", and a
    // bare "b.bin" gives ".".
    std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The folder sync is best effort: the rename has already happened, so failing to open the
    // folder does not turn the download into an error.
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    return true;
}

} // namespace

WebClient& WebClient::Instance() {
    static WebClient client;
    return client;
}

WebClient::WebClient() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    _multi = curl_multi_init();
}

// Easy handles must leave the multi handle before it is cleaned up. Requests still active here are
// dropped without a result or a callback.
WebClient::~WebClient() {
    for (auto& r : _active)
        Release(*r);
    _active.clear();
    if (_multi) curl_multi_cleanup(static_cast<CURLM*>(_multi));
}

// Called on each Start. The generation check hooks Poll once per engine initialisation; before the
// engine is initialised nothing is recorded, so a later Start tries again.
void WebClient::EnsureHooked() {
    Engine& e = Engine::Instance();
    if (!e.IsInitialised() || _hookedGeneration == e.Generation()) return;
    _hookedGeneration = e.Generation();
    _systemId = e.AddSystem(FramePhase::Completions, [this] { Poll(); });
    // AbortAll only sets flags; the Poll after it completes the flagged transfers and runs their
    // callbacks before shutdown goes on.
    e.AddShutdownHook([this] {
        AbortAll();
        Poll();
    });
}

// The first bytes of a download's answer decide where they go: an error page is not stored, a range
// answer must continue the file where it stopped, and a whole answer to a range request starts over.
bool WebClient::PrepareFile(WebRequest& r) {
    // Set first, so the decision is made once per transfer, on the first chunk.
    r._bodyChecked = true;
    long status = 0;
    curl_easy_getinfo(static_cast<CURL*>(r._easy), CURLINFO_RESPONSE_CODE, &status);
    // The discard flag keeps an error page out of the temporary file, so bytes kept from an
    // earlier attempt stay intact for another resume.
    if (status >= 400) {
        r._discardBody = true;
        return true;
    }
    if (r._resumeOffset == 0) return true;
    if (status == 206) {
        // The closing dash makes the match exact: for offset 10, "bytes 10-99/100" passes, while
        // "bytes 100-199/200" does not.
        const std::string want = "bytes " + std::to_string(r._resumeOffset) + "-";
        if (r.GetResponseHeader("Content-Range").rfind(want, 0) == 0) return true;
        r._writeError = "the range answer does not continue at byte " + std::to_string(r._resumeOffset);
        return false;
    }
    // The server ignored the range and is sending the file from byte 0. Without emptying the file,
    // the whole body would be appended after the old partial one.
    if (::ftruncate(r._fileFd, 0) != 0 || ::lseek(r._fileFd, 0, SEEK_SET) != 0) {
        r._writeError = "cannot restart " + r._tempPath + ": " + std::strerror(errno);
        return false;
    }
    r._resumeOffset = 0;
    return true;
}

// Takes one chunk for either a file or the in-memory body. A false return stops the transfer, and
// _writeFailed tells Complete that the stop came from here and not from curl.
bool WebClient::WriteBody(WebRequest& r, const char* data, size_t n) {
    if (r._fileFd >= 0 && !r._bodyChecked && !PrepareFile(r)) {
        r._writeFailed = true;
        return false;
    }
    if (r._fileFd >= 0 && r._discardBody) {
        r._received += n;
        return true;
    }
    if (r._fileFd >= 0) {
        // write may accept only part of the chunk, so the loop continues from what was taken; an
        // interrupted call is simply repeated.
        size_t done = 0;
        while (done < n) {
            ssize_t w = ::write(r._fileFd, data + done, n - done);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                r._writeFailed = true;
                r._writeError = "cannot write " + r._tempPath + ": " + std::strerror(errno);
                return false;
            }
            done += static_cast<size_t>(w);
        }
    } else {
        // Checked before the chunk is added, so the body never grows past the limit: with a limit
        // of 100 and 90 bytes held, 10 more fit and 11 are refused. Zero means no limit, and
        // downloads to a file are not measured against it.
        if (r._maxBodyBytes > 0 && r._body.size() + n > r._maxBodyBytes) {
            r._writeFailed = true;
            r._writeError = "the answer is larger than " + std::to_string(r._maxBodyBytes) + " bytes";
            return false;
        }
        r._body.insert(r._body.end(), data, data + n);
    }
    // Counts this answer's bytes only, not those already on disk from a resume, which is what
    // Complete compares with the announced length.
    r._received += n;
    return true;
}

// curl hands over one header line per call, not null-terminated and with its line ending, hence
// the copy by length and the trimming.
static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* r = static_cast<WebRequest*>(user);
    const size_t n = size * count;
    std::string line(data, n);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.pop_back();
    WebClient::Instance().AddHeaderLine(*r, line);
    return n;
}

void WebClient::AddHeaderLine(WebRequest& r, const std::string& line) {
    if (line.rfind("HTTP/", 0) == 0) {
        r._responseHeaders.clear(); // a new response (after a redirect) starts its own header block
        return;
    }
    auto colon = line.find(':');
    // The blank line that closes a header block has no colon and is dropped here.
    if (colon == std::string::npos) return;
    std::string value = line.substr(colon + 1);
    // A value of blanks only finds no position, so the whole string is erased and the header is
    // stored with an empty value.
    value.erase(0, value.find_first_not_of(" \t"));
    r._responseHeaders.emplace_back(line.substr(0, colon), value);
}

// A non-zero return makes curl stop the transfer with CURLE_ABORTED_BY_CALLBACK, which is how an
// abort request takes effect while curl is working.
static int OnProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t) {
    auto* r = static_cast<WebRequest*>(user);
    return WebClient::Instance().ReportProgress(*r, dlTotal, dlNow) ? 0 : 1;
}

bool WebClient::ReportProgress(WebRequest& r, long long total, long long now) {
    if (r._abortRequested) return false;
    // curl passes 0 while the size is unknown, so an expected size already recorded is left alone.
    if (total > 0) r._expected = total;
    // How often curl reports depends on the network's pace; a lock-step run reports once, at the end.
    if (Engine::Instance().LockStep()) return true;
    float p = r.downloadProgress();
    // curl calls this often, even when nothing has moved; the listener hears only of a changed
    // value. The value is stored before the call.
    if (r._onProgress && p != r._lastProgress) {
        r._lastProgress = p;
        Engine::Guard("web progress", [&] { r._onProgress(p); });
    } else {
        r._lastProgress = p;
    }
    (void)now;
    return true;
}

// Sets up the curl handle, then the file, and joins the multi handle last, so no callback can
// arrive before the request is ready. False means the request has already failed and waits in
// _finished for its callback.
bool WebClient::Start(const std::shared_ptr<WebRequest>& r) {
    EnsureHooked();
    // Numbers requests in the order they were started, failed ones included; lock-step runs sort
    // their completions by it.
    r->_startOrder = ++_started;
    auto fail = [&](const std::string& why) {
        r->Finish(WebResult::ConnectionError, why);
        Debug::LogError("WebRequest " + r->_url + ": " + why);
        _finished.push_back(r);
        return false;
    };
    // The comparison is case-sensitive and runs before any handle exists. The protocol options
    // below hold curl to the same two schemes, redirects included.
    if (r->_url.rfind("http://", 0) != 0 && r->_url.rfind("https://", 0) != 0)
        return fail("only http and https addresses are allowed");
    CURL* easy = curl_easy_init();
    if (!easy) return fail("cannot create a transfer");
    r->_easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, r->_url.c_str());
    // Lets Poll get from a finished curl handle back to its request.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, r.get());
    // Keeps curl from using signals for its time-outs, which matters in a process with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    // Never switched off: a test CA is added through the setting instead.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    std::string ca = AppConfig::GetString("web.caFile", "");
    if (!ca.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, ca.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, r.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, r.get());
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, r.get());
    if (r->_timeoutSeconds > 0)
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(r->_timeoutSeconds) * 1000L);
    if (r->_stallSeconds > 0) {
        // Stall detection: below 1 byte per second for _stallSeconds ends the transfer as timed
        // out. Connecting gets the same allowance, since no data can flow before it.
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(r->_stallSeconds));
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, static_cast<long>(r->_stallSeconds));
    }
    if (r->_method == "POST") {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r->_requestBody.size()));
        // curl does not copy this buffer, so _requestBody must stay unchanged until the transfer
        // ends. The explicit size lets the body contain zero bytes.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r->_requestBody.data());
    }
    if (!r->_downloadPath.empty()) {
        r->_tempPath = WebRequest::TempPathFor(r->_downloadPath);
        struct stat st {};
        // Resumes from the size of the temporary file left behind: 4096 bytes there lead to
        // "Range: bytes=4096-". No file, something other than a regular file, or resume switched
        // off gives 0, a fresh download.
        r->_resumeOffset = r->_resume && ::stat(r->_tempPath.c_str(), &st) == 0 && S_ISREG(st.st_mode)
                               ? static_cast<uint64_t>(st.st_size)
                               : 0;
    }
    curl_slist* list = nullptr;
    if (r->_resumeOffset > 0)
        list = curl_slist_append(list, ("Range: bytes=" + std::to_string(r->_resumeOffset) + "-").c_str());
    for (auto& [name, value] : r->_headers)
        list = curl_slist_append(list, (name + ": " + value).c_str());
    // An empty Expect header removes curl's own, so a larger POST does not wait for a "100
    // Continue" before sending its body.
    if (r->_method == "POST") list = curl_slist_append(list, "Expect:");
    // curl refers to this list without copying it; the request keeps it until Release.
    r->_headerList = list;
    if (list) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);

    if (!r->_downloadPath.empty()) {
        // A resumed file is opened for appending so new bytes follow the old ones; otherwise
        // leftovers are cut away.
        const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (r->_resumeOffset > 0 ? O_APPEND : O_TRUNC);
        r->_fileFd = ::open(r->_tempPath.c_str(), flags, 0644);
        if (r->_fileFd < 0) {
            std::string why = "cannot create " + r->_tempPath + ": " + std::strerror(errno);
            Release(*r);
            r->Finish(WebResult::DataProcessingError, why);
            Debug::LogError("WebRequest " + r->_url + ": " + why);
            _finished.push_back(r);
            return false;
        }
    }
    if (curl_multi_add_handle(static_cast<CURLM*>(_multi), easy) != CURLM_OK) {
        Release(*r);
        return fail("cannot start the transfer");
    }
    _active.push_back(r);
    return true;
}

// The easy handle goes before the header list it refers to. Fields are nulled, so a second call
// does nothing. The file descriptor is not touched here; Complete closes it.
void WebClient::Release(WebRequest& r) {
    if (r._easy) {
        curl_multi_remove_handle(static_cast<CURLM*>(_multi), static_cast<CURL*>(r._easy));
        curl_easy_cleanup(static_cast<CURL*>(r._easy));
        r._easy = nullptr;
    }
    if (r._headerList) {
        curl_slist_free_all(static_cast<curl_slist*>(r._headerList));
        r._headerList = nullptr;
    }
}

// Turns curl's code into a result, then finishes the file. The caller has already taken the
// request out of _active; its callback runs later, from Poll.
void WebClient::Complete(const std::shared_ptr<WebRequest>& r, int code) {
    CURL* easy = static_cast<CURL*>(r->_easy);
    long status = 0;
    curl_off_t announced = -1;
    if (easy) {
        // Both values must be read before Release destroys the handle.
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    }
    r->_responseCode = status;
    Release(*r);

    WebResult result;
    std::string error;
    // Tested first, so a request aborted by its owner reports Aborted even if curl finished it
    // successfully.
    if (r->_abortRequested) {
        result = WebResult::Aborted;
        error = "aborted";
    } else if (code == CURLE_OK) {
        // To curl an HTTP error status is a successful transfer, so it has to be sorted out here.
        if (status >= 400) {
            result = WebResult::ProtocolError;
            error = "HTTP/1.1 " + std::to_string(status);
        } else if (announced >= 0 && static_cast<uint64_t>(announced) != r->_received) {
            // Without an announced length the value is -1 and the check is skipped. For a resumed
            // download it is the length of the remaining part: 500 bytes left of 1500 must match
            // 500 received.
            result = WebResult::DataProcessingError;
            error = "body of " + std::to_string(r->_received) + " bytes, " + std::to_string(announced) +
                    " announced";
        } else {
            result = WebResult::Success;
        }
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        result = WebResult::Timeout;
        error = r->_stallSeconds > 0 && (r->_timeoutSeconds == 0 || r->_stallSeconds < r->_timeoutSeconds)
                    ? "no data for " + std::to_string(r->_stallSeconds) + " s"
                    : "timed out after " + std::to_string(r->_timeoutSeconds) + " s";
    } else if (code == CURLE_WRITE_ERROR && r->_writeFailed) {
        result = WebResult::DataProcessingError;
        error = r->_writeError.empty() ? "cannot write " + r->_tempPath : r->_writeError;
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        result = WebResult::Aborted;
        error = "aborted";
    } else {
        result = WebResult::ConnectionError;
        error = curl_easy_strerror(static_cast<CURLcode>(code));
    }

    if (r->_fileFd >= 0) {
        bool keep = result == WebResult::Success;
        // Syncing before the rename keeps the target name from pointing at contents that have not
        // reached the disk.
        if (keep && (::fsync(r->_fileFd) != 0)) {
            result = WebResult::DataProcessingError;
            error = "cannot flush " + r->_tempPath;
            keep = false;
        }
        // close stands first in the condition so that it runs for failed transfers too; its error
        // counts only if the file was otherwise good.
        if (::close(r->_fileFd) != 0 && keep) {
            result = WebResult::DataProcessingError;
            error = "cannot close " + r->_tempPath;
            keep = false;
        }
        r->_fileFd = -1;
        // A complete file that fails its check is wrong, not cut short: it is never resumed.
        bool refused = false;
        if (keep && r->_check) {
            std::string why;
            // The check sees the temporary file, so a refused download never replaces the target.
            // A check that throws counts as a refusal, and an empty string means accepted.
            if (!Engine::Guard("web download check", [&] { why = r->_check(r->_tempPath); }))
                why = "the download check failed";
            if (!why.empty()) {
                result = WebResult::DataProcessingError;
                error = why;
                keep = false;
                refused = true;
            }
        }
        if (keep && !CommitFile(r->_tempPath, r->_downloadPath)) {
            result = WebResult::DataProcessingError;
            error = "cannot rename " + r->_tempPath + ": " + std::strerror(errno);
            ::unlink(r->_tempPath.c_str());
        } else if (!keep && (refused || !r->_resume)) {
            ::unlink(r->_tempPath.c_str());
        }
    }
    r->Finish(result, error);
    _finished.push_back(r);
}

// One pass: complete requested aborts, let curl work, then run callbacks. Normally it does not
// wait for the network; in lock-step it stays until the transfers end or the wait limit passes.
void WebClient::Poll() {
    auto* multi = static_cast<CURLM*>(_multi);
    // Aborts asked for since the last pass are completed without waiting for the network.
    for (size_t i = 0; i < _active.size();) {
        if (_active[i]->_abortRequested) {
            auto r = _active[i];
            // The index stays put after the erase because the next request has moved into this
            // slot.
            _active.erase(_active.begin() + static_cast<long>(i));
            Complete(r, CURLE_ABORTED_BY_CALLBACK);
        } else {
            ++i;
        }
    }
    const bool lockStep = Engine::Instance().LockStep();
    // A lock-step pass waits for the transfers, but a server that never answers a transfer without a
    // time-out must not hang the run: past this much wall time the pass goes on and says so.
    constexpr double kLockStepWaitSeconds = 120;
    const auto waitStart = std::chrono::steady_clock::now();
    while (!_active.empty()) {
        int running = 0;
        // The body, header and progress functions above are called from inside this call, on the
        // thread running Poll.
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
            if (m->msg != CURLMSG_DONE) continue;
            WebRequest* raw = nullptr;
            curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &raw);
            auto it = std::find_if(_active.begin(), _active.end(), [raw](auto& p) { return p.get() == raw; });
            if (it == _active.end()) continue;
            // The local copy keeps the request alive once it leaves _active.
            auto r = *it;
            _active.erase(it);
            // The code is passed by value, which matters because Complete removes the handle and
            // the message is not valid after that.
            Complete(r, m->data.result);
        }
        if (!lockStep || _active.empty()) break;
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - waitStart).count() >
            kLockStepWaitSeconds) {
            Debug::LogWarning("WebClient: lock-step: " + std::to_string(_active.size()) +
                              " transfer(s) still running; this frame goes on without them");
            break;
        }
        // Sleeps until there is network activity, at most 50 ms, so the time limit above is still
        // checked when a server is silent.
        curl_multi_poll(multi, nullptr, 0, 50, nullptr);
    }
    // Completions may send new requests; those land in the lists for the next pass.
    auto done = std::move(_finished);
    // A moved-from vector has no guaranteed contents; clearing it gives callbacks that start
    // requests an empty list to add to.
    _finished.clear();
    if (lockStep)
        std::stable_sort(done.begin(), done.end(),
                         [](const auto& a, const auto& b) { return a->_startOrder < b->_startOrder; });
    for (auto& r : done) {
        // ReportProgress stays silent in lock-step, so the final value is delivered here, just
        // before the completion callback.
        if (lockStep && r->_onProgress && r->_result == WebResult::Success) {
            float p = r->downloadProgress();
            if (p != r->_lastProgress) {
                r->_lastProgress = p;
                Engine::Guard("web progress", [&] { r->_onProgress(p); });
            }
        }
        // Moved out and cleared before the call, so a completion runs at most once and whatever
        // the callbacks captured is let go.
        auto cb = std::move(r->_onDone);
        r->_onDone = nullptr;
        r->_onProgress = nullptr;
        if (cb) Engine::Guard("web completion", [&] { cb(*r); });
    }
}

// Only marks the requests; the next Poll completes them as aborted.
void WebClient::AbortAll() {
    for (auto& r : _active)
        r->_abortRequested = true;
}

} // namespace engine
