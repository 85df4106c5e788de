// The SDK core's network check: the network counts as available unless the engine reports it as
// not reachable.
#pragma once

namespace Olvo {

class NetworkUtil {
public:
    static bool IsNetAvailable();
};

} // namespace Olvo
