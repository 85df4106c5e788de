/*
 * Keeps each behaviour on the engine's per-frame list for its lifetime and turns changes of the
 * enabled flag into matched OnEnable and OnDisable calls while its object is active.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Behaviour::Behaviour() { Engine::Instance().RegisterBehaviour(this); }

Behaviour::Behaviour(const Behaviour& o) : Component(o), _enabled(o._enabled), _executionOrder(o._executionOrder) {
    // The copy starts unawakened and unstarted with its own sequence number, so it gets its own
    // Start.
    Engine::Instance().RegisterBehaviour(this);
}

Behaviour::~Behaviour() { Engine::Instance().UnregisterBehaviour(this); }

void Behaviour::SetExecutionOrder(int order) {
    if (order == _executionOrder) return;
    _executionOrder = order;
    Engine::Instance().RegisterBehaviour(nullptr); // marks the order dirty
}

bool Behaviour::isActiveAndEnabled() const {
    return _enabled && gameObject() && gameObject()->activeInHierarchy();
}

void Behaviour::SetEnabled(bool on) {
    if (_enabled == on) return;
    _enabled = on;
    GameObject* go = gameObject();
    if (!go || !go->activeInHierarchy()) return;
    if (on) {
        if (!IsAwake()) return; // wakes with its object
        if (!_enabledNotified) {
            // Set before the callback, so an OnEnable that disables the behaviour again still gets
            // its OnDisable.
            _enabledNotified = true;
            Engine::Guard("OnEnable", [&] { OnEnable(); });
        }
    } else if (_enabledNotified) {
        _enabledNotified = false;
        Engine::Guard("OnDisable", [&] { OnDisable(); });
    }
}

} // namespace engine
