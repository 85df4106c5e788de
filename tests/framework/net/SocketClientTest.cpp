/*
 * Exercises the networking stack from the bottom up: framing and reassembly in plain memory, then
 * a client against real loopback sockets, then the facade inside a running engine. In the socket
 * tests, the peer writes raw bytes, the client's callbacks record what arrived under a mutex, and
 * the test polls that record until a condition holds or time runs out. Tests that use the peer
 * must call its accept step before reading or writing, because those act on the most recently
 * accepted connection. The facade tests pump engine frames instead of just waiting, since their
 * results are delivered as deferred events.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "TestMessages.pb.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "framework/core/App.h"
#include "framework/core/Define.h"
#include "framework/core/EventKit.h"
#include "framework/net/EndiannessConverter.h"
#include "framework/net/NetBuffer.h"
#include "framework/net/NetCoder.h"
#include "framework/net/NetKit.h"
#include "framework/net/SocketClient.h"
#include "framework/support/EngineFixture.h"
#include "support/RealTimeWait.h"

using Bytes = std::vector<uint8_t>;
using namespace std::chrono_literals;

namespace {

// Builds frames with the production encoder, so tests using it check that both sides agree. The
// literal byte comparison in the coder test is what pins the actual layout.
Bytes Frame(int cmd, const Bytes& body) {
    return NetCoder::Encode(cmd, body);
}
// Writes just the eight header bytes, command then length. The length is free to disagree with
// whatever follows, which is how the bad-length cases and the partial frames are made.
Bytes Header(int cmd, int32_t length) {
    Bytes h(8);
    EndiannessConverter::WriteInt32(cmd, h.data());
    EndiannessConverter::WriteInt32(length, h.data() + 4);
    return h;
}
Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}
Bytes Text(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// A game server on loopback: accepts connections one after another; the test writes raw bytes to the
// latest, closes it in order or resets it, and reads what the client sent.
class LoopbackPeer {
public:
    // The port is left at zero in the address, so the system picks a free one and tests don't
    // collide on a fixed number.
    explicit LoopbackPeer(int backlog = 8) {
        _listen = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(_listen, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
        socklen_t len = sizeof sa;
        // Reads back the port chosen by bind; without this the tests would have no port to connect
        // to.
        getsockname(_listen, reinterpret_cast<sockaddr*>(&sa), &len);
        _port = ntohs(sa.sin_port);
        ::listen(_listen, backlog);
    }
    ~LoopbackPeer() {
        for (int fd : _accepted)
            ::close(fd);
        ::close(_listen);
    }
    int port() const { return _port; }
    int listenFd() const { return _listen; }

    // Waits for the next connection (true when one came within the wait).
    bool Accept() {
        pollfd p{_listen, POLLIN, 0};
        // Waits up to 20 seconds, so a client that never connects fails the test instead of
        // blocking it in accept.
        if (::poll(&p, 1, 20000) != 1) return false;
        int fd = ::accept(_listen, nullptr, nullptr);
        if (fd < 0) return false;
        int one = 1;
        // Turns off Nagle's algorithm, so small writes go out at once instead of being held back
        // and merged.
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        _accepted.push_back(fd);
        return true;
    }
    // Loops because send may take just part of the data, which is likely for a frame of a
    // mebibyte. The ASSERT inside requires a void return type, and on failure it leaves this
    // method, not the calling test.
    void Write(const Bytes& b) {
        size_t off = 0;
        while (off < b.size()) {
            // MSG_NOSIGNAL turns a write to a broken connection into an error return; otherwise
            // SIGPIPE would end the whole test process.
            ssize_t n = ::send(_accepted.back(), b.data() + off, b.size() - off, MSG_NOSIGNAL);
            ASSERT_GT(n, 0);
            off += static_cast<size_t>(n);
        }
    }
    // Writes each piece on its own, with a pause between, so they arrive as separate reads.
    void WriteApart(const std::vector<Bytes>& pieces) {
        for (const auto& p : pieces) {
            Write(p);
            std::this_thread::sleep_for(30ms);
        }
    }
    // Shuts down the sending side only. Bytes already written are still delivered, then the client
    // reads end of stream. The descriptor stays in the list and is closed by the destructor.
    void Close() { ::shutdown(_accepted.back(), SHUT_WR); }
    void Reset() {
        // Linger switched on with a zero time makes close send a reset instead of the orderly
        // shutdown.
        linger l{1, 0};
        setsockopt(_accepted.back(), SOL_SOCKET, SO_LINGER, &l, sizeof l);
        ::close(_accepted.back());
        // Removes the closed descriptor so the destructor doesn't close it again, possibly hitting
        // an unrelated descriptor that has reused the number. An earlier connection, if there is
        // one, becomes the latest again.
        _accepted.pop_back();
    }
    // Reads exactly n bytes from the latest connection.
    Bytes Read(size_t n) {
        Bytes out(n);
        size_t off = 0;
        while (off < n) {
            pollfd p{_accepted.back(), POLLIN, 0};
            // The 20 second limit applies to each wait for more data, not to the whole read.
            if (::poll(&p, 1, 20000) != 1) break;
            ssize_t r = ::recv(_accepted.back(), out.data() + off, n - off, 0);
            if (r <= 0) break;
            off += static_cast<size_t>(r);
        }
        // On a time-out, an error or end of stream the result is cut to what did arrive, so
        // callers see a short read by comparing sizes.
        out.resize(off);
        return out;
    }

private:
    int _listen = -1;
    int _port = 0;
    std::vector<int> _accepted;
};

// What a client's callbacks saw, from its socket thread.
struct Seen {
    // Guards both lists: the callbacks append on the socket thread while the test thread reads.
    std::mutex m;
    std::vector<std::pair<bool, SocketStatus>> connects;
    std::vector<std::pair<int, Bytes>> frames;

    SocketClient::ConnectCallback OnConnect() {
        // The callback holds a plain pointer to this object and keeps nothing alive by itself.
        return [this](bool ok, SocketStatus s) {
            std::lock_guard l(m);
            connects.emplace_back(ok, s);
        };
    }
    SocketClient::ReceiveCallback OnReceive() {
        return [this](int cmd, Bytes body) {
            std::lock_guard l(m);
            frames.emplace_back(cmd, std::move(body));
        };
    }
    // Runs the condition with the mutex held, so the condition can read the lists directly but
    // must not lock the mutex itself. For the same reason tests take the lock only after their
    // last wait; holding it earlier would also block the callbacks being waited for.
    bool WaitFor(const std::function<bool()>& done) {
        return vt_test::StepUntilInTime([] {},
                                        [&] {
                                            std::lock_guard l(m);
                                            return done();
                                        });
    }
    bool WaitConnects(size_t n) {
        // Counts are totals since the object was created, so a second event is awaited with 2, not
        // 1.
        return WaitFor([&] { return connects.size() >= n; });
    }
    bool WaitFrames(size_t n) {
        return WaitFor([&] { return frames.size() >= n; });
    }
};

class SocketClientTest : public ::testing::Test {
protected:
    // Connects `client` to the peer and accepts the connection.
    void ConnectTo(LoopbackPeer& peer, SocketClient& c, Seen& seen) {
        c.ConnectAsync("127.0.0.1", peer.port(), seen.OnConnect(), seen.OnReceive());
        ASSERT_TRUE(peer.Accept());
        ASSERT_TRUE(seen.WaitConnects(1));
        // The callback carries the state the attempt started from, so a successful first connect
        // reports Connecting, while GetStatus already says Connected.
        ASSERT_EQ(seen.connects[0], std::make_pair(true, SocketStatus::Connecting));
        ASSERT_EQ(c.GetStatus(), SocketStatus::Connected);
    }
    engine::LogCapture log;
};

} // namespace

TEST(NetBufferTest, ReassemblesFramesWhateverTheChunksAndRefusesBadLengths) {
    const Bytes a = Frame(1, Text("alpha")), b = Frame(2, Text("bravo-bravo")), empty = Frame(3, {});
    // The frames are 13, 19 and 8 bytes long, 40 in all. The last has an empty body, so it is
    // complete as soon as its header is.
    const Bytes stream = Join({a, b, empty});
    struct Case {
        const char* name;
        std::vector<size_t> chunks; // sizes the stream is cut into (the rest in one last chunk)
    } cases[] = {
        {"all in one chunk", {}},
        {"byte by byte", std::vector<size_t>(stream.size(), 1)},
        {"cut inside the first header", {3}},
        {"cut between header and body", {8}},
        {"cut inside a body, then two frames at once", {10}},
        {"exactly the first frame, then the rest", {a.size()}},
    };
    for (const auto& c : cases) {
        // The argument is the largest body accepted, not the size of the storage.
        NetBuffer buffer(64);
        std::vector<std::pair<int, Bytes>> got;
        size_t off = 0;
        // Decodes after each chunk, as a receive loop would. An incomplete frame must give Ok and
        // stay buffered. With a first cut of 10, the buffer holds a header and 2 of 5 body bytes;
        // the remaining 30 bytes then complete that frame and bring the other two.
        auto feed = [&](size_t n) {
            Bytes chunk(stream.begin() + off, stream.begin() + off + n);
            off += n;
            ASSERT_TRUE(buffer.AddBuffer(chunk, static_cast<int>(n)));
            ASSERT_EQ(
                buffer.TryToDecode([&](int cmd, Bytes body) { got.emplace_back(cmd, std::move(body)); }),
                NetBuffer::Result::Ok);
        };
        for (size_t n : c.chunks)
            feed(n);
        // Skipped when the listed chunks already cover the stream, as in the byte by byte case, so
        // no empty chunk is fed.
        if (off < stream.size()) feed(stream.size() - off);
        ASSERT_EQ(got.size(), 3u) << c.name;
        EXPECT_EQ(got[0], std::make_pair(1, Text("alpha"))) << c.name;
        EXPECT_EQ(got[1], std::make_pair(2, Text("bravo-bravo"))) << c.name;
        EXPECT_EQ(got[2], std::make_pair(3, Bytes{})) << c.name;
        // Nothing may be left over: a leftover byte would be taken as the start of the next
        // header.
        EXPECT_EQ(buffer.UnreadCount(), 0) << c.name;
    }

    struct Bad {
        const char* name;
        int32_t length;
    } bad[] = {
        {"negative", -1}, {"most negative", INT32_MIN}, {"one past the largest", 65}, {"huge", INT32_MAX}};
    for (const auto& c : bad) {
        NetBuffer buffer(64);
        int delivered = 0;
        // A valid 10-byte frame, then a header with the bad length, then 20 filler bytes: 38 bytes
        // added in one go, so a single decode call meets both the good frame and the bad one.
        Bytes chunk = Join({Frame(9, Text("ok")), Header(7, c.length), Bytes(20, 0xAB)});
        ASSERT_TRUE(buffer.AddBuffer(chunk, static_cast<int>(chunk.size())));
        EXPECT_EQ(buffer.TryToDecode([&](int, Bytes) { ++delivered; }), NetBuffer::Result::ProtocolError)
            << c.name;
        EXPECT_EQ(delivered, 1) << c.name << ": the frame before the bad header still arrives";
        EXPECT_LE(buffer.Capacity(), 128) << c.name << ": nothing was sized by the bad length";
    }
    // The limit is inclusive and counts the body alone: a 64-byte body passes although its frame
    // is 72 bytes, while 65 was refused above.
    NetBuffer atLimit(64);
    Bytes full = Frame(1, Bytes(64, 1));
    ASSERT_TRUE(atLimit.AddBuffer(full, static_cast<int>(full.size())));
    EXPECT_EQ(atLimit.TryToDecode([](int, Bytes) {}), NetBuffer::Result::Ok)
        << "the largest body itself is fine";
}

TEST(NetBufferTest, GrowsForALargeFrameAndMovesUnreadBytesToTheFront) {
    NetBuffer buffer(1 << 20);
    EXPECT_EQ(buffer.Capacity(), NetBuffer::InitialSize);
    Bytes body(1 << 20);
    for (size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<uint8_t>(i * 7);
    Bytes frame = Frame(5, body);
    Bytes got;
    // Feeds the frame in pieces of at most MaxChunk. The decoder delivers nothing until the last
    // piece completes the body.
    for (size_t off = 0; off < frame.size(); off += NetBuffer::MaxChunk) {
        size_t n = std::min<size_t>(NetBuffer::MaxChunk, frame.size() - off);
        Bytes chunk(frame.begin() + off, frame.begin() + off + n);
        ASSERT_TRUE(buffer.AddBuffer(chunk, static_cast<int>(n)));
        buffer.TryToDecode([&](int, Bytes b) { got = std::move(b); });
    }
    EXPECT_EQ(got, body);
    // Bounds the growth: at most one whole frame, header included, plus one more chunk.
    EXPECT_LE(buffer.Capacity(), NetCoder::HEAD_LEN + (1 << 20) + NetBuffer::MaxChunk);

    // Filled to its last byte with a partial frame, then another chunk: the unread bytes move.
    NetBuffer small(64);
    // The first frame takes 8 + 30 = 38 bytes. The other 12 are the second header and 4 of its 20
    // body bytes, so 16 are still to come.
    Bytes first = Join({Frame(1, Bytes(30, 1)), Header(2, 20), Bytes(4, 2)}); // 38 + 12 = 50 bytes
    ASSERT_EQ(first.size(), 50u);
    int delivered = 0;
    ASSERT_TRUE(small.AddBuffer(first, 50));
    small.TryToDecode([&](int, Bytes) { ++delivered; });
    EXPECT_EQ(small.UnreadCount(), 12);
    Bytes rest(16, 2);
    // No room is left behind the unread bytes, but once moved to the front they need only 12 + 16
    // = 28 of the 50 bytes.
    ASSERT_TRUE(small.AddBuffer(rest, 16));
    Bytes second;
    small.TryToDecode([&](int cmd, Bytes b) {
        ++delivered;
        second = std::move(b);
    });
    EXPECT_EQ(delivered, 2);
    EXPECT_EQ(second, Bytes(20, 2));
    EXPECT_EQ(small.Capacity(), 50) << "compacting was enough: no growth";
}

TEST(NetCoderTest, EncodesLittleEndianAndHexesAsTheLogDoes) {
    // Spells out the bytes by hand: 0x01020304 is stored lowest byte first as 4, 3, 2, 1, and the
    // length 2 as 2, 0, 0, 0, followed by the body.
    EXPECT_EQ(Frame(0x01020304, Text("hi")), (Bytes{4, 3, 2, 1, 2, 0, 0, 0, 'h', 'i'}));
    int cmd = 0, len = 0;
    EXPECT_EQ(NetCoder::Decode(Frame(7, Text("xyz")), cmd, len), Text("xyz"));
    EXPECT_EQ(cmd, 7);
    // A header announcing 5 bytes with none behind it gives an empty optional, which is distinct
    // from a complete frame whose body is empty.
    EXPECT_FALSE(NetCoder::Decode(Header(7, 5), cmd, len).has_value()) << "the body has not arrived";
    EXPECT_EQ(NetCoder::Hex(Bytes{0x0A, 0xFF, 0}), "0A-FF-00");
    EXPECT_EQ(EndiannessConverter::ConvertToBigEndian({1, 2, 3, 4}), (Bytes{4, 3, 2, 1}));
    EXPECT_EQ(EndiannessConverter::ConvertToLittleEndian({1, 2, 3, 4}), (Bytes{1, 2, 3, 4}));
}

TEST_F(SocketClientTest, FramesSplitAcrossReadsOrJoinedInOneReadArriveWholeAndInOrder) {
    LoopbackPeer peer;
    SocketClient client;
    Seen seen;
    ConnectTo(peer, client, seen);
    const Bytes one = Frame(1, Text("first")), two = Frame(2, Text("second"));
    // Both frames go out in one write, so the client can find them together in a single read.
    peer.Write(Join({one, two}));
    ASSERT_TRUE(seen.WaitFrames(2));
    const Bytes split = Frame(3, Text("split across three reads"));
    // The frame is 32 bytes: the first cut at 5 falls inside the header, the second at 12 falls 4
    // bytes into the body, and the last piece holds the remaining 20.
    peer.WriteApart({Bytes(split.begin(), split.begin() + 5), Bytes(split.begin() + 5, split.begin() + 12),
                     Bytes(split.begin() + 12, split.end())});
    ASSERT_TRUE(seen.WaitFrames(3));
    std::lock_guard l(seen.m);
    EXPECT_EQ(seen.frames[0], std::make_pair(1, Text("first")));
    EXPECT_EQ(seen.frames[1], std::make_pair(2, Text("second")));
    EXPECT_EQ(seen.frames[2], std::make_pair(3, Text("split across three reads")));
    // The logged body is in hex: 66-69-72-73-74 is "first".
    EXPECT_TRUE(log.Contains("Client : receive message cmd : 1 dataLen : 5 body : 66-69-72-73-74"));
}

TEST_F(SocketClientTest, AOneMebibyteFrameArrivesIntact) {
    LoopbackPeer peer;
    SocketClient client; // the default largest body: 1 MiB
    Seen seen;
    ConnectTo(peer, client, seen);
    Bytes body(NetCoder::DefaultMaxFrameSize);
    // The pattern repeats every 251 bytes, a prime, so a block displaced by a power of two would
    // not match by accident.
    for (size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<uint8_t>(i % 251);
    // Writes from a second thread because a mebibyte can exceed the socket buffers, and send then
    // blocks until the client has read some of it. The test thread stays free to wait with a time
    // limit.
    std::thread writer([&] { peer.Write(Frame(42, body)); });
    ASSERT_TRUE(seen.WaitFrames(1));
    writer.join();
    std::lock_guard l(seen.m);
    EXPECT_EQ(seen.frames[0].first, 42);
    EXPECT_TRUE(seen.frames[0].second == body);
    EXPECT_EQ(client.GetStatus(), SocketStatus::Connected);
}

TEST_F(SocketClientTest, EveryWayAConnectionEndsReportsADisconnect) {
    struct Case {
        const char* name;
        std::function<void(LoopbackPeer&)> end;
        const char* logged;
    } cases[] = {
        {"a negative length",
         [](LoopbackPeer& p) {
             // The good frame goes first in the same write, so the client must deliver it and then
             // drop the connection over the second header.
             p.Write(Join({Frame(1, Text("ok")), Header(2, -5)}));
         },
         "Client : 协议错误，断开连接"},
        {"a length past the largest",
         [](LoopbackPeer& p) {
             // One more than the default limit, the smallest length the client must refuse.
             p.Write(Join({Frame(1, Text("ok")), Header(2, NetCoder::DefaultMaxFrameSize + 1)}));
         },
         "Client : 协议错误，断开连接"},
        {"the peer closes in order",
         [](LoopbackPeer& p) {
             p.Write(Frame(1, Text("ok")));
             p.Close();
         },
         "Client: 服务器断开连接 "},
        {"the peer resets",
         [](LoopbackPeer& p) {
             p.Write(Frame(1, Text("ok")));
             // Gives the client time to read the frame first: a reset can throw away received data
             // that the application hasn't read yet.
             std::this_thread::sleep_for(50ms);
             p.Reset();
         },
         "Client: 服务器断开连接 "},
    };
    for (const auto& c : cases) {
        LoopbackPeer peer;
        SocketClient client;
        Seen seen;
        ConnectTo(peer, client, seen);
        // Drops the messages logged while connecting, so the check below sees only what this
        // ending produced.
        log.Clear();
        c.end(peer);
        // The first entry is the successful connect made by ConnectTo; the second is the
        // disconnect.
        ASSERT_TRUE(seen.WaitConnects(2)) << c.name;
        std::lock_guard l(seen.m);
        EXPECT_EQ(seen.connects[1], std::make_pair(false, SocketStatus::DisConnect)) << c.name;
        EXPECT_EQ(seen.frames.size(), 1u) << c.name << ": what came before still arrives";
        EXPECT_EQ(client.GetStatus(), SocketStatus::DisConnect) << c.name;
        EXPECT_TRUE(log.Contains(c.logged)) << c.name;
    }
}

TEST_F(SocketClientTest, ConnectsThatCannotSucceedFailThroughTheCallbackNeverStayingConnecting) {
    int closedPort;
    {
        // Binds a free port and releases it at the end of the block, so connecting to that port
        // afterwards should be refused.
        LoopbackPeer gone;
        closedPort = gone.port();
    }
    struct Case {
        const char* name;
        std::string host;
        int port;
        bool isReconnect;
    } cases[] = {
        {"a closed port", "127.0.0.1", closedPort, false},
        {"a host name, not an address", "localhost", closedPort, false},
        {"an address out of range", "256.1.1.1", closedPort, true},
        {"an empty host", "", closedPort, false},
        {"a port out of range", "127.0.0.1", 70000, false},
    };
    for (const auto& c : cases) {
        SocketClient client;
        Seen seen;
        client.ConnectAsync(c.host, c.port, seen.OnConnect(), seen.OnReceive(), c.isReconnect);
        // Bad input such as an unparsable host or port 70000 must also be reported through the
        // callback, not by an exception or by silence.
        ASSERT_TRUE(seen.WaitConnects(1)) << c.name;
        // The callback reports the state the attempt began in, which depends on the reconnect
        // flag. GetStatus shows where it ended, DisConnect in both cases.
        const SocketStatus startedAs = c.isReconnect ? SocketStatus::Reconnecting : SocketStatus::Connecting;
        EXPECT_EQ(seen.connects[0], std::make_pair(false, startedAs)) << c.name;
        EXPECT_EQ(client.GetStatus(), SocketStatus::DisConnect) << c.name;
    }
}

TEST_F(SocketClientTest, TheConnectTimeOutIsApplied) {
    // A server whose accept queue is full drops new handshakes, so a connect hangs until its time-out.
    LoopbackPeer peer(/*backlog=*/0);
    std::vector<int> fillers;
    for (int i = 0; i < 3; ++i) {
        // Non-blocking, so connect returns at once even when the handshake gets no answer; a
        // blocking filler could hang the test here.
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(static_cast<uint16_t>(peer.port()));
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
        fillers.push_back(fd);
    }
    // Lets the fillers' handshakes occupy the queue before the client tries; otherwise the client
    // might still get in.
    std::this_thread::sleep_for(100ms);
    SocketClient client;
    Seen seen;
    const auto start = std::chrono::steady_clock::now();
    client.ConnectAsync("127.0.0.1", peer.port(), seen.OnConnect(), seen.OnReceive(), false, 300ms);
    EXPECT_EQ(client.GetStatus(), SocketStatus::Connecting);
    ASSERT_TRUE(seen.WaitConnects(1));
    EXPECT_EQ(seen.connects[0], std::make_pair(false, SocketStatus::Connecting));
    // The clock starts before the call, so the measured time includes the whole 300 ms. An earlier
    // failure, such as a refused connect, would be caught here.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
    EXPECT_EQ(client.GetStatus(), SocketStatus::DisConnect);
    EXPECT_TRUE(log.Contains("TimedOut"));
    for (int fd : fillers)
        ::close(fd);
}

