/*
 * Derives a rectangle and local position from anchors, pivot, anchored position and size delta,
 * relative to the parent's rectangle. Setters store their values and call Apply, which re-places
 * the children and notifies the object's UI behaviours when the rectangle changed. Changes from
 * the other side, a direct move or a new parent, arrive in OnTransformChanged and OnParentChanged,
 * which bring the anchored position back in step. _applying and _appliedLocal tell this class's
 * own position writes from outside ones.
 */
#include "engine/ui/RectTransform.h"

#include "engine/assets/ComponentRegistry.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

VT_REGISTER_COMPONENT(RectTransform, [](FieldReader& r, RectTransform& t) {
    Vec2 amin = t.anchorMin(), amax = t.anchorMax(), pivot = t.pivot(), pos = t.anchoredPosition(),
         size = t.sizeDelta();
    r.Read("anchorMin", amin);
    r.Read("anchorMax", amax);
    r.Read("pivot", pivot);
    r.Read("anchoredPosition", pos);
    r.Read("sizeDelta", size);
    // All five values are applied together, so children and listeners never see a half-loaded
    // layout.
    t.SetLayout(amin, amax, pivot, pos, size);
    float z = t.localPosition().z;
    if (r.Read("z", z)) t.SetAnchoredPosition3D({pos.x, pos.y, z});
})

namespace {
Vec2 LerpVec(Vec2 a, Vec2 b, Vec2 t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}
float& Get(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
} // namespace

RectTransform::RectTransform() = default;

RectTransform::RectTransform(const RectTransform& o)
    : Transform(o), _anchorMin(o._anchorMin), _anchorMax(o._anchorMax), _pivot(o._pivot),
      _anchoredPosition(o._anchoredPosition), _sizeDelta(o._sizeDelta), _rect(o._rect) {}

RectTransform::~RectTransform() = default;

RectTransform* RectTransform::ParentRect() const {
    return dynamic_cast<RectTransform*>(parent());
}

// The point in the parent's local space from which the anchored position is measured. For a
// 200x100 parent with a centred pivot, both anchors at (1, 1) give (-100, -50) + (200, 100) =
// (100, 50). Without a rect parent it is the origin.
Vec2 RectTransform::AnchorReference() const {
    RectTransform* p = ParentRect();
    if (!p) return {};
    Rect pr = p->_rect;
    return Vec2{pr.x, pr.y} + pr.size().Scale(LerpVec(_anchorMin, _anchorMax, _pivot));
}

Vec2 RectTransform::offsetMin() const {
    return _anchoredPosition - _sizeDelta.Scale(_pivot);
}
Vec2 RectTransform::offsetMax() const {
    return _anchoredPosition + _sizeDelta.Scale(Vec2::One() - _pivot);
}

void RectTransform::SetAnchorMin(Vec2 v) {
    if (v == _anchorMin) return;
    _anchorMin = v;
    Apply();
}
void RectTransform::SetAnchorMax(Vec2 v) {
    if (v == _anchorMax) return;
    _anchorMax = v;
    Apply();
}
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    if (min == _anchorMin && max == _anchorMax) return;
    _anchorMin = min;
    _anchorMax = max;
    Apply();
}
void RectTransform::SetPivot(Vec2 v) {
    if (v == _pivot) return;
    _pivot = v;
    Apply();
}
void RectTransform::SetAnchoredPosition(Vec2 v) {
    if (v == _anchoredPosition) return;
    _anchoredPosition = v;
    Apply();
}
void RectTransform::SetAnchoredPosition3D(Vec3 v) {
    Vec3 lp = localPosition();
    if (lp.z != v.z) {
        // The flag makes OnTransformChanged ignore this write, which only alters z.
        _applying = true;
        SetLocalPosition({lp.x, lp.y, v.z});
        _applying = false;
    }
    SetAnchoredPosition(v.xy());
}
void RectTransform::SetSizeDelta(Vec2 v) {
    if (v == _sizeDelta) return;
    _sizeDelta = v;
    Apply();
}
// Moves the lower-left corner and holds the upper-right one. With width 100, pivot 0.5 and
// position 0, moving the left offset from -50 to -30 gives width 80 and position 10, so the right
// offset stays 50.
void RectTransform::SetOffsetMin(Vec2 v) {
    Vec2 d = v - offsetMin();
    if (d == Vec2{}) return;
    _sizeDelta -= d;
    _anchoredPosition += d.Scale(Vec2::One() - _pivot);
    Apply();
}
void RectTransform::SetOffsetMax(Vec2 v) {
    Vec2 d = v - offsetMax();
    if (d == Vec2{}) return;
    _sizeDelta += d;
    _anchoredPosition += d.Scale(_pivot);
    Apply();
}
void RectTransform::SetLayout(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition,
                              Vec2 sizeDelta) {
    _anchorMin = anchorMin;
    _anchorMax = anchorMax;
    _pivot = pivot;
    _anchoredPosition = anchoredPosition;
    _sizeDelta = sizeDelta;
    Apply();
}

