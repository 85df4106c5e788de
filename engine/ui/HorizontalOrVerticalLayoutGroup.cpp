/*
 * Measures and places children in a row or a column, with one code path for both directions.
 * CalcAlongAxis adds up the children's min, preferred and flexible sizes into the group's totals,
 * and SetChildrenAlongAxis reads those totals back to divide the real size, so the calculation for
 * an axis must run before its layout. Both take child sizes from GetChildSizes, which keeps
 * measuring and placing in agreement.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/ui/LayoutUtility.h"

namespace engine {

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis, bool control,
                                                    bool forceExpand, float& min, float& preferred,
                                                    float& flexible) const {
    // A child whose size the group does not control counts with its current size as both min and
    // preferred, so it neither shrinks nor grows by itself.
    if (!control) {
        min = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Force-expand gives a child a share of at least 1 but keeps a larger one of its own.
    if (forceExpand) flexible = std::max(flexible, 1.f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float combinedPadding = axis == 0 ? padding().horizontal() : padding().vertical();
    bool control = _control[axis];
    bool useScale = _scale[axis];
    bool forceExpand = _forceExpand[axis];
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // True for the axis across the stacking direction: height in a row, width in a column. There
    // the largest child decides the total; along the stacking direction sizes add up.
    bool alongOtherAxis = isVertical ^ (axis == 1);
    const auto& children = rectChildren();
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        GetChildSizes(child, axis, control, forceExpand, min, preferred, flexible);
        if (useScale) {
            float s = axis == 0 ? child->localScale().x : child->localScale().y;
            min *= s;
            preferred *= s;
            flexible *= s;
        }
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + _spacing;
            totalPreferred += preferred + _spacing;
            totalFlexible += flexible;
        }
    }
    // The loop adds a spacing after each child, so the last is removed: three children of 50 with
    // spacing 10 sum to 180 and need 170. An empty group added none.
    if (!alongOtherAxis && !children.empty()) {
        totalMin -= _spacing;
        totalPreferred -= _spacing;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    float size = axis == 0 ? rt->rect().width : rt->rect().height;
    bool control = _control[axis];
    bool useScale = _scale[axis];
    bool forceExpand = _forceExpand[axis];
    float alignment = GetAlignmentOnAxis(axis);
    bool alongOtherAxis = isVertical ^ (axis == 1);
    const auto& children = rectChildren();
    int count = static_cast<int>(children.size());
    auto scaleOf = [&](RectTransform* c) {
        return useScale ? (axis == 0 ? c->localScale().x : c->localScale().y) : 1.f;
    };
    if (alongOtherAxis) {
        float inner = size - (axis == 0 ? padding().horizontal() : padding().vertical());
        for (RectTransform* child : children) {
            float min, preferred, flexible;
            GetChildSizes(child, axis, control, forceExpand, min, preferred, flexible);
            float scale = scaleOf(child);
            // The child fills the inner size within its limits: with 100 available, a child of min
            // 20 and preferred 50 gets 50, or 100 if it is flexible.
            float required = std::clamp(inner, min, flexible > 0 ? size : preferred);
            float start = GetStartOffset(axis, required * scale);
            if (control) {
                SetChildAlongAxis(child, axis, start, required, scale);
            } else {
                float own = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
                // An uncontrolled child keeps its size and is aligned in its slot: 40 wide in a
                // slot of 100 at alignment 0.5 moves by 30.
                SetChildAlongAxis(child, axis, start + (required - own) * alignment, scale);
            }
        }
        return;
    }
    float pos = axis == 0 ? padding().left : padding().top;
    float flexibleMultiplier = 0;
    float surplus = size - GetTotalPreferredSize(axis);
    if (surplus > 0) {
        // When no child can grow, the whole block is aligned instead. Padding is removed from the
        // total because GetStartOffset is given content size alone, as in the branch above.
        if (GetTotalFlexibleSize(axis) == 0)
            pos = GetStartOffset(axis, GetTotalPreferredSize(axis) -
                                           (axis == 0 ? padding().horizontal() : padding().vertical()));
        else if (GetTotalFlexibleSize(axis) > 0)
            flexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
    }
    float minMaxLerp = 0;
    // Below the preferred total, children shrink in step: size 150 between min 100 and preferred
    // 200 gives 0.5, halfway for each. Equal totals are skipped to avoid dividing by zero, and 0
    // then fits because min and preferred agree.
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
        minMaxLerp = std::clamp(
            (size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)), 0.f, 1.f);
    for (int k = 0; k < count; ++k) {
        // Reversal changes the order of placement, not the child list, and applies along the
        // stacking direction.
        RectTransform* child = children[_reverse ? count - 1 - k : k];
        float min, preferred, flexible;
        GetChildSizes(child, axis, control, forceExpand, min, preferred, flexible);
        float scale = scaleOf(child);
        float childSize = min + (preferred - min) * minMaxLerp + flexible * flexibleMultiplier;
        if (control) {
            SetChildAlongAxis(child, axis, pos, childSize, scale);
        } else {
            float own = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
            SetChildAlongAxis(child, axis, pos + (childSize - own) * alignment, scale);
        }
        // Advances by the scaled slot rather than the child's own size, so an uncontrolled child
        // does not shift those after it.
        pos += childSize * scale + _spacing;
    }
}

} // namespace engine