TEST_F(SocketClientTest, AReconnectStartsWithNoStaleBytes) {
    LoopbackPeer peer;
    SocketClient client;
    Seen seen;
    ConnectTo(peer, client, seen);
    // Half a frame, then the client reconnects of its own accord.
    Bytes stale = Frame(1, Text("never completed"));
    // These 12 bytes are a header announcing 15 body bytes and the first 4 of them. If they
    // survived the reconnect, the next 11 bytes, taken from the 13-byte fresh frame, would
    // complete the old one and arrive as command 1.
    peer.Write(Bytes(stale.begin(), stale.begin() + 12));
    // Gives the half frame time to reach the client's buffer; if it arrived too late, the test
    // would prove nothing.
    std::this_thread::sleep_for(50ms);
    client.Reconnect();
    ASSERT_TRUE(peer.Accept());
    ASSERT_TRUE(seen.WaitConnects(2));
    EXPECT_EQ(seen.connects[1], std::make_pair(true, SocketStatus::Connecting))
        << "a reconnect starts as a first connect";
    peer.Write(Frame(2, Text("fresh")));
    ASSERT_TRUE(seen.WaitFrames(1));
    // Waits a little longer so that a wrongly delivered extra frame would show up in the count
    // below.
    std::this_thread::sleep_for(50ms);
    std::lock_guard l(seen.m);
    ASSERT_EQ(seen.frames.size(), 1u);
    EXPECT_EQ(seen.frames[0], std::make_pair(2, Text("fresh")));
}

