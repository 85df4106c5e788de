/*
 * Clicks and both setters meet in Set, which may refuse the change, then stores the flag, has the
 * group switch the others off, fades the graphic and calls the listeners last. The group turns
 * this toggle off by writing its flag directly, not through Set. OnEnable joins the group and
 * OnDisable leaves it, while the reference stays for the next enable.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

VT_REGISTER_COMPONENT(Toggle, [](FieldReader& r, Toggle& t) {
    bool on = t.interactable();
    if (r.Read("interactable", on)) t.SetInteractable(on);
    r.ReadEnum("transition", t.transition, {"None", "ColorTint", "SpriteSwap", "Animation"});
    r.ReadRef("targetGraphic", t.targetGraphic);
    r.ReadRef("graphic", t.graphic);
    r.ReadEnum("toggleTransition", t.toggleTransition, {"None", "Fade"});
    // Read before the group, so on a fresh toggle Set meets no group rule and SetGroup then sees
    // the loaded flag.
    if (r.Read("isOn", on = t.isOn())) t.SetIsOnWithoutNotify(on);
    Ref<ToggleGroup> g;
    if (r.ReadRef("group", g)) t.SetGroup(g.Get());
})

Toggle::Toggle(const Toggle& o)
    : Selectable(o), toggleTransition(o.toggleTransition), graphic(o.graphic), _isOn(o._isOn),
      _group(o._group) {}

void Toggle::OnCloned(const CloneMap& map) {
    Selectable::OnCloned(map);
    graphic = map.Remap(graphic);
    _group = map.Remap(_group);
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (ToggleGroup* old = _group.Get()) old->UnregisterToggle(this);
    _group = g;
    // A disabled toggle only stores the reference; OnEnable registers it later.
    if (g && isActiveAndEnabled()) {
        g->RegisterToggle(this);
        if (_isOn) g->NotifyToggleOn(this);
    }
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = _group.Get()) {
        g->RegisterToggle(this);
        // Silent, unlike SetGroup: the others go off without their callbacks.
        if (_isOn) g->NotifyToggleOn(this, false);
    }
    ShowGraphic(true);
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = _group.Get()) g->UnregisterToggle(this);
    Selectable::OnDisable();
}

void Toggle::Set(bool on, bool notify) {
    if (_isOn == on) return;
    ToggleGroup* g = _group.Get();
    // The last toggle on in a group that must keep one stays on.
    if (!on && g && isActiveAndEnabled() && !g->allowSwitchOff && g->AnyTogglesOn() &&
        g->ActiveToggles().size() == 1)
        return;
    _isOn = on;
    // The flag is already stored, so the others' callbacks see this toggle on; they run before its
    // own listeners.
    if (g && on && isActiveAndEnabled()) g->NotifyToggleOn(this, notify);
    ShowGraphic(toggleTransition == ToggleTransition::None);
    if (notify) onValueChanged.Invoke(_isOn);
}

void Toggle::ShowGraphic(bool instant) {
    Graphic* g = graphic.Get();
    if (!g) return;
    g->CrossFadeAlpha(_isOn ? 1.f : 0.f, instant ? 0.f : 0.1f, true);
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!_isOn);
}

} // namespace engine
