// Lays children out in a row or a column: spacing between them, whether the group sets their sizes
// (control flags), whether they share the leftover space (force-expand flags), whether their scale
// counts, and an optional reversed order.
#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    HorizontalOrVerticalLayoutGroup() = default;
    HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup& o) = default;

    float spacing() const { return _spacing; }
    void SetSpacing(float v) { SetProperty(_spacing, v); }
    bool childForceExpandWidth() const { return _forceExpand[0]; }
    bool childForceExpandHeight() const { return _forceExpand[1]; }
    bool childControlWidth() const { return _control[0]; }
    bool childControlHeight() const { return _control[1]; }
    bool childScaleWidth() const { return _scale[0]; }
    bool childScaleHeight() const { return _scale[1]; }
    bool reverseArrangement() const { return _reverse; }
    void SetChildForceExpandWidth(bool v) { SetProperty(_forceExpand[0], v); }
    void SetChildForceExpandHeight(bool v) { SetProperty(_forceExpand[1], v); }
    void SetChildControlWidth(bool v) { SetProperty(_control[0], v); }
    void SetChildControlHeight(bool v) { SetProperty(_control[1], v); }
    void SetChildScaleWidth(bool v) { SetProperty(_scale[0], v); }
    void SetChildScaleHeight(bool v) { SetProperty(_scale[1], v); }
    void SetReverseArrangement(bool v) { SetProperty(_reverse, v); }

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(RectTransform* child, int axis, bool control, bool forceExpand, float& min,
                       float& preferred, float& flexible) const;
    float _spacing = 0;
    bool _forceExpand[2] = {true, true};
    bool _control[2] = {true, true};
    bool _scale[2] = {false, false};
    bool _reverse = false;
};

} // namespace engine