TEST_F(SocketClientTest, SendsFramesAndReusesTheirBuffers) {
    LoopbackPeer peer;
    SocketClient client;
    Seen seen;
    client.Send(1, Text("nowhere")); // no connection: nothing is sent
    ConnectTo(peer, client, seen);
    vt_test::Login login;
    login.set_player_id("p-17");
    login.set_level(12);
    std::string body = login.SerializeAsString();
    client.Send(10, Bytes(body.begin(), body.end()));
    // Eight header bytes plus the serialized message, exactly the frame the client should have
    // sent.
    Bytes frame = peer.Read(8 + body.size());
    ASSERT_EQ(frame.size(), 8 + body.size());
    int cmd = 0, len = 0;
    auto got = NetCoder::Decode(frame, cmd, len);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(cmd, 10);
    vt_test::Login back;
    ASSERT_TRUE(back.ParseFromArray(got->data(), static_cast<int>(got->size())));
    EXPECT_EQ(back.player_id(), "p-17");
    EXPECT_EQ(back.level(), 12);
    // Polls because the peer may have read the bytes before the client has put the buffer back in
    // its pool.
    ASSERT_TRUE(vt_test::StepUntilInTime([] {}, [&] { return client.SendPoolSize() == 1; }))
        << "the sent frame's buffer waits for reuse";
    client.Send(11, Text("again"));
    // 13 bytes are the header and the 5 letters. The log line checked next shows that this second
    // send took its buffer from the pool.
    EXPECT_EQ(peer.Read(13), Frame(11, Text("again")));
    EXPECT_TRUE(log.Contains("从队列中取出发送消息的SAEA"));
    client.DisConnect();
    // Disconnecting also empties the pool, so no buffer is carried over to a later connection.
    EXPECT_EQ(client.SendPoolSize(), 0u);
    EXPECT_EQ(client.GetStatus(), SocketStatus::DisConnect);
}

