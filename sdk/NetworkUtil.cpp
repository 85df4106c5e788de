#include "sdk/NetworkUtil.h"

#include "engine/platform/Network.h"

namespace Olvo {

bool NetworkUtil::IsNetAvailable() {
    return engine::Network::InternetReachability() != engine::NetworkReachability::NotReachable;
}

} // namespace Olvo
