/*
 * Start records the resting scale, and the two pointer events switch between it and the reduced
 * one.
 */
#include "framework/core/UIButtonClickHandler.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"

VT_REGISTER_COMPONENT(UIButtonClickHandler)

void UIButtonClickHandler::Start() {
    _originScale = transform()->localScale();
    _btn = GetComponent<engine::Button>();
    if (engine::Button* b = _btn.Get()) b->transition = engine::Selectable::Transition::None;
}

void UIButtonClickHandler::OnPointerDown(engine::PointerEventData&) {
    engine::Button* b = _btn.Get();
    // Computed from the recorded scale, not the current one, so repeated presses do not add up.
    if (b && b->IsInteractable()) transform()->SetLocalScale(_originScale * _scale);
}

void UIButtonClickHandler::OnPointerUp(engine::PointerEventData&) {
    // Does not ask IsInteractable, so a button disabled during the press still regains its size.
    transform()->SetLocalScale(_originScale);
}
