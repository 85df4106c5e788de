// An on/off button that shows one of two objects for its state. A tap flips the state and reports
// the new value to the owner's callback; setting the value from code never calls it. It stores no
// setting itself: the owner decides what the value means.
#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

class ButtonToggle : public engine::Behaviour {
    VT_COMPONENT(ButtonToggle)
public:
    engine::Ref<engine::Button> btnItem;
    engine::Ref<engine::GameObject> objOn;
    engine::Ref<engine::GameObject> objOff;
    std::function<void(bool)> OnClickToggle;

    int Id() const { return _id; }
    void SetId(int id) { _id = id; }

    // Listens to the button, shows `value`; a given callback replaces the earlier one.
    void Init(bool value, std::function<void(bool)> onClickToggle = nullptr);
    void SetValue(bool v);
    bool Value() const { return _value; }
    void SetValueProperty(bool v) { SetValue(v); }

private:
    void OnClickSwitch();
    bool _value = false;
    int _id = 0;
};