namespace {

// The facade on a running host: results come as deferred events, run on the main thread.
class NetKitTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Saves the kit registry and then clears it, so the App created here starts with none of
        // the kits registered earlier.
        saved = App::SaveKitRegistry();
        App::ClearKitRegistry();
        engine::GameObject::Create("App")->AddComponent<App>();
        // SetUp runs on the same thread as the test body, the one that pumps frames, so this is
        // the thread the handlers are expected on.
        mainThread = std::this_thread::get_id();
        App::Event()->AddEvent<bool, SocketStatus>(
            Define::Net::NET_CONNECT_COMPLETED,
            EventDelegate<bool, SocketStatus>([this](bool ok, SocketStatus s) {
                // Latches: one call from another thread leaves this false for the rest of the
                // test.
                onMain = onMain && std::this_thread::get_id() == mainThread;
                mainConnects.emplace_back(ok, s);
            }));
        App::Event()->AddEvent<bool, SocketStatus>(
            Define::Net::SUBNET_CONNECT_COMPLETED,
            EventDelegate<bool, SocketStatus>(
                [this](bool ok, SocketStatus s) { subConnects.emplace_back(ok, s); }));
        App::Event()->AddEvent<int, Bytes>(Define::Net::NET_RECEIVE,
                                           EventDelegate<int, Bytes>([this](int cmd, Bytes b) {
                                               onMain = onMain && std::this_thread::get_id() == mainThread;
                                               received.emplace_back(cmd, std::move(b));
                                           }));
    }
    void TearDown() override {
        // The engine goes down first, while this test's registry is still in place; the saved one
        // is put back only afterwards.
        EngineFixture::TearDown();
        App::RestoreKitRegistry(std::move(saved));
    }
    // Runs engine frames between checks of the condition. Deferred events are handled in those
    // frames, so a plain wait would never see them. The handlers run on this same thread, which is
    // why the result lists need no mutex.
    bool FramesUntil(const std::function<bool()>& done) {
        return vt_test::StepUntilInTime([] { engine::Engine::Instance().RunFrame(); }, done);
    }
    App::SavedKitRegistry saved;
    std::thread::id mainThread;
    bool onMain = true;
    std::vector<std::pair<bool, SocketStatus>> mainConnects, subConnects;
    std::vector<std::pair<int, Bytes>> received;
};

} // namespace

