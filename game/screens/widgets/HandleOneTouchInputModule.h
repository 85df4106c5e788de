// The UI input module: only one touch drives the interface. Each frame: the selected object gets the
// update event; the first direct touch is the pointer (without any touch, the mouse is); then, with
// navigation events on and the update not taken, the selected object gets a move (the "Horizontal"
// and "Vertical" axes: at once when an arrow goes down, then, while held the same way, after a
// repeat delay and at a steady rate) and, when that is not taken either, submit (Return) or cancel
// (Escape). Nothing while the application is in the background.
#pragma once
#include "engine/ui/EventSystem.h"

class HandleOneTouchInputModule : public engine::EventSystem {
    VT_COMPONENT(HandleOneTouchInputModule)
public:
    // The mouse's pointer id, apart from every finger's.
    static constexpr int MousePointerId = -1;
    // A held direction repeats its move after this many seconds, then this many times a second.
    static constexpr float RepeatDelay = 0.5f;
    static constexpr float InputActionsPerSecond = 10.f;
    // An axis vector shorter than this names no direction.
    static constexpr float MoveDeadZone = 0.6f;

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
    int _consecutiveMoveCount = 0;
    double _prevActionTime = 0;
    engine::Vec2 _lastMoveVector;
};
