/*
 * Feeds one touch per frame into the event system it derives from. Update runs Process only on the
 * current event system, Process stops while focus is lost, and ProcessTouchEvents turns the
 * touch's phase into pressed and released flags for ProcessPointer.
 */
#include "game/screens/widgets/HandleOneTouchInputModule.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/input/Input.h"

using namespace engine;

VT_REGISTER_COMPONENT(HandleOneTouchInputModule, [](FieldReader& r, HandleOneTouchInputModule& m) {
    r.Read("pixelDragThreshold", m.pixelDragThreshold);
    r.Read("sendNavigationEvents", m.sendNavigationEvents);
})

void HandleOneTouchInputModule::Update() {
    if (current() != this) return;
    Process();
}

void HandleOneTouchInputModule::OnApplicationFocus(bool focused) {
    _focused = focused;
    EventSystem::OnApplicationFocus(focused);
}

void HandleOneTouchInputModule::Process() {
    if (ShouldIgnoreEventsOnNoFocus() && !_focused) return;
    ProcessTouchEvents();
}

bool HandleOneTouchInputModule::ProcessTouchEvents() {
    const auto& touches = Input::touches();
    for (const Touch& t : touches) {
        if (t.type == TouchType::Indirect) continue;
        bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        // A tap that began and ended between two frames arrives as ended only: press and release at once.
        bool pressed = t.phase == TouchPhase::Began || (released && !PointerData(t.fingerId));
        ProcessPointer(t.fingerId, t.position, pressed, released);
        // Stops after the first direct touch; indirect ones are skipped above and do not use up
        // the frame's turn.
        break;
    }
    return !touches.empty();
}
