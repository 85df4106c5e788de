// Base of the layout groups: padding, child alignment, the list of children it lays out (active rect
// children not asking to be ignored), and the layout inputs it reports for its own rectangle. Any
// change of a setting, of its size or of its children queues a layout pass.
#pragma once
#include <vector>

#include "engine/ui/ILayoutController.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class LayoutGroup : public UIBehaviour, public ILayoutElement, public ILayoutController {
public:
    LayoutGroup() = default;
    LayoutGroup(const LayoutGroup& o);

    RectOffset padding() const { return _padding; }
    void SetPadding(RectOffset p);
    TextAnchor childAlignment() const { return _childAlignment; }
    void SetChildAlignment(TextAnchor a);

    void CalculateLayoutInputHorizontal() override;
    float minWidth() const override { return _totalMin[0]; }
    float preferredWidth() const override { return _totalPreferred[0]; }
    float flexibleWidth() const override { return _totalFlexible[0]; }
    float minHeight() const override { return _totalMin[1]; }
    float preferredHeight() const override { return _totalPreferred[1]; }
    float flexibleHeight() const override { return _totalFlexible[1]; }
    int layoutPriority() const override { return 0; }
    bool IsLayoutGroup() const override { return true; }

    // Queues a layout pass for this group's layout root.
    void SetDirty();
    // Called once a frame: queues a pass when the set or order of laid-out children changed.
    void CheckChildren();

    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;
    void OnTransformChildrenChanged() override;

protected:
    const std::vector<RectTransform*>& rectChildren() const { return _rectChildren; }
    void CollectChildren();
    float GetTotalMinSize(int axis) const { return _totalMin[axis]; }
    float GetTotalPreferredSize(int axis) const { return _totalPreferred[axis]; }
    float GetTotalFlexibleSize(int axis) const { return _totalFlexible[axis]; }
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    // Offset from the start edge of `axis` for content of `requiredSpaceWithoutPadding`, by alignment.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float GetAlignmentOnAxis(int axis) const;
    // Places a child from the top-left edge: anchors on that edge, position and (when given) size.
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float scaleFactor = 1.f);
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size, float scaleFactor);

    template <class T> void SetProperty(T& field, T value) {
        if (field == value) return;
        field = value;
        SetDirty();
    }

private:
    uint64_t ChildrenSignature() const;
    RectOffset _padding;
    TextAnchor _childAlignment = TextAnchor::UpperLeft;
    std::vector<RectTransform*> _rectChildren; // valid during a layout pass only
    float _totalMin[2] = {0, 0};
    float _totalPreferred[2] = {0, 0};
    float _totalFlexible[2] = {0, 0};
    uint64_t _signature = 0;
};

} // namespace engine
