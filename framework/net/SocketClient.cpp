/*
 * Each attempt gets a Connection of its own and a thread in Run, which connects, then loops over
 * waiting, flushing queued frames, receiving and delivering. Send only queues a frame and wakes
 * that thread. A connection ends through DisConnect, called by the owner, or Drop, called by Run;
 * whichever takes _conn first under _connLock does the clean-up, and the other leaves it alone.
 * After a callback has run, the client may no longer exist, so Run checks the connection's stop
 * flag before it touches the client again.
 */
#include "framework/net/SocketClient.h"

#include <chrono>
#include <deque>
#include <thread>

#include "engine/net/TcpSocket.h"
#include "framework/core/LogKit.h"
#include "framework/net/NetBuffer.h"
#include "framework/net/NetCoder.h"

using engine::SocketError;

const char* SocketStatusName(SocketStatus s) {
    switch (s) {
    case SocketStatus::None:
        return "None";
    case SocketStatus::Connecting:
        return "Connecting";
    case SocketStatus::Connected:
        return "Connected";
    case SocketStatus::Reconnecting:
        return "Reconnecting";
    case SocketStatus::DisConnect:
        return "DisConnect";
    }
    // Reached only by a number outside the enum that was cast to it.
    return "?";
}

// One connect attempt and the life of its connection. The socket thread holds it too, so it outlives
// a client that drops it from inside a callback. Each connection has its own reassembly buffer:
// nothing received on an earlier connection can reach a later one.
struct SocketClient::Connection {
    // The connection's own copy of the address, which its thread can read without _connLock.
    std::string host;
    int port = 0;
    engine::TcpSocket socket;
    NetBuffer buffer;
    ConnectCallback onConnect;
    ReceiveCallback onReceive;
    // Set by DisConnect or Drop and read by the socket thread without a lock, hence atomic.
    std::atomic<bool> stop{false};
    // Must be joined or detached before the Connection is destroyed, since destroying a joinable
    // std::thread terminates the process.
    std::thread thread;
    // Guards outgoing and sentOfFront, which the sending threads and the socket thread share.
    std::mutex sendLock;
    std::deque<std::vector<uint8_t>> outgoing;
    // How many bytes of the front frame the socket has already taken.
    size_t sentOfFront = 0;

    explicit Connection(int maxFrameSize) : buffer(maxFrameSize) {}
    bool HasOutgoing() {
        std::lock_guard lock(sendLock);
        return !outgoing.empty();
    }
};

SocketClient::SocketClient(int maxFrameSize)
    : _maxFrameSize(maxFrameSize > 0 ? maxFrameSize : NetCoder::MaxFrameSize()) {}

SocketClient::~SocketClient() {
    DisConnect();
}

void SocketClient::ConnectAsync(const std::string& host, int port, ConnectCallback onConnect,
                                ReceiveCallback onReceive, bool isReconnect,
                                std::chrono::milliseconds timeout) {
    // Waits for the old socket thread, so its callbacks are finished before the new attempt
    // starts, unless this call comes from one of them.
    DisConnect();
    const SocketStatus startedAs = isReconnect ? SocketStatus::Reconnecting : SocketStatus::Connecting;
    if (timeout.count() <= 0) timeout = DefaultConnectTimeout;
    {
        // Kept for Reconnect, even if the address turns out to be unusable below.
        std::lock_guard lock(_connLock);
        _host = host;
        _port = port;
        _timeout = timeout;
        _onConnectCallback = onConnect;
        _onReceive = onReceive;
    }
    // Set before the thread exists; later it could overwrite the Connected that Run stores.
    _currStatus = startedAs;
    uint32_t address = 0;
    if (!engine::TcpSocket::ParseIPv4(host, address) || port <= 0 || port > 65535) {
        LogKit::E("Client : 无法解析服务器地址 " + host + ":" + std::to_string(port));
        _currStatus = SocketStatus::DisConnect;
        // This callback runs on the calling thread, before ConnectAsync returns, and not on a
        // socket thread.
        if (onConnect) onConnect(false, startedAs);
        return;
    }
    auto conn = std::make_shared<Connection>(_maxFrameSize);
    conn->host = host;
    conn->port = port;
    conn->onConnect = std::move(onConnect);
    conn->onReceive = std::move(onReceive);
    // Held until the thread object is stored, so a quick failure in Run cannot reach the detach in
    // Drop before there is a thread to detach.
    std::lock_guard lock(_connLock);
    _conn = conn;
    conn->thread = std::thread(&SocketClient::Run, this, conn, startedAs, timeout);
}

