/*
 * Owns the current SocketClient and forwards calls to it. The short Connect supplies callbacks
 * that pass results to the event bus, then uses the long one, which sets the previous client aside
 * and starts a new one. Disconnect keeps the client, so Reconnect can use its stored address;
 * DisConnect gives it up, after which sending and reconnecting do nothing until the next Connect.
 */
#include "framework/net/NetKit.h"

#include <chrono>

#include "framework/core/App.h"
#include "framework/core/Define.h"
#include "framework/core/EventKit.h"
#include "framework/core/LogKit.h"
#include "framework/net/NetCoder.h"

NetKit::~NetKit() {
    DisConnect();
    // DisConnect handles only the current client; those set aside end their connections in their
    // destructors, once nobody else holds them.
    _earlier.clear();
}

void NetKit::Connect(const std::string& host, int port, int timeout) {
    LogKit::I("========================链接服务器=========================");
    LogKit::I("NetConnect.Url: " + host);
    LogKit::I("NetConnect.port: " + std::to_string(port));
    // The callbacks run on the socket thread: they hold no pointer to the kit and only queue events.
    const char* connectEvent = _connectType == ConnectType::Sub ? Define::Net::SUBNET_CONNECT_COMPLETED
                                                                : Define::Net::NET_CONNECT_COMPLETED;
    // The event name is chosen here and captured by value, so changing the connect type later does
    // not affect a connection already started. Received messages use the same event for both
    // types.
    Connect(
        host, port, timeout,
        [connectEvent](bool success, SocketStatus status) {
            LogKit::I(std::string("NetConnect.onConnect: ") + (success ? "True" : "False"));
            // The bus is looked up when the result arrives, and the result is discarded if there
            // is none by then.
            if (EventKit* events = App::Event())
                events->DispatchEvent<bool, SocketStatus>(connectEvent, success, status, true);
        },
        [](int cmd, std::vector<uint8_t> body) {
            LogKit::I("NetConnect.onReceive: " + NetCoder::Hex(body));
            if (EventKit* events = App::Event())
                events->DispatchEvent<int, std::vector<uint8_t>>(Define::Net::NET_RECEIVE, cmd,
                                                                 std::move(body), true);
        });
}

void NetKit::Connect(const std::string& host, int port, int timeout, SocketClient::ConnectCallback onConnect,
                     SocketClient::ReceiveCallback onReceive) {
    if (client) _earlier.push_back(std::move(client));
    client = std::make_shared<SocketClient>();
    // A time-out of 0 or less becomes 30 seconds.
    client->ConnectAsync(host, port, std::move(onConnect), std::move(onReceive), false,
                         std::chrono::seconds(timeout > 0 ? timeout : DefaultConnectTimeout));
}

void NetKit::Send(int cmd, const google::protobuf::MessageLite& message) {
    if (!client) return;
    std::string bytes = message.SerializeAsString();
    client->Send(cmd, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

void NetKit::Reconnect() {
    if (client) client->Reconnect();
}

void NetKit::Disconnect() {
    // The client is kept, together with its address and callbacks.
    if (client) client->DisConnect();
}

void NetKit::DisConnect() {
    if (!client) return;
    client->DisConnect();
    client.reset();
}

bool NetKit::CheckConnect(bool reconnect) {
    if (!client) return false;
    if (client->IsConnect()) return true;
    // The answer is still false when a reconnect starts here, as its result comes later through
    // the connect callback. The IsConnecting test keeps repeated calls from cutting off an attempt
    // that is under way.
    if (!client->IsConnecting() && reconnect) client->Reconnect();
    return false;
}
