#include "game/screens/widgets/ButtonToggle.h"

#include "engine/assets/ComponentRegistry.h"

using namespace engine;

VT_REGISTER_COMPONENT(ButtonToggle, [](FieldReader& r, ButtonToggle& c) {
    r.ReadRef("btnItem", c.btnItem);
    r.ReadRef("objOn", c.objOn);
    r.ReadRef("objOff", c.objOff);
})

void ButtonToggle::Init(bool value, std::function<void(bool)> onClickToggle) {
    // One listener however often the owner initialises it (a popup re-opened): a second one would
    // flip the state twice per tap.
    if (Button* b = btnItem.Get()) {
        UIEvent<>::Listener listener(this, &ButtonToggle::OnClickSwitch);
        b->onClick.RemoveListener(listener);
        b->onClick.AddListener(listener);
    }
    SetValue(value);
    if (onClickToggle) OnClickToggle = std::move(onClickToggle);
}

void ButtonToggle::SetValue(bool v) {
    _value = v;
    if (GameObject* on = objOn.Get()) on->SetActive(v);
    if (GameObject* off = objOff.Get()) off->SetActive(!v);
}

void ButtonToggle::OnClickSwitch() {
    SetValue(!_value);
    if (OnClickToggle) OnClickToggle(_value);
}
