// The socket facade for one connection role (the host's Net and SubNet slots): connects a new
// SocketClient and turns its results into deferred events on the event bus, so subscribers run on
// the main thread at the next drain: "NET_CONNECT_COMPLETED" (or "SUBNET_CONNECT_COMPLETED") with
// (bool success, SocketStatus) and "NET_RECEIVE" with (int cmd, body bytes). Bodies are protocol
// buffers messages. Nothing reconnects by itself except CheckConnect(true).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <google/protobuf/message_lite.h>

#include "framework/net/SocketClient.h"

enum class ConnectType : int32_t { Main = 0, Sub = 1 };

class NetKit {
public:
    static constexpr int DefaultConnectTimeout = 30; // seconds

    ~NetKit();

    void Initialized(ConnectType connectType) { _connectType = connectType; }
    ConnectType GetConnectType() const { return _connectType; }

    // With the kit's own callbacks (the events above). The time-out is in seconds.
    void Connect(const std::string& host, int port, int timeout = DefaultConnectTimeout);
    // A new client each time; a client connected before keeps its connection until the kit goes.
    void Connect(const std::string& host, int port, int timeout, SocketClient::ConnectCallback onConnect,
                 SocketClient::ReceiveCallback onReceive);
    // Sends the message's serialised bytes; nothing without a client.
    void Send(int cmd, const google::protobuf::MessageLite& message);

    void Reconnect();
    void Disconnect();
    // Disconnects the client and drops it. Dispose does the same.
    void DisConnect();
    void Dispose() { DisConnect(); }

    // True when connected; otherwise starts a reconnect when asked and none is under way.
    bool CheckConnect(bool reconnect);
    bool IsConnect() const { return client && client->IsConnect(); }
    bool IsConnecting() const { return client && client->IsConnecting(); }
    SocketStatus GetNetStatus() const { return client ? client->GetStatus() : SocketStatus::None; }

    std::shared_ptr<SocketClient> client;

private:
    ConnectType _connectType = ConnectType::Main;
    std::vector<std::shared_ptr<SocketClient>> _earlier;
};
