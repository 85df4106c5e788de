/*
 * Keeps a control's visual state in step with its interactable flag, the canvas groups above it
 * and the pointer. Setters, pointer events and the per-frame group check funnel into
 * EvaluateAndTransition, which picks a state and passes it to DoStateTransition to tint the target
 * graphic or swap its sprite. OnDisable bypasses that choice and shows the normal look directly.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

Selectable::Selectable(const Selectable& o)
    : UIBehaviour(o), transition(o.transition), colors(o.colors), spriteState(o.spriteState),
      targetGraphic(o.targetGraphic), _interactable(o._interactable) {}

void Selectable::OnCloned(const CloneMap& map) {
    targetGraphic = map.Remap(targetGraphic);
}

// Null when the target graphic is unset or is not an Image.
Image* Selectable::image() const {
    return dynamic_cast<Image*>(targetGraphic.Get());
}

void Selectable::SetInteractable(bool v) {
    if (v == _interactable) return;
    _interactable = v;
    // Drops a held press, so that enabling the control again does not bring it back.
    if (!v) _pointerDown = false;
    EvaluateAndTransition(false);
}

bool Selectable::IsInteractable() const {
    return _interactable && CanvasGroup::InteractableFor(gameObject());
}

void Selectable::Awake() {
    // An assigned target is kept; otherwise a Graphic on the same object serves.
    if (!targetGraphic.WasSet()) targetGraphic = gameObject()->GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    // Stored before evaluating, so the next Update does not take the groups' present state for a
    // change.
    _groupsAllow = CanvasGroup::InteractableFor(gameObject());
    EvaluateAndTransition(true);
}

void Selectable::OnDisable() {
    _pointerDown = _pointerInside = false;
    // Called directly because EvaluateAndTransition applies visuals only while active. `_state`
    // may then be out of date, which OnEnable's instant evaluation corrects.
    DoStateTransition(SelectionState::Normal, true);
}

void Selectable::Update() {
    // Canvas groups above may switch interactable at any time; follow them.
    bool allow = CanvasGroup::InteractableFor(gameObject());
    if (allow != _groupsAllow) {
        _groupsAllow = allow;
        EvaluateAndTransition(false);
    }
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    _pointerDown = true;
    _pointerInside = true;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerUp(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    _pointerDown = false;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    _pointerInside = true;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    _pointerInside = false;
    EvaluateAndTransition(false);
}

// Disabled takes precedence over pressed, and Highlighted and Selected are not chosen here. An
// unchanged state is skipped unless `instant` is set, which forces the visuals to be applied
// again.
void Selectable::EvaluateAndTransition(bool instant) {
    SelectionState s = SelectionState::Normal;
    if (!IsInteractable())
        s = SelectionState::Disabled;
    else if (IsPressed())
        s = SelectionState::Pressed;
    if (s == _state && !instant) return;
    _state = s;
    if (isActiveAndEnabled()) DoStateTransition(s, instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    if (transition == Transition::ColorTint) {
        Color c = colors.normalColor;
        switch (state) {
        case SelectionState::Highlighted:
            c = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = colors.pressedColor;
            break;
        case SelectionState::Selected:
            c = colors.selectedColor;
            break;
        case SelectionState::Disabled:
            c = colors.disabledColor;
            break;
        case SelectionState::Normal:
            break;
        }
        // The multiplier scales alpha too: an alpha of 0.5 with a multiplier of 2 becomes 1.
        c = {c.r * colors.colorMultiplier, c.g * colors.colorMultiplier, c.b * colors.colorMultiplier,
             c.a * colors.colorMultiplier};
        g->CrossFadeColor(c, instant ? 0.f : colors.fadeDuration, true, true);
    } else if (transition == Transition::SpriteSwap) {
        Image* img = image();
        if (!img) return;
        // Stays null for Normal and Selected, so the override from an earlier state is not kept.
        std::shared_ptr<Sprite> s;
        if (state == SelectionState::Pressed) s = spriteState.pressedSprite;
        if (state == SelectionState::Disabled) s = spriteState.disabledSprite;
        if (state == SelectionState::Highlighted) s = spriteState.highlightedSprite;
        img->SetOverrideSprite(s);
    }
}

} // namespace engine
