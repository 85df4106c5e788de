// Downloads the files a package's manifest lists that are neither packaged nor cached. It is made
// with its file count known; BeginDownload starts it and the operation finishes when every file is
// in or one failed after its retries. This build's packages have nothing to download, so a downloader
// of theirs finishes as soon as it begins. Subclasses (the host-mode downloader, test doubles) do the
// real work in OnBegin and stop it in OnCancel.
#pragma once
#include <cstdint>
#include <functional>

#include "engine/packages/AsyncOperationBase.h"

namespace engine {

class ResourceDownloaderOperation : public AsyncOperationBase {
public:
    using ProgressCallback = std::function<void(int totalDownloadCount, int currentDownloadCount,
                                                int64_t totalDownloadBytes, int64_t currentDownloadBytes)>;

    ResourceDownloaderOperation(int totalDownloadCount, int64_t totalDownloadBytes)
        : _totalDownloadCount(totalDownloadCount), _totalDownloadBytes(totalDownloadBytes) {}

    int TotalDownloadCount() const { return _totalDownloadCount; }
    int64_t TotalDownloadBytes() const { return _totalDownloadBytes; }
    ProgressCallback OnDownloadProgressCallback;

    // Starts once; a second call does nothing.
    void BeginDownload() {
        if (_begun) return;
        _begun = true;
        SetProcessing();
        OnBegin();
    }
    bool Begun() const { return _begun; }
    // Stops a running download; it ends failed unless it finished already.
    void CancelDownload() {
        if (IsDone()) return;
        OnCancel();
        if (!IsDone()) Fail("the download was canceled");
    }

protected:
    virtual void OnCancel() {}
    virtual void OnBegin() {
        if (_totalDownloadCount == 0)
            Succeed();
        else
            Fail("this package cannot download files");
    }

private:
    int _totalDownloadCount;
    int64_t _totalDownloadBytes;
    bool _begun = false;
};

} // namespace engine
