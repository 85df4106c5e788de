// The interface's input module: each frame only the first direct touch drives the interface, so a
// second finger never presses a second button, and nothing is processed while the application has
// no focus. The mouse reaches it as a touch (the input layer turns it into one).
#pragma once
#include "engine/ui/EventSystem.h"

class HandleOneTouchInputModule : public engine::EventSystem {
    VT_COMPONENT(HandleOneTouchInputModule)
public:
    // The per-frame step: the touch of this frame, unless the application is in the background.
    void Process();
    // Feeds the first direct touch of the frame; true when any touch is present.
    bool ProcessTouchEvents();
    bool ShouldIgnoreEventsOnNoFocus() const { return true; }
    bool HasFocus() const { return _focused; }

    void Update() override;
    void OnApplicationFocus(bool focused) override;

private:
    bool _focused = true;
};
