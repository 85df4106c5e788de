// Base of the UI components: the notices a rect transform sends to the components on its object
// (its size changed, its parent or children changed, a canvas group above changed).
// It adds no per-frame work of its own; derived components override only what they react to.
#pragma once
#include "engine/core/Behaviour.h"

namespace engine {

class RectTransform;

class UIBehaviour : public Behaviour {
public:
    UIBehaviour() = default;
    UIBehaviour(const UIBehaviour& o) : Behaviour(o) {}

    virtual void OnRectTransformDimensionsChange() {}
    virtual void OnTransformParentChanged() {}
    virtual void OnTransformChildrenChanged() {}
    virtual void OnCanvasGroupChanged() {}

    // The rect transform of this object, or null when it still has a plain transform.
    RectTransform* rectTransform() const;
};

} // namespace engine