void SocketClient::Reconnect() {
    DisConnect();
    std::string host;
    int port;
    ConnectCallback onConnect;
    ReceiveCallback onReceive;
    std::chrono::milliseconds timeout;
    {
        // Copied to locals because ConnectAsync takes the same non-recursive lock and overwrites
        // these fields.
        std::lock_guard lock(_connLock);
        host = _host;
        port = _port;
        onConnect = _onConnectCallback;
        onReceive = _onReceive;
        timeout = _timeout;
    }
    // True when ConnectAsync has not been given an address yet.
    if (host.empty() || port == 0) {
        LogKit::E("无host port，无法重连");
        return;
    }
    ConnectAsync(host, port, std::move(onConnect), std::move(onReceive), false, timeout);
}

void SocketClient::DisConnect() {
    std::shared_ptr<Connection> conn;
    {
        std::lock_guard lock(_connLock);
        if (!_conn) return;
        // Emptying _conn claims the connection: Drop then returns early, so ending it this way
        // does not call onConnect.
        conn = std::move(_conn);
        // Set before the socket is shut down and woken, so the thread sees it as soon as its wait
        // ends.
        conn->stop = true;
        if (std::string error = conn->socket.Shutdown(); !error.empty()) LogKit::E(error);
        conn->socket.Wake();
        // Called from this connection's own callback: the thread ends by itself when it returns.
        if (conn->thread.get_id() == std::this_thread::get_id()) conn->thread.detach();
        _currStatus = SocketStatus::DisConnect;
    }
    // After the socket thread is done, so no send it was finishing puts its buffer back.
    if (conn->thread.joinable()) conn->thread.join();
    std::lock_guard lock(_syncSendSAEAQueueLockObj);
    _sendSAEAQueue.clear();
}

// Ends the connection from its own socket thread, which cannot join itself and therefore detaches.
void SocketClient::Drop(const std::shared_ptr<Connection>& conn, SocketStatus reported) {
    {
        std::lock_guard lock(_connLock);
        if (_conn != conn) return; // DisConnect took it first and waits for this thread
        _conn.reset();
        conn->stop = true;
        conn->thread.detach();
        _currStatus = SocketStatus::DisConnect;
        // The pool lock is taken inside _connLock here; no function in the class takes the two in
        // the opposite order.
        std::lock_guard pool(_syncSendSAEAQueueLockObj);
        _sendSAEAQueue.clear();
    }
    // From here on the client may be gone: only the connection is touched.
    conn->socket.Shutdown();
    // Comes last, when _conn is empty and the status is set, so the callback may call Reconnect or
    // destroy the client.
    if (conn->onConnect) conn->onConnect(false, reported);
}

// Takes a used buffer from the pool if there is one, encodes the frame into it outside the locks
// and hands it to the socket thread. The frames one thread sends on a connection leave in the
// order of its calls.
void SocketClient::Send(int cmd, std::vector<uint8_t> datas) {
    std::vector<uint8_t> frame;
    {
        std::lock_guard lock(_syncSendSAEAQueueLockObj);
        if (!_sendSAEAQueue.empty()) {
            frame = std::move(_sendSAEAQueue.back());
            _sendSAEAQueue.pop_back();
            LogKit::I("从队列中取出发送消息的SAEA, 当前队列中SAEA数量: " +
                      std::to_string(_sendSAEAQueue.size()));
        } else {
            LogKit::I("新建发送消息的SAEA");
        }
    }
    NetCoder::Encode(cmd, datas, frame);
    LogKit::I("开始发送数据 cmd : " + std::to_string(cmd) + "  datas : " + NetCoder::Hex(frame));
    std::shared_ptr<Connection> conn;
    {
        std::lock_guard lock(_connLock);
        conn = _conn;
    }
    // Without a connection the frame is discarded. While connecting, _conn is already set, so the
    // frame waits in outgoing until Run enters its loop.
    if (!conn) return;
    {
        std::lock_guard lock(conn->sendLock);
        conn->outgoing.push_back(std::move(frame));
    }
    // The thread may be waiting without interest in writing; waking it makes it look at the queue
    // again.
    conn->socket.Wake();
}

void SocketClient::ReturnSendBuffer(std::vector<uint8_t> buffer) {
    std::lock_guard lock(_syncSendSAEAQueueLockObj);
    // Clearing keeps the capacity, which is the point of the pool: the next frame that fits needs
    // no allocation.
    buffer.clear();
    _sendSAEAQueue.push_back(std::move(buffer));
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    LogKit::I("回收发送消息的SAEA, 当前队列中SAEA数量: " + std::to_string(_sendSAEAQueue.size()) +
              " 时间: " + std::to_string(now));
}

size_t SocketClient::SendPoolSize() const {
    std::lock_guard lock(_syncSendSAEAQueueLockObj);
    return _sendSAEAQueue.size();
}

