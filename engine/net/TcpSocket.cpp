/*
 * Runs one non-blocking TCP socket beside an eventfd, so a single poll waits for network activity
 * and for another thread's signal at once. Connect opens the descriptor that Wait, Receive and
 * Send then work on; Wait is where the owner blocks, and the two transfer calls return at once.
 * The eventfd lives as long as the object, while the socket is replaced by each Connect that gets
 * past its argument check. System errors are folded into SocketError on the way out.
 */
#include "engine/net/TcpSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

const char* SocketErrorName(SocketError e) {
    switch (e) {
    case SocketError::None:
        return "Success";
    case SocketError::BadAddress:
        return "AddressNotAvailable";
    case SocketError::Refused:
        return "ConnectionRefused";
    case SocketError::TimedOut:
        return "TimedOut";
    case SocketError::Reset:
        return "ConnectionReset";
    case SocketError::Aborted:
        return "OperationAborted";
    case SocketError::Closed:
        return "Disconnecting";
    case SocketError::Other:
        return "SocketError";
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return "SocketError";
}

namespace {

SocketError FromErrno(int e) {
    switch (e) {
    case ECONNREFUSED:
        return SocketError::Refused;
    case ETIMEDOUT:
        return SocketError::TimedOut;
    case ECONNRESET:
    case EPIPE:
        return SocketError::Reset;
    case ESHUTDOWN:
    case ECONNABORTED:
        return SocketError::Aborted;
    default:
        return SocketError::Other;
    }
}

} // namespace

TcpSocket::TcpSocket() {
    _wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

TcpSocket::~TcpSocket() {
    Close();
    if (_wakeFd >= 0) ::close(_wakeFd);
}

bool TcpSocket::ParseIPv4(const std::string& host, uint32_t& addressOut) {
    in_addr a{};
    if (inet_pton(AF_INET, host.c_str(), &a) != 1) return false;
    addressOut = a.s_addr;
    return true;
}

bool TcpSocket::TakeWake() {
    uint64_t n = 0;
    // One read returns the whole eventfd count and resets it to zero, so three Wake calls end one
    // wait, not three. With nothing pending the non-blocking read fails and this is false.
    return _wakeFd >= 0 && ::read(_wakeFd, &n, sizeof n) == static_cast<ssize_t>(sizeof n);
}

SocketError TcpSocket::Connect(const std::string& host, int port, std::chrono::milliseconds timeout) {
    uint32_t address = 0;
    if (!ParseIPv4(host, address) || port <= 0 || port > 65535) return SocketError::BadAddress;
    // Comes after the argument check, so a bad address leaves an existing connection as it was.
    Close();
    _fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
    if (_fd < 0) return SocketError::Other;
    int one = 1;
    setsockopt(_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(static_cast<uint16_t>(port));
    sa.sin_addr.s_addr = address;
    if (::connect(_fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0) return SocketError::None;
    if (errno != EINPROGRESS) return FromErrno(errno);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return SocketError::TimedOut;
        // Rounded up, so the wait never ends before the deadline.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        pollfd fds[2] = {{_fd, POLLOUT, 0}, {_wakeFd, POLLIN, 0}};
        int r = ::poll(fds, 2, static_cast<int>(left.count()));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return SocketError::Other;
        // Checked before the socket, so a wake wins over a connect that finished at the same
        // moment. A Wake sent earlier and not yet consumed also ends this wait.
        if (fds[1].revents & POLLIN) {
            TakeWake();
            return SocketError::Aborted;
        }
        if (fds[0].revents) {
            int err = 0;
            socklen_t len = sizeof err;
            // A failed connect also makes poll report the socket; SO_ERROR tells success (0) from
            // the failure code.
            getsockopt(_fd, SOL_SOCKET, SO_ERROR, &err, &len);
            return err == 0 ? SocketError::None : FromErrno(err);
        }
    }
}

TcpSocket::Ready TcpSocket::Wait(bool wantWrite) {
    Ready ready;
    if (_fd < 0) {
        ready.failed = true;
        return ready;
    }
    // POLLOUT is asked for only on demand: an idle connection nearly always has room to send, so
    // poll would return at once and the caller's loop would spin.
    pollfd fds[2] = {{_fd, static_cast<short>(POLLIN | (wantWrite ? POLLOUT : 0)), 0}, {_wakeFd, POLLIN, 0}};
    int r;
    do {
        r = ::poll(fds, 2, -1);
    } while (r < 0 && errno == EINTR);
    if (r < 0) {
        ready.failed = true;
        return ready;
    }
    if (fds[1].revents & POLLIN) ready.woken = TakeWake();
    // An error or hang-up reads as readable: the next Receive tells which.
    ready.readable = (fds[0].revents & (POLLIN | POLLERR | POLLHUP)) != 0;
    ready.writable = (fds[0].revents & POLLOUT) != 0;
    return ready;
}

// The length must be above 0, since recv answers a zero-length request with 0, which reads here as
// Closed. A result of 0 with error None means no bytes are waiting yet.
size_t TcpSocket::Receive(uint8_t* buffer, size_t length, SocketError& error) {
    error = SocketError::None;
    if (_fd < 0) {
        error = SocketError::Aborted;
        return 0;
    }
    for (;;) {
        ssize_t n = ::recv(_fd, buffer, length, MSG_DONTWAIT);
        if (n > 0) return static_cast<size_t>(n);
        if (n == 0) {
            error = SocketError::Closed;
            return 0;
        }
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
        error = FromErrno(errno);
        return 0;
    }
}

size_t TcpSocket::Send(const uint8_t* data, size_t length, SocketError& error) {
    error = SocketError::None;
    if (_fd < 0) {
        error = SocketError::Aborted;
        return 0;
    }
    for (;;) {
        // Without MSG_NOSIGNAL, writing to a broken connection would raise SIGPIPE, which by
        // default ends the process.
        ssize_t n = ::send(_fd, data, length, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n >= 0) return static_cast<size_t>(n);
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
        error = FromErrno(errno);
        return 0;
    }
}

std::string TcpSocket::Shutdown() {
    if (_fd < 0) return "";
    // The descriptor stays open here, so its number cannot be reused while the owner is still
    // polling it.
    if (::shutdown(_fd, SHUT_RDWR) != 0 && errno != ENOTCONN) return std::strerror(errno);
    return "";
}

void TcpSocket::Wake() {
    uint64_t one = 1;
    // The write can be refused when the counter is full, but then a wake is already pending, so
    // the result is ignored.
    if (_wakeFd >= 0) [[maybe_unused]]
        auto r = ::write(_wakeFd, &one, sizeof one);
}

std::string TcpSocket::RemoteEndPoint() const {
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    if (_fd < 0 || getpeername(_fd, reinterpret_cast<sockaddr*>(&sa), &len) != 0) return "";
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &sa.sin_addr, text, sizeof text);
    return std::string(text) + ":" + std::to_string(ntohs(sa.sin_port));
}

void TcpSocket::Close() {
    if (_fd >= 0) ::close(_fd);
    _fd = -1;
}

} // namespace engine
