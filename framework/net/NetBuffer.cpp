/*
 * Received bytes are appended behind _endIndex and frames are taken from _readIndex, so the range
 * between the two has arrived but is not yet decoded. AddBuffer makes room by moving that range to
 * the front and grows the vector only if this is not enough. TryToDecode steps past each whole
 * frame and leaves a partial one for the next chunk. Decoding after each chunk keeps the rest
 * shorter than one full frame, which the size limit relies on.
 */
#include "framework/net/NetBuffer.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "framework/core/LogKit.h"
#include "framework/net/NetCoder.h"

NetBuffer::NetBuffer(int maxFrameSize) : _buffer(InitialSize), _maxFrameSize(std::max(0, maxFrameSize)) {}

NetBuffer::NetBuffer() : NetBuffer(NetCoder::MaxFrameSize()) {}

bool NetBuffer::AddBuffer(std::span<const uint8_t> buffer, int len) {
    if (len <= 0) return true;
    if (static_cast<size_t>(len) > buffer.size()) len = static_cast<int>(buffer.size());
    const int64_t limit = int64_t{NetCoder::HEAD_LEN} + _maxFrameSize + MaxChunk;
    const int unread = _endIndex - _readIndex;
    if (int64_t{unread} + len > limit) {
        LogKit::E("AddBuffer: " + std::to_string(unread + int64_t{len}) + " bytes pass the limit of " +
                  std::to_string(limit));
        return false;
    }
    if (static_cast<int>(_buffer.size()) - _endIndex < len) {
        // The old and new ranges can overlap, hence memmove. With 50 bytes of storage, _readIndex
        // 40, _endIndex 45 and len 20, the 5 unread bytes move to the front and 45 bytes are free,
        // so nothing grows.
        std::memmove(_buffer.data(), _buffer.data() + _readIndex, static_cast<size_t>(unread));
        _readIndex = 0;
        _endIndex = unread;
        LogKit::I("AddBuffer 重置 _readIndex = 0 _endIndex = " + std::to_string(_endIndex) +
                  " len = " + std::to_string(len));
        if (static_cast<int>(_buffer.size()) - _endIndex < len) {
            // Doubles until the chunk fits: 5 unread bytes and len 100 take 50 to 200. Capping at
            // the limit still leaves room, because the sum was checked against it above.
            size_t size = _buffer.size();
            while (size < static_cast<size_t>(_endIndex + len))
                size *= 2;
            _buffer.resize(std::min<size_t>(size, static_cast<size_t>(limit)));
        }
    }
    std::memcpy(_buffer.data() + _endIndex, buffer.data(), static_cast<size_t>(len));
    _endIndex += len;
    LogKit::I("AddBuffer _readIndex = " + std::to_string(_readIndex) +
              " _endIndex = " + std::to_string(_endIndex) +
              " buffer.Length = " + std::to_string(buffer.size()) + " len = " + std::to_string(len));
    return true;
}

NetBuffer::Result NetBuffer::TryToDecode(const ReceiveCallback& onReceive) {
    for (;;) {
        std::span<const uint8_t> unread(_buffer.data() + _readIndex,
                                        static_cast<size_t>(_endIndex - _readIndex));
        int cmd = 0, datalen = 0;
        NetCoder::Header header = NetCoder::ReadHeader(unread, _maxFrameSize, cmd, datalen);
        if (header == NetCoder::Header::Incomplete) return Result::Ok;
        if (header == NetCoder::Header::BadLength) {
            LogKit::E("Client : bad frame length " + std::to_string(datalen) + " (cmd " +
                      std::to_string(cmd) + ", largest " + std::to_string(_maxFrameSize) + ")");
            // _readIndex stays on the bad header, so another call gives the same result until
            // Clear.
            return Result::ProtocolError;
        }
        std::optional<std::vector<uint8_t>> body = NetCoder::Decode(unread, cmd, datalen, _maxFrameSize);
        if (!body) return Result::Ok;
        // Moved before the callback runs, so this frame cannot be decoded twice; the body is a
        // copy and does not depend on _buffer.
        _readIndex += NetCoder::HEAD_LEN + datalen;
        LogKit::I("Client : receive message cmd : " + std::to_string(cmd) +
                  " dataLen : " + std::to_string(datalen) + " body : " + NetCoder::Hex(*body));
        if (onReceive) onReceive(cmd, std::move(*body));
    }
}

void NetBuffer::Clear() {
    // Only the indexes go back; the storage keeps the size it has grown to.
    _readIndex = 0;
    _endIndex = 0;
}
