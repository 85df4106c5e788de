/*
 * Reads the settings of the layout groups and supplies what they share: the child list, the totals
 * per axis, alignment and the placing of a child. A pass first gathers children in the horizontal
 * input step; positions are then worked out with GetStartOffset and applied with
 * SetChildAlongAxis. Outside a pass, callbacks and a signature of the children detect changes and
 * mark the rectangle for rebuilding.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

namespace {
const std::vector<std::string> kAnchors = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                           "MiddleLeft", "MiddleCenter", "MiddleRight",
                                           "LowerLeft",  "LowerCenter",  "LowerRight"};
void ReadGroupBase(FieldReader& r, LayoutGroup& g) {
    std::vector<int> pad;
    if (r.Read("padding", pad)) {
        // The four numbers are left, right, top, bottom; any other count reports an error and
        // keeps the present padding.
        if (pad.size() == 4)
            g.SetPadding({pad[0], pad[1], pad[2], pad[3]});
        else
            r.Error("padding: expected [left, right, top, bottom]");
    }
    TextAnchor a = g.childAlignment();
    if (r.ReadEnum("childAlignment", a, kAnchors)) g.SetChildAlignment(a);
}
void ReadLinearGroup(FieldReader& r, HorizontalOrVerticalLayoutGroup& g) {
    ReadGroupBase(r, g);
    float spacing = g.spacing();
    if (r.Read("spacing", spacing)) g.SetSpacing(spacing);
    bool b;
    if (r.Read("childForceExpandWidth", b = g.childForceExpandWidth())) g.SetChildForceExpandWidth(b);
    if (r.Read("childForceExpandHeight", b = g.childForceExpandHeight())) g.SetChildForceExpandHeight(b);
    if (r.Read("childControlWidth", b = g.childControlWidth())) g.SetChildControlWidth(b);
    if (r.Read("childControlHeight", b = g.childControlHeight())) g.SetChildControlHeight(b);
    if (r.Read("childScaleWidth", b = g.childScaleWidth())) g.SetChildScaleWidth(b);
    if (r.Read("childScaleHeight", b = g.childScaleHeight())) g.SetChildScaleHeight(b);
    if (r.Read("reverseArrangement", b = g.reverseArrangement())) g.SetReverseArrangement(b);
}
} // namespace

VT_REGISTER_COMPONENT(HorizontalLayoutGroup,
                      [](FieldReader& r, HorizontalLayoutGroup& g) { ReadLinearGroup(r, g); })
VT_REGISTER_COMPONENT(VerticalLayoutGroup,
                      [](FieldReader& r, VerticalLayoutGroup& g) { ReadLinearGroup(r, g); })
VT_REGISTER_COMPONENT(GridLayoutGroup, [](FieldReader& r, GridLayoutGroup& g) {
    ReadGroupBase(r, g);
    Vec2 v = g.cellSize();
    if (r.Read("cellSize", v)) g.SetCellSize(v);
    v = g.spacing();
    if (r.Read("spacing", v)) g.SetSpacing(v);
    auto corner = g.startCorner();
    if (r.ReadEnum("startCorner", corner, {"UpperLeft", "UpperRight", "LowerLeft", "LowerRight"}))
        g.SetStartCorner(corner);
    auto axis = g.startAxis();
    if (r.ReadEnum("startAxis", axis, {"Horizontal", "Vertical"})) g.SetStartAxis(axis);
    auto c = g.constraint();
    if (r.ReadEnum("constraint", c, {"Flexible", "FixedColumnCount", "FixedRowCount"})) g.SetConstraint(c);
    int n = g.constraintCount();
    if (r.Read("constraintCount", n)) g.SetConstraintCount(n);
})

LayoutGroup::LayoutGroup(const LayoutGroup& o)
    : UIBehaviour(o), ILayoutElement(o), ILayoutController(o), _padding(o._padding),
      _childAlignment(o._childAlignment) {}

void LayoutGroup::SetPadding(RectOffset p) {
    SetProperty(_padding, p);
}
void LayoutGroup::SetChildAlignment(TextAnchor a) {
    SetProperty(_childAlignment, a);
}

// Rebuilds the list from scratch in child order, leaving out children that are inactive, about to
// be destroyed or opted out of layout. It holds plain pointers, so it must be renewed before each
// pass uses it.
void LayoutGroup::CollectChildren() {
    _rectChildren.clear();
    RectTransform* rt = rectTransform();
    if (!rt) return;
    for (int i = 0; i < rt->childCount(); ++i) {
        auto* c = dynamic_cast<RectTransform*>(rt->GetChild(i));
        if (!c || !c->gameObject()->activeInHierarchy() || c->gameObject()->IsDestroyPending()) continue;
        if (LayoutUtility::IgnoresLayout(c)) continue;
        _rectChildren.push_back(c);
    }
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    CollectChildren();
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    _totalMin[axis] = min;
    _totalPreferred[axis] = preferred;
    _totalFlexible[axis] = flexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    return axis == 0 ? HorizontalFraction(_childAlignment) : VerticalFractionFromTop(_childAlignment);
}

// Distance from the left or top edge to the first child. With 200 available, padding 10 and 10,
// content 100 and alignment 0.5, the surplus is 80 and the start 10 + 40 = 50. Content that is too
// large makes the surplus negative and moves the start back: at 100 available it is 0.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding + (axis == 0 ? _padding.horizontal() : _padding.vertical());
    RectTransform* rt = rectTransform();
    float available = rt ? (axis == 0 ? rt->rect().width : rt->rect().height) : 0;
    float surplus = available - required;
    return (axis == 0 ? _padding.left : _padding.top) + surplus * GetAlignmentOnAxis(axis);
}

// Places the child but keeps its size. `pos` is measured from the parent's left or top edge, so
// both anchors move there on this axis; the other axis is passed on unchanged.
void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float scaleFactor) {
    if (!child) return;
    Vec2 amin = child->anchorMin(), amax = child->anchorMax(), ap = child->anchoredPosition();
    Vec2 pv = child->pivot(), sd = child->sizeDelta();
    if (axis == 0) {
        amin.x = amax.x = 0;
        ap.x = pos + sd.x * pv.x * scaleFactor;
    } else {
        amin.y = amax.y = 1;
        ap.y = -pos - sd.y * (1 - pv.y) * scaleFactor;
    }
    child->SetLayout(amin, amax, pv, ap, sd);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size,
                                    float scaleFactor) {
    if (!child) return;
    Vec2 amin = child->anchorMin(), amax = child->anchorMax(), ap = child->anchoredPosition();
    Vec2 pv = child->pivot(), sd = child->sizeDelta();
    if (axis == 0) {
        amin.x = amax.x = 0;
        sd.x = size;
        // The anchored position refers to the pivot, not the edge: pos 10, size 100, pivot 0.5 and
        // scale 1 give 60.
        ap.x = pos + size * pv.x * scaleFactor;
    } else {
        amin.y = amax.y = 1;
        sd.y = size;
        // Positions count downwards from the top while y points up, hence the signs: pos 10, size
        // 40 and pivot 0.5 give -30.
        ap.y = -pos - size * (1 - pv.y) * scaleFactor;
    }
    child->SetLayout(amin, amax, pv, ap, sd);
}

void LayoutGroup::SetDirty() {
    if (!isActiveAndEnabled()) return;
    if (RectTransform* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

// Folds the children's ids and states into one number, in order, so adding, removing, reordering
// or switching a child will normally change it.
uint64_t LayoutGroup::ChildrenSignature() const {
    RectTransform* rt = rectTransform();
    if (!rt) return 0;
    uint64_t h = 1469598103934665603ull;
    for (int i = 0; i < rt->childCount(); ++i) {
        Transform* c = rt->GetChild(i);
        GameObject* go = c->gameObject();
        bool in = go->activeInHierarchy() && !go->IsDestroyPending();
        // Doubling the id frees the lowest bit for the state: id 7 gives 15 when active and 14
        // when not.
        h = (h ^ (static_cast<uint64_t>(go->GetInstanceID()) * 2 + (in ? 1 : 0))) * 1099511628211ull;
    }
    return h;
}

// Cheap enough to repeat: a rebuild is requested only when the signature differs from the stored
// one.
void LayoutGroup::CheckChildren() {
    if (!isActiveAndEnabled()) return;
    uint64_t s = ChildrenSignature();
    if (s == _signature) return;
    _signature = s;
    SetDirty();
}

void LayoutGroup::OnEnable() {
    // Stored up front, so the next CheckChildren does not request a second rebuild for the same
    // children.
    _signature = ChildrenSignature();
    UISystem::AddLayoutGroup(this);
    SetDirty();
}

void LayoutGroup::OnDisable() {
    UISystem::RemoveLayoutGroup(this);
    // Marks directly, because SetDirty does nothing for a group that is not active and enabled.
    if (RectTransform* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

void LayoutGroup::OnRectTransformDimensionsChange() {
    // Rectangles change size during a rebuild as a matter of course; marking them then would make
    // each layout request another.
    if (!LayoutRebuilder::IsRebuilding()) SetDirty();
}

void LayoutGroup::OnTransformChildrenChanged() {
    SetDirty();
}

} // namespace engine
