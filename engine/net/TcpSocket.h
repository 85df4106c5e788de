// One IPv4 TCP connection for a socket thread: a connect with a time-out, waits that another thread
// can cut short (Wake), and non-blocking reads and writes. Shutdown and Wake may be called from any
// thread; everything else belongs to the thread that owns the socket. Loopback and numeric
// addresses only: no name lookup.
#pragma once
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

enum class SocketError {
    None,
    BadAddress, // the host is not a numeric IPv4 address, or the port is out of range
    Refused,    // nothing listens there
    TimedOut,   // the connect time-out ran out
    Reset,      // the peer reset the connection
    Aborted,    // our own Shutdown or Wake ended the operation
    Closed,     // the peer closed its side in order
    Other,
};
const char* SocketErrorName(SocketError e);

class TcpSocket {
public:
    TcpSocket();
    ~TcpSocket();
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    static bool ParseIPv4(const std::string& host, uint32_t& addressOut);

    // Blocks until connected, refused, timed out or woken (Aborted).
    SocketError Connect(const std::string& host, int port, std::chrono::milliseconds timeout);

    struct Ready {
        bool readable = false;
        bool writable = false;
        bool woken = false;
        bool failed = false;
    };
    // Blocks until the socket has bytes (or an error, or the peer's close), can take bytes (only
    // when `wantWrite`), or Wake was called.
    Ready Wait(bool wantWrite);

    // Bytes read (> 0), or 0 with the reason: Closed, Reset, Aborted or Other. Never blocks.
    size_t Receive(uint8_t* buffer, size_t length, SocketError& error);
    // Bytes written (possibly fewer than asked, 0 when the socket is full), or 0 with an error.
    size_t Send(const uint8_t* data, size_t length, SocketError& error);

    // Ends both directions (a blocked Wait returns); any thread. Returns the error text, empty when fine.
    std::string Shutdown();
    // Makes a blocked Wait or Connect return; any thread.
    void Wake();
    bool IsOpen() const { return _fd >= 0; }
    // "a.b.c.d:port" of the peer, empty when not connected.
    std::string RemoteEndPoint() const;

private:
    void Close();
    bool TakeWake();

    std::atomic<int> _fd{-1};
    int _wakeFd = -1;
};

} // namespace engine
