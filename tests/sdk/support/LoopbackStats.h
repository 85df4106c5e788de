// Reads what the loopback test server saw (/__stats): the paths asked for and the POST bodies.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "engine/web/TestHttpServer.h"
#include "engine/web/WebRequest.h"

namespace vt_test {

inline nlohmann::json ServerStats(const TestHttpServer& server) {
    auto probe = engine::WebRequest::Get(server.Url("/__stats"));
    bool done = false;
    probe->Send([&](engine::WebRequest&) { done = true; });
    if (!PollUntil([&] { return done; })) return {};
    auto stats = nlohmann::json::parse(probe->text(), nullptr, false);
    return stats.is_object() ? stats : nlohmann::json{};
}

inline int RequestsFor(const TestHttpServer& server, const std::string& path) {
    int n = 0;
    for (auto& p : ServerStats(server).value("requests", nlohmann::json::array()))
        if (p == path) ++n;
    return n;
}

} // namespace vt_test
