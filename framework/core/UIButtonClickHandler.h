// Press-scale effect of a button: while pressed (and interactable) the object shrinks to 0.97 of the
// scale it had when it started, and any release restores it. It replaces the button's own visual
// transition; it does not click anything.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventHandlers.h"

class UIButtonClickHandler : public engine::Behaviour,
                             public engine::IPointerDownHandler,
                             public engine::IPointerUpHandler {
    VT_COMPONENT(UIButtonClickHandler)
public:
    void Start() override;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;

    float scale() const { return _scale; }

private:
    engine::Vec3 _originScale{1, 1, 1};
    engine::Ref<engine::Button> _btn;
    float _scale = 0.97f;
};
