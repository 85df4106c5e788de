/*
 * Numbers handles from 1 with an atomic counter and runs their one-time release.
 */
#include "engine/packages/HandleBase.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<uint32_t> gNextIdentity{1};
}

HandleBase::HandleBase(std::string location) : _identity(gNextIdentity++), _location(std::move(location)) {}

void HandleBase::Release() {
    if (_released) return;
    // Set first, so a Release called again from OnRelease or the hook returns at once.
    _released = true;
    OnRelease();
    if (auto hook = std::move(_onRelease)) hook();
}

} // namespace engine
