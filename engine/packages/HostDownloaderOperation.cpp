/*
 * Downloads a fixed list of bundle files in parallel, one slot per file, and ends when the last is
 * in or one has used up its tries. Fill starts transfers up to the limit and Send sets up one
 * request. Finished takes the result, then calls Fill for the next file, Send for another try, or
 * stops the rest and fails. A shared_ptr must own the operation, because the request callbacks
 * reach it through weak_from_this.
 */
#include "engine/packages/HostDownloaderOperation.h"

#include <sys/stat.h>
#include <unistd.h>

#include "engine/crypto/Sha256.h"
#include "engine/packages/PackageManager.h"
#include "engine/web/WebRequest.h"

namespace engine {

namespace {
int64_t TotalBytes(const std::vector<HostDownloaderOperation::File>& files) {
    int64_t n = 0;
    for (auto& f : files)
        n += static_cast<int64_t>(f.bundle.size);
    return n;
}
} // namespace

// The base takes its count and byte total before the body moves the entries out of `files`. A
// limit of 0 becomes 1, since Fill would otherwise send nothing.
HostDownloaderOperation::HostDownloaderOperation(std::vector<File> files, int maxConcurrent, int retries,
                                                 int timeoutSeconds, uint64_t resumeBytes)
    : ResourceDownloaderOperation(static_cast<int>(files.size()), TotalBytes(files)),
      _maxConcurrent(maxConcurrent < 1 ? 1 : maxConcurrent), _retries(retries < 0 ? 0 : retries),
      _timeoutSeconds(timeoutSeconds < 0 ? 0 : timeoutSeconds), _resumeBytes(resumeBytes) {
    for (auto& f : files)
        _slots.push_back(Slot{std::move(f)});
}

HostDownloaderOperation::~HostDownloaderOperation() {
    StopAll();
}

std::string HostDownloaderOperation::CheckFile(const std::string& tempPath, const PackageBundle& bundle) {
    struct stat st {};
    if (::stat(tempPath.c_str(), &st) != 0) return bundle.name + ": the downloaded file is missing";
    if (static_cast<uint64_t>(st.st_size) != bundle.size)
        return bundle.name + ": " + std::to_string(st.st_size) + " bytes, the manifest says " +
               std::to_string(bundle.size);
    std::string error;
    auto hash = Sha256::HexOfFile(tempPath, &error);
    if (!hash) return bundle.name + ": " + error;
    if (*hash != bundle.hash)
        return bundle.name + ": hash " + *hash + " differs from the manifest's " + bundle.hash;
    return {};
}

// A finished file counts with its manifest size, a running one with its kept part plus the new
// bytes: 300 done and a transfer resumed at 100 with 50 received give 450.
int64_t HostDownloaderOperation::CurrentDownloadBytes() const {
    int64_t n = _doneBytes;
    for (auto& s : _slots)
        if (!s.done && s.request)
            n += static_cast<int64_t>(s.request->resumedFrom() + s.request->downloadedBytes());
    return n;
}

void HostDownloaderOperation::OnBegin() {
    if (_slots.empty()) {
        Succeed();
        return;
    }
    Fill();
}

void HostDownloaderOperation::Fill() {
    while (!IsDone() && _running < _maxConcurrent && _next < _slots.size())
        Send(_next++);
}

void HostDownloaderOperation::Send(size_t index) {
    Slot& s = _slots[index];
    const File& f = s.file;
    const std::string part = WebRequest::TempPathFor(f.path);
    const bool resumable = f.bundle.size >= _resumeBytes;
    // For a resumable 1000-byte file a 400-byte part stays and a 1000-byte one is deleted; below
    // the resume threshold a part of any length goes.
    struct stat st {};
    // A part that is not shorter than the file cannot be continued.
    if (::stat(part.c_str(), &st) == 0 && (!resumable || static_cast<uint64_t>(st.st_size) >= f.bundle.size))
        ::unlink(part.c_str());
    // `attempts` still holds the number of earlier tries here, so with two addresses the tries use
    // the first, the second, then the first again. `urls` must not be empty, or the remainder
    // divides by zero.
    const std::string& url = f.urls[static_cast<size_t>(s.attempts) % f.urls.size()];
    ++s.attempts;
    ++_requests;
    ++_running;
    auto r = WebRequest::Get(url);
    r->SetDownloadFile(f.path);
    r->SetResumeDownload(resumable);
    r->SetStallTimeout(_timeoutSeconds);
    PackageBundle bundle = f.bundle;
    r->SetDownloadCheck([bundle](const std::string& temp) { return CheckFile(temp, bundle); });
    std::weak_ptr<HostDownloaderOperation> self = weak_from_this();
    r->SetProgressCallback([self](float) {
        if (auto p = self.lock()) p->Report();
    });
    s.request = r;
    r->Send([self, index](WebRequest& done) {
        if (auto p = self.lock()) p->Finished(index, done);
    });
}

void HostDownloaderOperation::Finished(size_t index, WebRequest& request) {
    Slot& s = _slots[index];
    // A request that the slot has since replaced or dropped must not touch the counts.
    if (s.request.get() != &request) return;
    --_running;
    if (IsDone()) return;
    if (request.result() == WebResult::Success) {
        s.done = true;
        s.request.reset();
        ++_doneCount;
        _doneBytes += static_cast<int64_t>(s.file.bundle.size);
        Report();
        if (_doneCount == TotalDownloadCount()) {
            Succeed();
            return;
        }
        Fill();
        return;
    }
    // Built before the slot lets go of the request, whose last owner it may be.
    const std::string why = s.file.bundle.name + ": " + request.error();
    // With `_retries` at 2, the first and second failures send again and the third ends the
    // operation.
    if (s.attempts <= _retries) {
        PackageManager::LogWarning("HostDownloader: try " + std::to_string(s.attempts + 1) + " of " +
                                   std::to_string(_retries + 1) + " after " + why);
        Send(index);
        return;
    }
    s.request.reset();
    StopAll();
    Fail(why);
}

void HostDownloaderOperation::Report() {
    const int64_t bytes = CurrentDownloadBytes();
    // Both values start at -1, so the first report goes out even at 0 bytes. The count is compared
    // too, because a file that finishes can leave the byte sum unchanged.
    if (bytes == _lastReported && _doneCount == _lastReportedCount) return;
    _lastReported = bytes;
    _lastReportedCount = _doneCount;
    if (OnDownloadProgressCallback)
        OnDownloadProgressCallback(TotalDownloadCount(), _doneCount, TotalDownloadBytes(), bytes);
}

void HostDownloaderOperation::OnCancel() {
    StopAll();
}

void HostDownloaderOperation::StopAll() {
    for (auto& s : _slots)
        if (s.request && !s.request->isDone()) s.request->Abort();
}

} // namespace engine
