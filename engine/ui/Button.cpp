/*
 * Loads a button's settings and turns left clicks into onClick calls. Pointer clicks and scripted
 * presses both end in Press, so they pass the same checks.
 */
#include "engine/ui/Button.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

VT_REGISTER_COMPONENT(Button, [](FieldReader& r, Button& b) {
    bool on = b.interactable();
    // Only this value has a setter; the fields below are written directly.
    if (r.Read("interactable", on)) b.SetInteractable(on);
    r.ReadEnum("transition", b.transition, {"None", "ColorTint", "SpriteSwap", "Animation"});
    r.ReadRef("targetGraphic", b.targetGraphic);
    r.Read("normalColor", b.colors.normalColor);
    r.Read("pressedColor", b.colors.pressedColor);
    r.Read("disabledColor", b.colors.disabledColor);
    r.Read("fadeDuration", b.colors.fadeDuration);
    r.ReadSprite("pressedSprite", b.spriteState.pressedSprite);
    r.ReadSprite("disabledSprite", b.spriteState.disabledSprite);
})

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    Press();
}

void Button::Press() {
    // Checked at the moment of the press, so a disabled or non-interactable button ignores
    // scripted presses too.
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

} // namespace engine
