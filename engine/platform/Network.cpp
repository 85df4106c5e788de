/*
 * Answers whether a default route exists by parsing the kernel's two routing tables, unless an
 * override is pinned. The parsers work on plain text, so HasDefaultRoute can be fed tables without
 * touching the system. Only the pinned value is shared state, and g_mutex guards it.
 */
#include "engine/platform/Network.h"

#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

namespace engine {

namespace {

// Bits of the flags column, which is hexadecimal: 0003 has the up bit and passes, 0201 is up but
// also a reject route and fails.
constexpr unsigned long RouteUp = 0x0001;
constexpr unsigned long RouteReject = 0x0200;

std::mutex g_mutex;
std::optional<NetworkReachability> g_pinned;

// A table that cannot be opened reads as empty text, which holds no default route.
std::string ReadAll(const char* path) {
    std::ifstream in(path);
    if (!in) return {};
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream s(line);
    for (std::string f; s >> f;)
        out.push_back(f);
    return out;
}

// An empty field is not zero, so a missing value cannot pass for a default destination.
bool AllZero(const std::string& hex) {
    return !hex.empty() && hex.find_first_not_of('0') == std::string::npos;
}

// Text that is no hex number gives 0; the up bit is then clear and the row is passed over.
unsigned long Hex(const std::string& text) {
    try {
        return std::stoul(text, nullptr, 16);
    } catch (...) {
        return 0;
    }
}

// Iface Destination Gateway Flags RefCnt Use Metric Mask ...; the first line names the columns.
bool Ipv4Default(const std::string& table) {
    std::istringstream in(table);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        auto f = Fields(line);
        // The size check comes first because the mask is read from f[7].
        if (f.size() < 8 || f[0] == "lo") continue;
        unsigned long flags = Hex(f[3]);
        if (AllZero(f[1]) && AllZero(f[7]) && (flags & RouteUp) && !(flags & RouteReject)) return true;
    }
    return false;
}

// Destination, prefix length, source, source length, next hop, metric, refs, use, flags, iface.
bool Ipv6Default(const std::string& table) {
    // Unlike the IPv4 table, this one has no heading line, so the first line is parsed too.
    std::istringstream in(table);
    for (std::string line; std::getline(in, line);) {
        auto f = Fields(line);
        if (f.size() < 10 || f[9] == "lo") continue;
        unsigned long flags = Hex(f[8]);
        if (AllZero(f[0]) && AllZero(f[1]) && (flags & RouteUp) && !(flags & RouteReject)) return true;
    }
    return false;
}

} // namespace

bool Network::HasDefaultRoute(const std::string& ipv4Routes, const std::string& ipv6Routes) {
    return Ipv4Default(ipv4Routes) || Ipv6Default(ipv6Routes);
}

NetworkReachability Network::InternetReachability() {
    {
        std::lock_guard lock(g_mutex);
        if (g_pinned) return *g_pinned;
    }
    // A found route is reported as local area network whatever the link is; the carrier value can
    // only come from the override.
    return HasDefaultRoute(ReadAll("/proc/net/route"), ReadAll("/proc/net/ipv6_route"))
               ? NetworkReachability::ReachableViaLocalAreaNetwork
               : NetworkReachability::NotReachable;
}

void Network::SetReachabilityOverride(std::optional<NetworkReachability> pinned) {
    std::lock_guard lock(g_mutex);
    g_pinned = pinned;
}

} // namespace engine
