/*
 * Registers the component's loadable setting and, when enabled, supplies an event system if none
 * is current.
 */
#include "engine/ui/GraphicRaycaster.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"

namespace engine {

VT_REGISTER_COMPONENT(GraphicRaycaster, [](FieldReader& r, GraphicRaycaster& g) {
    r.Read("ignoreReversedGraphics", g.ignoreReversedGraphics);
})

void GraphicRaycaster::OnEnable() {
    // Before the engine is initialised, enabling a raycaster creates no objects, and an existing
    // event system is kept.
    if (!Engine::Instance().IsInitialised() || EventSystem::current()) return;
    GameObject* go = GameObject::Create("EventSystem");
    go->AddComponent<EventSystem>();
    GameObject::DontDestroyOnLoad(go);
}

} // namespace engine