// Corner order is lower-left, upper-left, upper-right, lower-right.
void RectTransform::GetLocalCorners(Vec3 c[4]) const {
    c[0] = {_rect.xMin(), _rect.yMin(), 0};
    c[1] = {_rect.xMin(), _rect.yMax(), 0};
    c[2] = {_rect.xMax(), _rect.yMax(), 0};
    c[3] = {_rect.xMax(), _rect.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vec3 c[4]) const {
    GetLocalCorners(c);
    const Mat4& m = localToWorldMatrix();
    for (int i = 0; i < 4; ++i)
        c[i] = m.MultiplyPoint3x4(c[i]);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int a = static_cast<int>(axis);
    RectTransform* p = ParentRect();
    Vec2 parentSize = p ? p->_rect.size() : Vec2{};
    Vec2 sd = _sizeDelta;
    // Removes the part the anchors already supply: for size 150 in a 200 wide parent with anchors
    // 0.25 and 0.75, the delta is 150 - 100 = 50.
    Get(sd, a) =
        size - Get(parentSize, a) * (a == 0 ? _anchorMax.x - _anchorMin.x : _anchorMax.y - _anchorMin.y);
    SetSizeDelta(sd);
}

// Puts both anchors on the chosen edge, so the size no longer follows the parent. Offsets from a
// top or right edge are negative: inset 10, size 30 and pivot 0.5 give -10 - 15 = -25.
void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool end = edge == Edge::Top || edge == Edge::Right;
    float anchor = end ? 1.f : 0.f;
    Get(_anchorMin, axis) = anchor;
    Get(_anchorMax, axis) = anchor;
    Get(_sizeDelta, axis) = size;
    float pv = axis == 0 ? _pivot.x : _pivot.y;
    Get(_anchoredPosition, axis) = end ? -inset - size * (1 - pv) : inset + size * pv;
    Apply();
}

