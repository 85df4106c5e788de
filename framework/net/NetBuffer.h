// Reassembles frames from the chunks a connection receives. The buffer starts small and grows with
// the frame being received, up to one largest body plus its header and one chunk; a header that
// announces a negative body or one past the largest is refused before it sizes anything. Used by
// one thread at a time (the connection's socket thread).
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

class NetBuffer {
public:
    static constexpr int InitialSize = 50;
    // The largest chunk handed to AddBuffer in one call (a connection's receive buffer).
    static constexpr int MaxChunk = 4096;

    using ReceiveCallback = std::function<void(int cmd, std::vector<uint8_t> body)>;
    enum class Result { Ok, ProtocolError };

    explicit NetBuffer(int maxFrameSize);
    NetBuffer();

    // Appends the first `len` bytes of `buffer`. False (nothing added) when the unread bytes and the
    // chunk would pass the limit, which only a caller that skips TryToDecode or hands in more than
    // MaxChunk bytes at once can reach.
    bool AddBuffer(std::span<const uint8_t> buffer, int len);
    // Delivers every complete frame, in order. ProtocolError for a header with a bad length: the
    // connection cannot be resynchronised and must be dropped.
    Result TryToDecode(const ReceiveCallback& onReceive);
    // Forgets every byte not yet decoded (a new connection starts clean).
    void Clear();

    int UnreadCount() const { return _endIndex - _readIndex; }
    int Capacity() const { return static_cast<int>(_buffer.size()); }
    int MaxFrameSize() const { return _maxFrameSize; }

private:
    std::vector<uint8_t> _buffer;
    int _readIndex = 0;
    int _endIndex = 0;
    int _maxFrameSize;
};
