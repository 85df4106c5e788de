// Runs every WebRequest on one libcurl multi handle, driven from the main loop: each frame's
// FramePhase::Completions pass moves the transfers on without blocking and completes finished ones.
// In a lock-step run the pass instead waits until every transfer started before it has ended, and
// completes them in the order they were started, with one progress report each at their end.
// It owns no policy beyond safety: certificates and host names are always checked, a test CA file
// comes from the setting "web.caFile", and only http and https (also for redirects) are allowed.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class WebRequest;

class WebClient {
public:
    static WebClient& Instance();
    // One non-blocking pass: advance transfers, run completions. The engine calls it every frame;
    // tests that run no engine loop may call it themselves.
    void Poll();
    size_t ActiveCount() const { return _active.size(); }
    // Aborts every transfer (engine shutdown); their completions run with Aborted.
    void AbortAll();

private:
    friend class WebRequest;
    WebClient();
    ~WebClient();
    bool Start(const std::shared_ptr<WebRequest>& r);
    void Complete(const std::shared_ptr<WebRequest>& r, int curlCode);
    void EnsureHooked();
    void Release(WebRequest& r);

public: // curl callbacks (file-local functions) reach these
    bool WriteBody(WebRequest& r, const char* data, size_t n);
    bool PrepareFile(WebRequest& r);
    void AddHeaderLine(WebRequest& r, const std::string& line);
    bool ReportProgress(WebRequest& r, long long total, long long now);

private:
    void* _multi = nullptr;
    std::vector<std::shared_ptr<WebRequest>> _active;
    std::vector<std::shared_ptr<WebRequest>> _finished; // completions waiting for the next pass
    unsigned long long _hookedGeneration = 0;
    uint64_t _started = 0;
    int _systemId = 0;
};

} // namespace engine
