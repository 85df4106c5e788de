/*
 * Moves a content rectangle behind a viewport by drag, wheel, inertia or a normalised position. A
 * drag records its start in OnBeginDrag and OnDrag places the content relative to that start,
 * while LateUpdate measures the velocity. After release, LateUpdate spends that velocity on
 * coasting or springs the content back to the edge. Limits are worked out in the viewport's local
 * space by CalculateOffset, and NotifyIfMoved reports changes to listeners.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

void ScrollRect::ReadFields(FieldReader& r, ScrollRect& s) {
    r.ReadRef("content", s.content);
    r.ReadRef("viewport", s.viewport);
    r.Read("horizontal", s.horizontal);
    r.Read("vertical", s.vertical);
    r.ReadEnum("movementType", s.movementType, {"Unrestricted", "Elastic", "Clamped"});
    r.Read("elasticity", s.elasticity);
    r.Read("inertia", s.inertia);
    r.Read("decelerationRate", s.decelerationRate);
    r.Read("scrollSensitivity", s.scrollSensitivity);
}

VT_REGISTER_COMPONENT(ScrollRect, [](FieldReader& r, ScrollRect& s) { ScrollRect::ReadFields(r, s); })

namespace {
// Turns an overshoot into the shorter distance shown, which approaches the view size but stays
// below it. With a view of 100, an overshoot of 100 gives (1 - 1/1.55) * 100, about 35.5; the sign
// is kept.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
           (overStretching < 0 ? -1.f : 1.f);
}

} // namespace

// Critically damped spring towards a target, as the well-known SmoothDamp.
float ScrollRect::SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True when the step reached or passed the target from the side it started on; the result is
    // then pinned there and the velocity becomes zero instead of oscillating.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = (out - target) / dt;
    }
    return out;
}

ScrollRect::ScrollRect() = default;

// Listeners, velocity and drag state are not copied, so a clone starts at rest.
ScrollRect::ScrollRect(const ScrollRect& o)
    : UIBehaviour(o), content(o.content), viewport(o.viewport), horizontal(o.horizontal),
      vertical(o.vertical), movementType(o.movementType), elasticity(o.elasticity), inertia(o.inertia),
      decelerationRate(o.decelerationRate), scrollSensitivity(o.scrollSensitivity) {}

// The copy constructor took the source's references; without this step the clone would go on
// moving the source's content.
void ScrollRect::OnCloned(const CloneMap& map) {
    content = map.Remap(content);
    viewport = map.Remap(viewport);
}

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return rectTransform();
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    RectTransform* v = viewRect();
    if (!v) return {};
    Rect r = v->rect();
    return {{r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}};
}

// Gives the content's box in the viewport's local space, going through world space so that
// differing parents and scales are accounted for.
ScrollRect::Bounds ScrollRect::ContentBounds() const {
    RectTransform* c = content.Get();
    RectTransform* v = viewRect();
    if (!c || !v) return {};
    Vec3 corners[4];
    c->GetWorldCorners(corners);
    Bounds b{{1e30f, 1e30f}, {-1e30f, -1e30f}};
    for (auto& w : corners) {
        Vec2 p = v->InverseTransformPoint(w).xy();
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    // Content smaller than the view is widened to it around its pivot, so it stays where it is put.
    Bounds view = ViewBounds();
    Vec2 excess = view.size() - b.size();
    Vec2 pivot = c->pivot();
    if (excess.x > 0) {
        b.min.x -= excess.x * pivot.x;
        b.max.x += excess.x * (1 - pivot.x);
    }
    // With a view 100 high, content 60 high and pivot y 1, all 40 of the excess goes below, so the
    // top edge stays put.
    if (excess.y > 0) {
        b.min.y -= excess.y * pivot.y;
        b.max.y += excess.y * (1 - pivot.y);
    }
    return b;
}

// Returns the correction that makes the content cover the view again after a move by `delta`, or
// zero if it still does. With a view of 0..100 and content of 0..300, a delta of 20 leaves a gap
// on the left and gives -20. Because ContentBounds is at least as large as the view, only one edge
// per axis can be uncovered.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Bounds c = ContentBounds(), v = ViewBounds();
    Vec2 min = c.min, max = c.max;
    if (horizontal) {
        min.x += delta.x;
        max.x += delta.x;
        if (min.x > v.min.x)
            offset.x = v.min.x - min.x;
        else if (max.x < v.max.x)
            offset.x = v.max.x - max.x;
    }
    if (vertical) {
        min.y += delta.y;
        max.y += delta.y;
        if (max.y < v.max.y)
            offset.y = v.max.y - max.y;
        else if (min.y > v.min.y)
            offset.y = v.min.y - min.y;
    }
    return offset;
}

// An axis that is switched off keeps its current value, so callers may pass a full position
// without checking the flags.
void ScrollRect::SetContentAnchoredPosition(Vec2 p) {
    RectTransform* c = content.Get();
    if (!c) return;
    Vec2 cur = c->anchoredPosition();
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    c->SetAnchoredPosition(p);
}

// 0 is the left or bottom end, 1 the right or top. A view of 0..100 over content of -50..250 hides
// 200 and gives 50 / 200 = 0.25. With nothing hidden the division is avoided and the result is 0
// or 1.
float ScrollRect::NormalizedOn(int axis) const {
    Bounds c = ContentBounds(), v = ViewBounds();
    float cMin = axis == 0 ? c.min.x : c.min.y, vMin = axis == 0 ? v.min.x : v.min.y;
    float hidden = (axis == 0 ? c.size().x - v.size().x : c.size().y - v.size().y);
    if (hidden <= 0) return vMin > cMin ? 1.f : 0.f;
    return (vMin - cMin) / hidden;
}

float ScrollRect::horizontalNormalizedPosition() const {
    return NormalizedOn(0);
}
float ScrollRect::verticalNormalizedPosition() const {
    return NormalizedOn(1);
}

// Each axis notifies separately, so listeners can be called twice, the first time with only x
// moved.
void ScrollRect::SetNormalizedPosition(Vec2 v) {
    SetNormalized(v.x, 0);
    SetNormalized(v.y, 1);
}

// The inverse of NormalizedOn: 0.25 with 200 hidden puts the content's lower edge 50 before the
// view's. The value is not clamped, and the horizontal and vertical flags are not consulted.
void ScrollRect::SetNormalized(float value, int axis) {
    RectTransform* c = content.Get();
    if (!c) return;
    if (LayoutRebuilder::PendingCount()) LayoutRebuilder::RebuildPending(); // sizes must be current
    Bounds cb = ContentBounds(), vb = ViewBounds();
    float hidden = axis == 0 ? cb.size().x - vb.size().x : cb.size().y - vb.size().y;
    float contentMin = (axis == 0 ? vb.min.x : vb.min.y) - value * hidden;
    float delta = contentMin - (axis == 0 ? cb.min.x : cb.min.y);
    // The content's local axis is the viewport's up to scale; move it in its parent's units.
    Vec2 p = c->anchoredPosition();
    (axis == 0 ? p.x : p.y) += delta;
    // Velocity on the moved axis is cleared, or inertia would carry the content away from the
    // requested position.
    if (std::fabs(delta) > 0.0001f) {
        c->SetAnchoredPosition(p);
        velocity = axis == 0 ? Vec2{0, velocity.y} : Vec2{velocity.x, 0};
    }
    NotifyIfMoved();
}

// A press stops coasting content even if no drag follows.
void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !content) return;
    RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position, e.pressEventCamera(),
                                                             _pointerStartLocal);
    // Both start points stay fixed for the whole drag, so OnDrag does not accumulate rounding from
    // event to event.
    _contentStartPosition = content->anchoredPosition();
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!_dragging || e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !content)
        return;
    Vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position,
                                                                  e.pressEventCamera(), local))
        return;
    Vec2 position = _contentStartPosition + (local - _pointerStartLocal);
    Vec2 offset = CalculateOffset(position - content->anchoredPosition());
    position += offset;
    // Adding the offset has put the content exactly on the edge, which is where Clamped leaves it.
    // Elastic then gives back part of the overshoot: pulled 100 past the edge of a 100 wide view,
    // it rests about 35.5 past.
    if (movementType == MovementType::Elastic) {
        Bounds v = ViewBounds();
        if (offset.x != 0) position.x -= RubberDelta(offset.x, v.size().x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, v.size().y);
    }
    SetContentAnchoredPosition(position);
}

// The velocity is left alone, as LateUpdate uses it to coast.
void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    _dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content) return;
    Vec2 delta = e.delta * scrollSensitivity;
    Vec2 position = content->anchoredPosition() + Vec2{horizontal ? -delta.x : 0, vertical ? -delta.y : 0};
    // Only Clamped is corrected at once; Elastic may pass the edge here and is sprung back by
    // LateUpdate.
    if (movementType == MovementType::Clamped)
        position += CalculateOffset(position - content->anchoredPosition());
    SetContentAnchoredPosition(position);
}

// A drag in progress is abandoned: OnDrag ignores further events until a new OnBeginDrag.
void ScrollRect::OnDisable() {
    _dragging = false;
    velocity = {};
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    // Unscaled time keeps scrolling alive while the game's time scale is zero.
    float dt = Time::unscaledDeltaTime;
    Vec2 offset = CalculateOffset({});
    if (!_dragging && dt > 0 && (offset != Vec2{} || velocity != Vec2{})) {
        Vec2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& pos = axis == 0 ? position.x : position.y;
            float& vel = axis == 0 ? velocity.x : velocity.y;
            float off = axis == 0 ? offset.x : offset.y;
            if (movementType == MovementType::Elastic && off != 0) {
                float speed = vel;
                float smooth = elasticity;
                // The target is the edge, found anew each frame as the current position plus the
                // remaining offset.
                pos = SmoothDamp(pos, pos + off, speed, smooth, dt);
                if (std::fabs(speed) < 1) speed = 0;
                vel = speed;
            } else if (inertia) {
                // Raising the rate to the power of dt makes the decay independent of frame rate:
                // at a rate of 0.1, a speed of 1000 falls to 100 after one second however many
                // frames that takes. Speeds under 1 are cut to zero so that coasting ends.
                vel *= std::pow(decelerationRate, dt);
                if (std::fabs(vel) < 1) vel = 0;
                pos += vel * dt;
            } else {
                vel = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            Vec2 o = CalculateOffset(position - c->anchoredPosition());
            position += o;
        }
        SetContentAnchoredPosition(position);
    }
    // Blends in the speed of this frame's drag, so one uneven frame does not decide the release
    // speed. From rest, 10 units in 0.02 s is 500, weighted 0.2, giving 100.
    if (_dragging && inertia && dt > 0) {
        Vec2 now = c->anchoredPosition();
        Vec2 newVelocity = (now - _prevPosition) / dt;
        velocity = Vec2::Lerp(velocity, newVelocity, std::min(1.f, dt * 10));
    }
    // Stored on frames without a drag too; otherwise the first dragged frame would measure from an
    // outdated position.
    _prevPosition = c->anchoredPosition();
    NotifyIfMoved();
}

// The first call only records the position. Since normalised values are compared, a change in
// content or view size can also notify.
void ScrollRect::NotifyIfMoved() {
    Vec2 n = normalizedPosition();
    if (_havePrev && std::fabs(n.x - _prevNormalized.x) < 1e-6f && std::fabs(n.y - _prevNormalized.y) < 1e-6f)
        return;
    bool first = !_havePrev;
    // Stored before the listeners run, so one that scrolls again is compared with the new
    // position.
    _prevNormalized = n;
    _havePrev = true;
    if (!first) onValueChanged.Invoke(n);
}

} // namespace engine
