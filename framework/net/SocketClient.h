// One TCP connection to a game server, run on its own socket thread: connect (with a time-out),
// receive and reassemble frames, and send frames queued from any thread. Results come back through
// the two callbacks, which run on the socket thread. Every way a connection ends while connected -
// the peer's reset or close, a receive error, a frame whose length is refused - reports
// (false, DisConnect) and drops it; a failed connect reports (false, the status it was started in).
// DisConnect waits for the socket thread unless it is called from that thread's callbacks.
#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

enum class SocketStatus : int32_t {
    None = 0,
    Connecting = 1,
    Connected = 2,
    Reconnecting = 3,
    DisConnect = 4
};
const char* SocketStatusName(SocketStatus s);

class SocketClient {
public:
    using ConnectCallback = std::function<void(bool success, SocketStatus status)>;
    using ReceiveCallback = std::function<void(int cmd, std::vector<uint8_t> body)>;

    static constexpr int ReceiveBufferSize = 4096;
    static constexpr std::chrono::milliseconds DefaultConnectTimeout{30000};

    // maxFrameSize: the largest frame body accepted (the "net.maxFrameSize" setting by default).
    explicit SocketClient(int maxFrameSize = 0);
    ~SocketClient();
    SocketClient(const SocketClient&) = delete;
    SocketClient& operator=(const SocketClient&) = delete;

    // Starts connecting to a numeric IPv4 host; any earlier connection of this client is dropped
    // first. A host that does not parse reports (false, Connecting or Reconnecting) at once.
    void ConnectAsync(const std::string& host, int port, ConnectCallback onConnect, ReceiveCallback onReceive,
                      bool isReconnect = false, std::chrono::milliseconds timeout = DefaultConnectTimeout);
    // Queues one frame; nothing is sent without a connection (connecting or connected).
    void Send(int cmd, std::vector<uint8_t> datas);
    // Drops the connection and connects again to the last host and port with the same callbacks.
    void Reconnect();
    void DisConnect();

    bool IsConnect() const { return GetStatus() == SocketStatus::Connected; }
    bool IsConnecting() const {
        SocketStatus s = GetStatus();
        return s == SocketStatus::Connecting || s == SocketStatus::Reconnecting;
    }
    SocketStatus GetStatus() const { return _currStatus.load(); }
    // Send buffers waiting for reuse (tests, diagnostics).
    size_t SendPoolSize() const;

private:
    struct Connection;
    void Run(std::shared_ptr<Connection> conn, SocketStatus startedAs, std::chrono::milliseconds timeout);
    void Drop(const std::shared_ptr<Connection>& conn, SocketStatus reported);
    bool Flush(Connection& conn);
    void ReturnSendBuffer(std::vector<uint8_t> buffer);

    std::string _host;
    int _port = 0;
    int _maxFrameSize;
    std::chrono::milliseconds _timeout = DefaultConnectTimeout;
    mutable std::mutex _connLock; // the current connection and the last address
    std::shared_ptr<Connection> _conn;
    mutable std::mutex _syncSendSAEAQueueLockObj;
    std::vector<std::vector<uint8_t>> _sendSAEAQueue;
    std::atomic<SocketStatus> _currStatus{SocketStatus::None};
    ConnectCallback _onConnectCallback;
    ReceiveCallback _onReceive;
};