TEST_F(NetKitTest, ConnectAndReceiveArriveAsDeferredEventsOnTheMainThread) {
    LoopbackPeer peer;
    auto kit = std::make_shared<NetKit>();
    App::SetNet(kit);
    EXPECT_EQ(App::Net(), kit.get());
    EXPECT_EQ(kit->GetNetStatus(), SocketStatus::None);
    EXPECT_FALSE(kit->CheckConnect(true)) << "no client yet";
    engine::LogCapture log;
    kit->Connect("127.0.0.1", peer.port());
    ASSERT_TRUE(peer.Accept());
    ASSERT_TRUE(FramesUntil([&] { return !mainConnects.empty(); }));
    EXPECT_EQ(mainConnects[0], std::make_pair(true, SocketStatus::Connecting));
    EXPECT_TRUE(kit->CheckConnect(false));
    EXPECT_TRUE(log.Contains("NetConnect.Url: 127.0.0.1"));
    EXPECT_TRUE(log.Contains("NetConnect.onConnect: True"));

    vt_test::Chat chat;
    chat.set_text("hello");
    chat.add_recipients(3);
    std::string body = chat.SerializeAsString();
    peer.Write(Frame(20, Bytes(body.begin(), body.end())));
    ASSERT_TRUE(FramesUntil([&] { return !received.empty(); }));
    EXPECT_EQ(received[0].first, 20);
    vt_test::Chat back;
    ASSERT_TRUE(back.ParseFromArray(received[0].second.data(), static_cast<int>(received[0].second.size())));
    EXPECT_EQ(back.text(), "hello");

    kit->Send(21, chat);
    // The facade serializes the message itself, and the result must equal the frame built by hand
    // from the same message.
    EXPECT_EQ(peer.Read(8 + body.size()), Frame(21, Bytes(body.begin(), body.end())));

    peer.Close();
    ASSERT_TRUE(FramesUntil([&] { return mainConnects.size() == 2; }));
    EXPECT_EQ(mainConnects[1], std::make_pair(false, SocketStatus::DisConnect));
    EXPECT_TRUE(onMain);
    EXPECT_TRUE(subConnects.empty());

    // Not connected and not connecting: CheckConnect(true) starts one reconnect.
    EXPECT_FALSE(kit->CheckConnect(true));
    // Accepts either state because a loopback connect can complete before this line runs.
    // CheckConnect itself returned false, as it reports the state found, not the outcome of the
    // reconnect it started.
    EXPECT_TRUE(kit->IsConnecting() || kit->IsConnect());
    ASSERT_TRUE(peer.Accept());
    ASSERT_TRUE(FramesUntil([&] { return mainConnects.size() == 3; }));
    EXPECT_TRUE(kit->IsConnect());
    kit->DisConnect();
    EXPECT_EQ(kit->client, nullptr);
    // A deliberate disconnect drops the client, so the status goes back to None, unlike the
    // DisConnect reported when the peer closed.
    EXPECT_EQ(kit->GetNetStatus(), SocketStatus::None);
    kit->Send(22, chat); // no client: nothing happens
}

