// Fades, disables and lets touches through a whole subtree: alpha multiplies every graphic below it,
// interactable off turns the selectables below non-interactable, blocks-raycasts off lets pointer rays
// pass through the graphics below. Nested groups combine unless one ignores its parents.
#pragma once
#include "engine/ui/UIBehaviour.h"

namespace engine {

class CanvasGroup : public UIBehaviour {
    VT_COMPONENT(CanvasGroup)
public:
    CanvasGroup() = default;
    CanvasGroup(const CanvasGroup& o) = default;

    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Combined values for an object: alpha product and the two flags over the enabled groups above
    // (the object's own included), stopping after a group that ignores its parents.
    static float AlphaFor(const GameObject* go);
    static bool InteractableFor(const GameObject* go);
    static bool BlocksRaycastsFor(const GameObject* go);
};

} // namespace engine
