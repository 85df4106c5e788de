// Scripted component: enabled flag, Start once before its first Update while active and enabled,
// Update and LateUpdate every frame, and the application pause, focus and quit notices.
// Update order: ExecutionOrder first (lower runs earlier), then creation order (Engine.h lists the order).
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/core/Component.h"

namespace engine {

class Behaviour : public Component {
public:
    Behaviour();
    Behaviour(const Behaviour& o);
    ~Behaviour() override;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool on);
    bool IsEnabledSelf() const override { return _enabled; }
    bool isActiveAndEnabled() const;
    bool HasStarted() const { return _started; }

    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool focused) {}
    virtual void OnApplicationQuit() {}

    int ExecutionOrder() const { return _executionOrder; }
    uint64_t CreationSeq() const { return _seq; }

protected:
    // Set in a constructor; see Engine.h for the values the engine's own behaviours use.
    void SetExecutionOrder(int order);

private:
    friend class Engine;
    bool _enabled = true;
    bool _started = false;
    int _executionOrder = 0;
    uint64_t _seq = 0;
    size_t _loopIndex = SIZE_MAX; // entry in the engine's behaviour list
};

} // namespace engine
