/*
 * Combines the enabled groups from an object up to the root by one shared walk, with a small
 * function for each value.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/assets/ComponentRegistry.h"

#include "engine/core/GameObject.h"

namespace engine {

VT_REGISTER_COMPONENT(CanvasGroup, [](FieldReader& r, CanvasGroup& g) {
    r.Read("alpha", g.alpha);
    r.Read("interactable", g.interactable);
    r.Read("blocksRaycasts", g.blocksRaycasts);
    r.Read("ignoreParentGroups", g.ignoreParentGroups);
})

namespace {
// Stops when f returns false or after a group that ignores its parents. A null object visits
// nothing, so callers return their defaults: 1 or true.
template <class F> void ForEachGroup(const GameObject* go, F&& f) {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        for (auto& c : t->gameObject()->components()) {
            auto* g = dynamic_cast<CanvasGroup*>(c.get());
            if (!g || !g->enabled()) continue;
            if (!f(*g) || g->ignoreParentGroups) return;
        }
    }
}
} // namespace

float CanvasGroup::AlphaFor(const GameObject* go) {
    float a = 1.f;
    ForEachGroup(go, [&](const CanvasGroup& g) {
        a *= g.alpha;
        return true;
    });
    return a;
}

bool CanvasGroup::InteractableFor(const GameObject* go) {
    bool on = true;
    ForEachGroup(go, [&](const CanvasGroup& g) {
        // Plain assignment is enough: the first group that is off ends the walk, so the result is
        // true only if no visited group was off.
        on = g.interactable;
        return on;
    });
    return on;
}

bool CanvasGroup::BlocksRaycastsFor(const GameObject* go) {
    bool on = true;
    ForEachGroup(go, [&](const CanvasGroup& g) {
        on = g.blocksRaycasts;
        return on;
    });
    return on;
}

} // namespace engine
