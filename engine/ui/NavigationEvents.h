// The events an input module sends to the selected object rather than to what a pointer hits: the
// per-frame update, and the navigation events (a move by the arrow keys, submit by Return, cancel by
// Escape). A component takes one by implementing the matching interface; `used` set by a handler
// tells the module the event was taken.
#pragma once
#include "engine/core/Math.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

struct BaseEventData {
    bool used = false;
    void Use() { used = true; }
};

enum class MoveDirection { Left, Up, Right, Down, None };

struct AxisEventData : BaseEventData {
    Vec2 moveVector;
    MoveDirection moveDir = MoveDirection::None;
};

class IUpdateSelectedHandler : public virtual IEventSystemHandler {
public:
    virtual void OnUpdateSelected(BaseEventData& e) = 0;
};
class IMoveHandler : public virtual IEventSystemHandler {
public:
    virtual void OnMove(AxisEventData& e) = 0;
};
class ISubmitHandler : public virtual IEventSystemHandler {
public:
    virtual void OnSubmit(BaseEventData& e) = 0;
};
class ICancelHandler : public virtual IEventSystemHandler {
public:
    virtual void OnCancel(BaseEventData& e) = 0;
};

} // namespace engine
