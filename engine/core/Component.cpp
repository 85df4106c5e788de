/*
 * Deletes a component through whatever owns it: directly when it has no game object, with the
 * whole object for a transform, otherwise through the object's component list.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const { return _gameObject ? _gameObject->transform() : nullptr; }

void Component::DestroyNow() {
    if (!_gameObject) {
        delete this;
        return;
    }
    if (_gameObject->transform() == this) {
        // A transform goes only with its object.
        Object::DestroyImmediate(_gameObject);
        return;
    }
    _gameObject->RemoveComponent(this);
}

} // namespace engine
