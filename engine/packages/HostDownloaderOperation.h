// The host-mode package's downloader: fetches the bundles its package's cache lacks, at most
// `maxConcurrent` at once, each tried again up to `retries` times (alternating the main and the
// fallback address). A file goes to "<final>.part" and takes its final name only once its size and
// SHA-256 match the manifest; one that does not is deleted and fetched whole again. A cut transfer of
// a file of at least `resumeBytes` keeps its part and continues with a range request. The first file
// that fails all its tries fails the operation and stops the others (their parts stay for later).
// Transfers run on the web client; completions arrive on the main loop.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/packages/PackageManifest.h"
#include "engine/packages/ResourceDownloaderOperation.h"

namespace engine {

class WebRequest;

class HostDownloaderOperation : public ResourceDownloaderOperation,
                                public std::enable_shared_from_this<HostDownloaderOperation> {
public:
    struct File {
        PackageBundle bundle;
        std::string path;              // the final name in the cache
        std::vector<std::string> urls; // tried in turn
    };
    HostDownloaderOperation(std::vector<File> files, int maxConcurrent, int retries, int timeoutSeconds,
                            uint64_t resumeBytes);
    ~HostDownloaderOperation() override;

    int CurrentDownloadCount() const { return _doneCount; }
    int64_t CurrentDownloadBytes() const;
    // How many transfers were sent, retries included.
    int RequestCount() const { return _requests; }

    // The reason a finished temporary file may not take its final name, or "" when it may.
    static std::string CheckFile(const std::string& tempPath, const PackageBundle& bundle);

protected:
    void OnBegin() override;
    void OnCancel() override;

private:
    struct Slot {
        File file;
        int attempts = 0;
        bool done = false;
        std::shared_ptr<WebRequest> request;
    };
    void Fill();
    void Send(size_t index);
    void Finished(size_t index, WebRequest& request);
    void Report();
    void StopAll();

    std::vector<Slot> _slots;
    size_t _next = 0;
    int _running = 0;
    int _doneCount = 0;
    int _requests = 0;
    int _maxConcurrent, _retries, _timeoutSeconds;
    uint64_t _resumeBytes;
    int64_t _doneBytes = 0;
    int64_t _lastReported = -1;
    int _lastReportedCount = -1;
};

} // namespace engine
