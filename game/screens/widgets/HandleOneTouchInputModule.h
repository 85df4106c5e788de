// The UI input module: only one touch drives the interface. Each frame: the selected object gets the
// update event; the first direct touch is the pointer (without any touch, the mouse is); then, with
// navigation events on and the update not taken, the selected object gets a move (arrow keys) and,
// when that is not taken either, submit (Return) or cancel (Escape). Nothing while the application
// is in the background.
#pragma once
#include "engine/ui/EventSystem.h"

class HandleOneTouchInputModule : public engine::EventSystem {
    VT_COMPONENT(HandleOneTouchInputModule)
public:
    // The mouse's pointer id, apart from every finger's.
    static constexpr int MousePointerId = -1;

    // The per-frame step.
    void Process();
    // Feeds the first direct touch of the frame; true when any touch is present.
    bool ProcessTouchEvents();
    // The mouse's left button as the pointer.
    void ProcessMouseEvent();
    bool ShouldIgnoreEventsOnNoFocus() const { return true; }
    bool HasFocus() const { return _focused; }

    // Each true when a handler of the selected object took the event.
    bool SendUpdateEventToSelectedObject();
    bool SendMoveEventToSelectedObject();
    bool SendSubmitEventToSelectedObject();

    void Update() override;
    void OnApplicationFocus(bool focused) override;

private:
    bool _focused = true;
};
