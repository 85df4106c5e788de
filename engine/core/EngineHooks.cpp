#include "engine/core/EngineHooks.h"

#include "engine/core/Engine.h"

namespace engine {

bool EngineHooks::BeginInstall() {
    Engine& e = Engine::Instance();
    if (_installed && _generation == e.Generation()) return false;
    // After a reset the engine has already dropped them; after a plain Init it has not.
    for (int id : _ids)
        if (id) e.RemoveSystem(id);
    _ids.clear();
    _installed = true;
    _generation = e.Generation();
    return true;
}

int EngineHooks::Keep(int id) {
    _ids.push_back(id);
    return id;
}

} // namespace engine
