// A value between a minimum and a maximum shown by a fill (its anchors, or its fill amount when the
// fill is a filled image) and a handle, set by code or by pressing and dragging along its direction.
// Value listeners hear every change made by the player or by SetValue; SetValueWithoutNotify is silent.
#pragma once
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
    VT_COMPONENT(Slider)
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Slider() = default;
    Slider(const Slider& o);

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UIEvent<float> onValueChanged;

    Direction direction() const { return _direction; }
    void SetDirection(Direction d);
    float minValue() const { return _min; }
    float maxValue() const { return _max; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool wholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool v);

    float value() const { return _value; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float v) { SetValue(_min + (_max - _min) * Mathf::Clamp01(v)); }

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnEnable() override;
    void OnCloned(const CloneMap& map) override;
    void OnRectTransformDimensionsChange() override { UpdateVisuals(); }

    void UpdateVisuals();

private:
    void Set(float v, bool notify);
    float Clamp(float v) const;
    int axis() const {
        return _direction == Direction::LeftToRight || _direction == Direction::RightToLeft ? 0 : 1;
    }
    bool reversed() const {
        return _direction == Direction::RightToLeft || _direction == Direction::TopToBottom;
    }
    void UpdateDrag(PointerEventData& e);

    Direction _direction = Direction::LeftToRight;
    float _min = 0, _max = 1, _value = 0;
    bool _wholeNumbers = false;
    Vec2 _grabOffset;
};

} // namespace engine
