// A scroll view: its content rectangle moves inside a viewport when dragged, horizontally and/or
// vertically, keeps moving after release with inertia, and is held inside the viewport (clamped) or
// pulled back with a rubber band (elastic). The normalised position is 0..1 per axis (0 left / bottom);
// value listeners hear every move. It does not lay its content out (a layout group does).
#pragma once
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class FieldReader;

class ScrollRect : public UIBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
    VT_COMPONENT(ScrollRect)
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    ScrollRect();
    ScrollRect(const ScrollRect& o);
    // The template fields, shared with the views built on a scroll view.
    static void ReadFields(FieldReader& r, ScrollRect& s);

    Ref<RectTransform> content;
    Ref<RectTransform> viewport; // unset: this object's rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1.f;
    Vec2 velocity;
    UIEvent<Vec2> onValueChanged;

    Vec2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vec2 v);
    float horizontalNormalizedPosition() const;
    float verticalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v) { SetNormalized(v, 0); }
    void SetVerticalNormalizedPosition(float v) { SetNormalized(v, 1); }
    void StopMovement() { velocity = {}; }
    bool IsDragging() const { return _dragging; }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnCloned(const CloneMap& map) override;

    RectTransform* viewRect() const;

protected:
    // Critically damped spring towards a target (the well-known SmoothDamp); `velocity` carries over frames.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);

private:
    struct Bounds {
        Vec2 min, max;
        Vec2 size() const { return max - min; }
    };
    Bounds ContentBounds() const; // content corners in the viewport's space, widened to the view
    Bounds ViewBounds() const;
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentAnchoredPosition(Vec2 p);
    void SetNormalized(float v, int axis);
    float NormalizedOn(int axis) const;
    void NotifyIfMoved();

    bool _dragging = false;
    Vec2 _pointerStartLocal;
    Vec2 _contentStartPosition;
    Vec2 _prevPosition;
    Vec2 _prevNormalized{-1, -1};
    bool _havePrev = false;
};

} // namespace engine
