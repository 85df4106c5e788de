// Overrides the layout inputs of its object (any value below 0 keeps the others' opinion), or keeps
// the object out of its parent's layout group altogether.
#pragma once
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

// Holds fixed answers to the layout system's size questions and requests a rebuild when they may
// have changed. Each setter goes through Set, which compares, stores and calls SetDirty; being
// enabled, disabled or moved to another parent does the same without comparing.
class LayoutElement : public UIBehaviour, public ILayoutElement {
    VT_COMPONENT(LayoutElement)
public:
    LayoutElement() = default;
    LayoutElement(const LayoutElement& o) = default;

    bool ignoreLayout() const override { return _ignoreLayout; }
    float minWidth() const override { return _min[0]; }
    float minHeight() const override { return _min[1]; }
    float preferredWidth() const override { return _preferred[0]; }
    float preferredHeight() const override { return _preferred[1]; }
    float flexibleWidth() const override { return _flexible[0]; }
    float flexibleHeight() const override { return _flexible[1]; }
    int layoutPriority() const override { return _priority; }

    void SetIgnoreLayout(bool v) { Set(_ignoreLayout, v); }
    void SetMinWidth(float v) { Set(_min[0], v); }
    void SetMinHeight(float v) { Set(_min[1], v); }
    void SetPreferredWidth(float v) { Set(_preferred[0], v); }
    void SetPreferredHeight(float v) { Set(_preferred[1], v); }
    void SetFlexibleWidth(float v) { Set(_flexible[0], v); }
    void SetFlexibleHeight(float v) { Set(_flexible[1], v); }
    void SetLayoutPriority(int v) { Set(_priority, v); }

    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }
    void OnTransformParentChanged() override { SetDirty(); }

private:
    // Equal values return early, so assigning the same size every frame causes no rebuilds.
    template <class T> void Set(T& f, T v) {
        if (f == v) return;
        f = v;
        SetDirty();
    }
    void SetDirty();
    bool _ignoreLayout = false;
    // Index 0 is the width and 1 the height, here and in the two arrays below.
    float _min[2] = {-1, -1};
    float _preferred[2] = {-1, -1};
    float _flexible[2] = {-1, -1};
    // One above the interface's default of 0, so these values win over components that keep that
    // default.
    int _priority = 1;
};

} // namespace engine
