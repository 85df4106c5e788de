// A pressable widget: a click (press and release over it, not turned into a drag) calls its listeners
// while it is interactable. Listeners added at run time are not copied with the object.
#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
    VT_COMPONENT(Button)
public:
    Button() = default;
    Button(const Button& o) : Selectable(o) {}

    UIEvent<> onClick;

    void OnPointerClick(PointerEventData& e) override;
    // Presses the button as a click would (scripts and the test harness).
    void Press();
};

} // namespace engine
