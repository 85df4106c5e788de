/*
 * Keeps one number inside a range and mirrors it in the anchors, or the fill amount, of a fill and
 * a handle. Code and pointer input meet in Set, which clamps, stores, redraws and then, if asked,
 * tells the listeners. A press or drag is turned into a fraction of the track and goes through
 * SetNormalizedValue, so listeners hear it. Changes to the range or to whole numbers pass through
 * Set silently. The grab offset taken at pointer down is what later drags subtract, so the press
 * has to come first.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

// The value is read after the range and the whole-number flag because Set clamps at once: a value
// of 50 read while the maximum was still the default 1 would be stored as 1.
VT_REGISTER_COMPONENT(Slider, [](FieldReader& r, Slider& s) {
    bool on = s.interactable();
    if (r.Read("interactable", on)) s.SetInteractable(on);
    r.ReadEnum("transition", s.transition, {"None", "ColorTint", "SpriteSwap", "Animation"});
    r.ReadRef("targetGraphic", s.targetGraphic);
    r.ReadRef("fillRect", s.fillRect);
    r.ReadRef("handleRect", s.handleRect);
    auto d = s.direction();
    if (r.ReadEnum("direction", d, {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"}))
        s.SetDirection(d);
    float v;
    if (r.Read("minValue", v = s.minValue())) s.SetMinValue(v);
    if (r.Read("maxValue", v = s.maxValue())) s.SetMaxValue(v);
    if (r.Read("wholeNumbers", on = s.wholeNumbers())) s.SetWholeNumbers(on);
    if (r.Read("value", v = s.value())) s.SetValueWithoutNotify(v);
})

Slider::Slider(const Slider& o)
    : Selectable(o), fillRect(o.fillRect), handleRect(o.handleRect), _direction(o._direction), _min(o._min),
      _max(o._max), _value(o._value), _wholeNumbers(o._wholeNumbers) {}

// The copy constructor takes both references as they stand, so they are passed through the clone
// map here. Listeners are not copied: a clone starts with an empty onValueChanged.
void Slider::OnCloned(const CloneMap& map) {
    Selectable::OnCloned(map);
    fillRect = map.Remap(fillRect);
    handleRect = map.Remap(handleRect);
}

void Slider::SetDirection(Direction d) {
    _direction = d;
    UpdateVisuals();
}
// A range change can move the value without telling listeners: with 0 to 10 and a value of 8,
// SetMaxValue(5) leaves 5 and invokes nothing.
void Slider::SetMinValue(float v) {
    _min = v;
    Set(_value, false);
    UpdateVisuals();
}
void Slider::SetMaxValue(float v) {
    _max = v;
    Set(_value, false);
    UpdateVisuals();
}
void Slider::SetWholeNumbers(bool v) {
    _wholeNumbers = v;
    Set(_value, false);
    UpdateVisuals();
}

float Slider::Clamp(float v) const {
    // The minimum may be greater than the maximum, so the bounds are sorted before clamping.
    float lo = std::min(_min, _max), hi = std::max(_min, _max);
    v = Mathf::Clamp(v, lo, hi);
    if (_wholeNumbers) v = std::round(v);
    return v;
}

float Slider::normalizedValue() const {
    // A range of no width has no meaningful fraction, so the slider shows as empty.
    if (Mathf::Approximately(_min, _max)) return 0;
    return Mathf::InverseLerp(_min, _max, _value);
}

void Slider::Set(float v, bool notify) {
    float n = Clamp(v);
    // An unchanged value is not announced, but the visuals are still redrawn because the range
    // around it may have changed.
    if (n == _value) {
        UpdateVisuals();
        return;
    }
    _value = n;
    UpdateVisuals();
    // Listeners run last, so one that reads value() or looks at the handle sees the new state.
    if (notify) onValueChanged.Invoke(n);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    Set(_value, false);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    int a = axis();
    if (RectTransform* fill = fillRect.Get()) {
        auto* img = fill->gameObject()->GetComponent<Image>();
        if (img && img->type() == Image::Type::Filled) {
            img->SetFillAmount(n);
        } else {
            // The fill spans the whole cross axis and, along the slider, runs from the starting
            // end to the value. At n = 0.25 that is 0 to 0.25, or 0.75 to 1 when reversed.
            Vec2 amin{0, 0}, amax{1, 1};
            float lo = reversed() ? 1 - n : 0, hi = reversed() ? 1 : n;
            (a == 0 ? amin.x : amin.y) = lo;
            (a == 0 ? amax.x : amax.y) = hi;
            fill->SetAnchors(amin, amax);
        }
    }
    if (RectTransform* handle = handleRect.Get()) {
        // Both anchors get the same position along the slider, while those on the cross axis keep
        // what was set on the handle.
        Vec2 amin = handle->anchorMin(), amax = handle->anchorMax();
        float p = reversed() ? 1 - n : n;
        (a == 0 ? amin.x : amin.y) = p;
        (a == 0 ? amax.x : amax.y) = p;
        handle->SetAnchors(amin, amax);
    }
}

void Slider::UpdateDrag(PointerEventData& e) {
    // The handle's parent is the track it moves in; else the fill's parent; else the slider itself.
    RectTransform* track = nullptr;
    if (RectTransform* h = handleRect.Get()) track = dynamic_cast<RectTransform*>(h->parent());
    if (!track)
        if (RectTransform* f = fillRect.Get()) track = dynamic_cast<RectTransform*>(f->parent());
    if (!track) track = rectTransform();
    if (!track) return;
    Vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(track, e.position, e.pressEventCamera(),
                                                                  local))
        return;
    local -= _grabOffset;
    Rect r = track->rect();
    int a = axis();
    float size = a == 0 ? r.width : r.height;
    // A track without length would make the division below meaningless, so the value stays as it
    // is.
    if (size <= 0) return;
    // The rectangle's own origin is subtracted first. With a width of 200, r.x = -100 and local.x
    // = -50, t is 50 / 200 = 0.25, or 0.75 after reversal.
    float t = Mathf::Clamp01(((a == 0 ? local.x - r.x : local.y - r.y)) / size);
    SetNormalizedValue(reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!isActiveAndEnabled() || !IsInteractable() || e.button != PointerEventData::InputButton::Left) return;
    // Cleared on each accepted press, so an offset from an earlier handle grab cannot shift a
    // press on the track.
    _grabOffset = {};
    // Pressing the handle keeps where it was grabbed; pressing the track jumps there.
    if (RectTransform* h = handleRect.Get()) {
        if (RectTransformUtility::RectangleContainsScreenPoint(h, e.position, e.pressEventCamera())) {
            Vec2 local;
            if (RectTransformUtility::ScreenPointToLocalPointInRectangle(h, e.position, e.pressEventCamera(),
                                                                         local))
                _grabOffset = local - h->rect().center();
            // Grabbing the handle does not change the value; the first drag does, with the offset
            // keeping the handle from jumping its centre to the pointer.
            return;
        }
    }
    UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
    // Checked again on each drag because the slider can be disabled while the pointer is held.
    if (!isActiveAndEnabled() || !IsInteractable() || e.button != PointerEventData::InputButton::Left) return;
    UpdateDrag(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) {
    e.useDragThreshold = false;
}

} // namespace engine
