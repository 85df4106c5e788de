/*
 * Holds the toggles that joined and switches the rest off when one reports itself on. The on state
 * lives in the toggles, so ActiveToggles scans for it at each call. Loops that can call listeners
 * walk a copy, since a listener may register or remove toggles.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/Toggle.h"

namespace engine {

VT_REGISTER_COMPONENT(ToggleGroup,
                      [](FieldReader& r, ToggleGroup& g) { r.Read("allowSwitchOff", g.allowSwitchOff); })

void ToggleGroup::RegisterToggle(Toggle* t) {
    for (auto& r : _toggles)
        if (r == t) return;
    _toggles.emplace_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
    std::erase_if(_toggles, [t](const Ref<Toggle>& r) { return !r || r.Get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* t, bool sendCallback) {
    auto copy = _toggles;
    for (auto& r : copy) {
        Toggle* o = r.Get();
        if (!o || o == t || !o->_isOn) continue;
        // Written directly, so the keep-one check in Set is not consulted.
        o->_isOn = false;
        o->ShowGraphic(false);
        if (sendCallback) o->onValueChanged.Invoke(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& r : _toggles)
        if (Toggle* t = r.Get(); t && t->_isOn) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool keep = allowSwitchOff;
    // Set would otherwise refuse the last one: with A and B on, A would go off and B stay.
    allowSwitchOff = true;
    auto copy = _toggles;
    for (auto& r : copy)
        if (Toggle* t = r.Get()) t->Set(false, sendCallback);
    allowSwitchOff = keep;
}

} // namespace engine