// Sends queued frames until the queue is empty or the socket takes no more, both of which return
// true; false means that a send failed.
bool SocketClient::Flush(Connection& conn) {
    for (;;) {
        std::vector<uint8_t> done;
        {
            std::lock_guard lock(conn.sendLock);
            if (conn.outgoing.empty()) return true;
            std::vector<uint8_t>& front = conn.outgoing.front();
            SocketError error;
            size_t n =
                conn.socket.Send(front.data() + conn.sentOfFront, front.size() - conn.sentOfFront, error);
            if (error != SocketError::None) {
                conn.outgoing.pop_front(); // a failed send's buffer is not reused
                conn.sentOfFront = 0;
                LogKit::E("Socket 发送失败");
                return false;
            }
            // If the socket takes 60 bytes of a 100-byte frame, sentOfFront becomes 60 and the
            // next call goes on with the remaining 40.
            conn.sentOfFront += n;
            if (conn.sentOfFront < front.size()) return true; // the socket is full; wait for room
            done = std::move(front);
            conn.outgoing.pop_front();
            conn.sentOfFront = 0;
        }
        // Done after sendLock is released, so the pool lock is not taken inside it and senders are
        // not held up.
        ReturnSendBuffer(std::move(done));
        LogKit::I("Client : Send message [ byte[] ] to Serer[ " + conn.socket.RemoteEndPoint() + " ]");
    }
}

// The body of the socket thread. Its shared pointer keeps the Connection alive after the client
// has let go of it.
void SocketClient::Run(std::shared_ptr<Connection> conn, SocketStatus startedAs,
                       std::chrono::milliseconds timeout) {
    SocketError error = conn->socket.Connect(conn->host, conn->port, timeout);
    // DisConnect has already set the status, so a cancelled attempt ends without a report.
    if (conn->stop) return;
    if (error != SocketError::None) {
        LogKit::E(std::string("Client : 连接服务器失败 ") + engine::SocketErrorName(error));
        Drop(conn, startedAs); // a failed connect reports the status it started in
        return;
    }
    {
        // A DisConnect that came in meanwhile wins: its status stays.
        std::lock_guard lock(_connLock);
        if (_conn != conn) return;
        _currStatus = SocketStatus::Connected;
    }
    LogKit::I("Client : 连接服务器 [ " + conn->socket.RemoteEndPoint() + " ] 成功");
    // A success also passes the status the attempt started in, not Connected.
    if (conn->onConnect) conn->onConnect(true, startedAs);
    if (conn->stop) return;

    std::vector<uint8_t> receiveBuffer(ReceiveBufferSize);
    // Frames are collected first and delivered after decoding, so no callback runs while the
    // buffer is being read.
    std::vector<std::pair<int, std::vector<uint8_t>>> frames;
    for (;;) {
        // The queue is checked on each round, so room for writing matters only while something
        // waits to be sent.
        engine::TcpSocket::Ready ready = conn->socket.Wait(conn->HasOutgoing());
        if (conn->stop) {
            LogKit::I("传输中断");
            return;
        }
        if (ready.writable) Flush(*conn);
        // A failed socket goes on to Receive as well, which supplies the error handled below.
        if (!ready.readable && !ready.failed) continue;
        size_t n = conn->socket.Receive(receiveBuffer.data(), receiveBuffer.size(), error);
        if (n > 0) {
            std::string bytes;
            bytes.reserve(n * 3);
            for (size_t i = 0; i < n; ++i)
                bytes += std::to_string(receiveBuffer[i]);
            LogKit::I("Client : receive message from Server receiveBuffer = " + bytes +
                      " lengthBuffer = " + std::to_string(n));
            frames.clear();
            // One read is at most 4096 bytes, the MaxChunk that NetBuffer allows for, and is
            // decoded at once. If AddBuffer refuses, decoding is skipped and ok is false.
            bool ok = conn->buffer.AddBuffer(receiveBuffer, static_cast<int>(n)) &&
                      conn->buffer.TryToDecode([&](int cmd, std::vector<uint8_t> body) {
                          frames.emplace_back(cmd, std::move(body));
                      }) == NetBuffer::Result::Ok;
            // Frames decoded before a bad header are still delivered, in order.
            for (auto& [cmd, body] : frames) {
                if (conn->onReceive) conn->onReceive(cmd, std::move(body));
                // The callback may have disconnected or destroyed the client; the remaining frames
                // are then not delivered.
                if (conn->stop) return;
            }
            if (!ok) {
                LogKit::E("Client : 协议错误，断开连接");
                Drop(conn, SocketStatus::DisConnect);
                return;
            }
            continue;
        }
        if (error == SocketError::None) continue; // woken with nothing to read
        if (error == SocketError::Aborted) {
            LogKit::I("传输中断");
            return;
        }
        // The peer ending the connection is logged as information and other failures as errors;
        // both go on to Drop.
        if (error == SocketError::Reset || error == SocketError::Closed)
            LogKit::I("Client: 服务器断开连接 ");
        else
            LogKit::E(std::string("Socket异常，接收失败，可能断开连接 ") + engine::SocketErrorName(error));
        Drop(conn, SocketStatus::DisConnect);
        return;
    }
}