TEST_F(NetKitTest, TheSecondConnectionReportsUnderItsOwnEventAndAStalledConnectIsNotStartedTwice) {
    LoopbackPeer peer(/*backlog=*/0);
    NetKit sub;
    sub.Initialized(ConnectType::Sub);
    sub.Connect("127.0.0.1", peer.port());
    ASSERT_TRUE(peer.Accept());
    ASSERT_TRUE(FramesUntil([&] { return !subConnects.empty(); }));
    EXPECT_EQ(subConnects[0], std::make_pair(true, SocketStatus::Connecting));
    EXPECT_TRUE(mainConnects.empty());

    // A second Connect makes a new client; the first keeps its connection.
    std::shared_ptr<SocketClient> first = sub.client;
    sub.Connect("127.0.0.1", peer.port());
    EXPECT_NE(sub.client, first);
    EXPECT_TRUE(first->IsConnect());
    ASSERT_TRUE(peer.Accept());
    // Accepting the new connection is not enough; the second event is needed to show that it was
    // reported under the second connection's name.
    ASSERT_TRUE(FramesUntil([&] { return subConnects.size() == 2; }));

    // While a connect is under way, CheckConnect(true) starts no second one.
    std::shared_ptr<SocketClient> current = sub.client;
    NetKit stalled;
    LoopbackPeer full(/*backlog=*/0);
    int fillers[3];
    // Fills the accept queue as in the time-out test, which keeps the coming connect pending long
    // enough to be examined.
    for (int& fd : fillers) {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(static_cast<uint16_t>(full.port()));
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    }
    std::this_thread::sleep_for(100ms);
    stalled.Connect("127.0.0.1", full.port(), 5);
    // Compared after CheckConnect: the same pointer means the pending client was kept and no new
    // one was made.
    SocketClient* before = stalled.client.get();
    EXPECT_FALSE(stalled.CheckConnect(true));
    EXPECT_EQ(stalled.client.get(), before);
    EXPECT_EQ(stalled.GetNetStatus(), SocketStatus::Connecting);
    stalled.DisConnect();
    for (int fd : fillers)
        ::close(fd);
}
