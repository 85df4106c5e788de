// What every load handle of a resource package has: an identity (unique for the process), the address
// it loads, the operation state, and Release, which lets the package unload what only this handle
// kept in use. A released handle reads as invalid and gives no object. Handles do not cache anything.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/packages/AsyncOperationBase.h"

namespace engine {

class HandleBase : public AsyncOperationBase {
public:
    explicit HandleBase(std::string location);
    ~HandleBase() override = default;
    HandleBase(const HandleBase&) = delete;
    HandleBase& operator=(const HandleBase&) = delete;

    uint32_t Identity() const { return _identity; }
    const std::string& Location() const { return _location; }
    bool IsValid() const { return !_released; }
    // Safe to call twice; the second call does nothing.
    void Release();

    // Set by the package: runs once, on the first Release.
    void SetReleaseHook(std::function<void()> hook) { _onRelease = std::move(hook); }

protected:
    virtual void OnRelease() {}

private:
    uint32_t _identity;
    std::string _location;
    bool _released = false;
    std::function<void()> _onRelease;
};

} // namespace engine
