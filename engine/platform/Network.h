// Whether this machine can reach a network: it can when the kernel's routing table holds a default
// route, IPv4 or IPv6, that is up, not a reject route and not on the loopback interface. Read again
// at every ask, so a cable pulled or a link come back is seen at the next one. Nothing is sent.
// Tests pin the answer with SetReachabilityOverride.
#pragma once
#include <optional>
#include <string>

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Network {
public:
    static NetworkReachability InternetReachability();
    // Pins the answer; none goes back to the routing table.
    static void SetReachabilityOverride(std::optional<NetworkReachability> pinned);
    // The check on the routing tables' text, in the kernel's /proc/net/route and
    // /proc/net/ipv6_route forms.
    static bool HasDefaultRoute(const std::string& ipv4Routes, const std::string& ipv6Routes);
};

} // namespace engine