void RectTransform::Apply() {
    RectTransform* p = ParentRect();
    Vec2 parentSize = p ? p->_rect.size() : Vec2{};
    // Anchors 0 to 1 in a 200 wide parent with a delta of -20 give a width of 180, and a pivot of
    // 0.5 then puts the rectangle's x at -90.
    Vec2 size = parentSize.Scale(_anchorMax - _anchorMin) + _sizeDelta;
    Rect r{-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
    Vec2 local = AnchorReference() + _anchoredPosition;
    Vec3 lp = localPosition();
    // Recorded even when no write follows, since OnTransformChanged compares against it to detect
    // outside moves.
    _appliedLocal = local;
    if (lp.x != local.x || lp.y != local.y) {
        _applying = true;
        SetLocalPosition({local.x, local.y, lp.z});
        _applying = false;
    }
    // A pure move stops here, because children depend only on this rectangle. When it did change,
    // children are re-placed before the behaviours are told, so handlers find them up to date.
    if (r != _rect) {
        _rect = r;
        ++_rectVersion;
        ReplaceChildren();
        NotifyDimensions();
    }
}

void RectTransform::ReplaceChildren() {
    for (int i = 0; i < childCount(); ++i)
        // A child that just arrived is placed by its own re-parent notice, which knows how it came.
        if (auto* c = dynamic_cast<RectTransform*>(GetChild(i)); c && c->_lastParent == this) c->Apply();
}

void RectTransform::OnTransformChanged() {
    if (_applying) return;
    if (parent() != _lastParent) {
        // Moved while being re-parented: the parent keeps the world position when it sets ours again.
        ++_movesWhileReparenting;
        return;
    }
    Vec3 lp = localPosition();
    // Changes that leave x and y alone, such as depth, need no new anchored position.
    if (lp.xy() == _appliedLocal) return;
    // Someone moved the local position directly: the anchored position follows.
    _anchoredPosition = lp.xy() - AnchorReference();
    _appliedLocal = lp.xy();
}

void RectTransform::OnParentChanged() {
    if (parent() != _lastParent) {
        // Re-parented. Keeping the world position moves the local position twice (dirty, then placed);
        // otherwise the layout values stay and the local position follows them.
        bool keptWorld = _movesWhileReparenting >= 2;
        // Stored before Apply, so that later notices treat this parent as the known one.
        _lastParent = parent();
        _movesWhileReparenting = 0;
        if (keptWorld) {
            // Measured against the new parent, so the Apply below arrives at the same local
            // position.
            _anchoredPosition = localPosition().xy() - AnchorReference();
            _appliedLocal = localPosition().xy();
        }
        Vec2 before = _rect.size();
        Apply();
        if (_rect.size() == before) ReplaceChildren(); // a new transform kind: children re-place on us
        NotifyParentChanged();
        return;
    }
    // With the parent unchanged, the notice is taken to concern this object's children.
    ReplaceChildren();
    NotifyChildrenChanged();
}

void RectTransform::CopyLayoutFrom(const Transform& other) {
    // Keeps the base class's position writes from being taken for an outside move while the layout
    // fields are still the old ones.
    _applying = true;
    Transform::CopyLayoutFrom(other);
    _applying = false;
    if (auto* o = dynamic_cast<const RectTransform*>(&other)) {
        _anchorMin = o->_anchorMin;
        _anchorMax = o->_anchorMax;
        _pivot = o->_pivot;
        _anchoredPosition = o->_anchoredPosition;
        _sizeDelta = o->_sizeDelta;
    } else {
        // A plain transform becomes a rect: its local position is the anchored position at the centre.
        _anchoredPosition = other.localPosition().xy() - AnchorReference();
    }
    Apply();
}

namespace {
// Handles are collected first because a callback may add, remove or destroy components; each one
// is checked again just before its call.
template <class F> void ForEachUI(GameObject* go, F&& f) {
    if (!go) return;
    std::vector<Ref<UIBehaviour>> list;
    for (auto& c : go->components())
        if (auto* u = dynamic_cast<UIBehaviour*>(c.get())) list.emplace_back(u);
    for (auto& r : list)
        if (UIBehaviour* u = r.Get(); u && u->IsAwake() && u->isActiveAndEnabled()) f(u);
}
} // namespace

void RectTransform::NotifyDimensions() {
    ForEachUI(gameObject(), [](UIBehaviour* u) { u->OnRectTransformDimensionsChange(); });
}
void RectTransform::NotifyParentChanged() {
    ForEachUI(gameObject(), [](UIBehaviour* u) { u->OnTransformParentChanged(); });
}
void RectTransform::NotifyChildrenChanged() {
    ForEachUI(gameObject(), [](UIBehaviour* u) { u->OnTransformChildrenChanged(); });
}

} // namespace engine
