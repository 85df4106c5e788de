/*
 * Turns the frame's touches, mouse state and navigation keys into UI events, feeding at most one
 * pointer per frame. Update hands over to Process, which fixes the order: update event, pointer,
 * move, then submit or cancel. A used update event skips both navigation steps, a used move skips
 * submit, and a touch keeps the mouse out. Handlers run screen code in the middle of these steps,
 * so the module checks that it still exists before it reads its own fields again.
 */
#include "game/screens/widgets/HandleOneTouchInputModule.h"

#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/NavigationEvents.h"

using namespace engine;

VT_REGISTER_COMPONENT(HandleOneTouchInputModule, [](FieldReader& r, HandleOneTouchInputModule& m) {
    r.Read("pixelDragThreshold", m.pixelDragThreshold);
    r.Read("sendNavigationEvents", m.sendNavigationEvents);
})

void HandleOneTouchInputModule::Update() {
    // With several event systems alive, only the current one reads input, so one tap is not
    // handled twice.
    if (current() != this) return;
    Process();
}

void HandleOneTouchInputModule::OnApplicationFocus(bool focused) {
    _focused = focused;
    EventSystem::OnApplicationFocus(focused);
}

void HandleOneTouchInputModule::Process() {
    if (ShouldIgnoreEventsOnNoFocus() && !_focused) return;
    // A handler may destroy the object that carries this module; self then tests false and the
    // remaining steps are skipped.
    Ref<HandleOneTouchInputModule> self(this);
    bool used = SendUpdateEventToSelectedObject();
    if (!self) return;
    if (!ProcessTouchEvents() && Input::mousePresent()) ProcessMouseEvent();
    // self is tested first because sendNavigationEvents is a member of the module.
    if (!self || !sendNavigationEvents) return;
    if (!used) used = SendMoveEventToSelectedObject();
    if (!self) return;
    if (!used) SendSubmitEventToSelectedObject();
}

bool HandleOneTouchInputModule::ProcessTouchEvents() {
    const auto& touches = Input::touches();
    for (const Touch& t : touches) {
        // An indirect touch never becomes the pointer, but it still counts in the result, so a
        // frame with nothing else leaves the mouse unread too.
        if (t.type == TouchType::Indirect) continue;
        bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        // A tap that began and ended between two frames arrives as ended only: press and release at once.
        bool pressed = t.phase == TouchPhase::Began || (released && !PointerData(t.fingerId));
        ProcessPointer(t.fingerId, t.position, pressed, released);
        break;
    }
    return !touches.empty();
}

void HandleOneTouchInputModule::ProcessMouseEvent() {
    Vec3 p = Input::mousePosition();
    ProcessPointer(MousePointerId, {p.x, p.y}, Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0));
}

bool HandleOneTouchInputModule::SendUpdateEventToSelectedObject() {
    GameObject* selected = currentSelectedGameObject();
    if (!selected) return false;
    BaseEventData e;
    ExecuteEvents::Execute<IUpdateSelectedHandler>(selected,
                                                   [&](IUpdateSelectedHandler& h) { h.OnUpdateSelected(e); });
    return e.used;
}

bool HandleOneTouchInputModule::SendMoveEventToSelectedObject() {
    const double time = Time::unscaledTime;
    Vec2 movement{Input::GetAxis("Horizontal"), Input::GetAxis("Vertical")};
    if (movement.x == 0 && movement.y == 0) {
        _consecutiveMoveCount = 0;
        return false;
    }
    const bool pressed = Input::GetKeyDown(KeyCode::LeftArrow) || Input::GetKeyDown(KeyCode::RightArrow) ||
                         Input::GetKeyDown(KeyCode::UpArrow) || Input::GetKeyDown(KeyCode::DownArrow);
    // A positive dot product means less than 90 degrees away from the last move sent: after (1,
    // 0), the axes (0.8, 0.6) give 0.8 and count as the same way, while (-1, 0) gives -1 and
    // restarts the count below.
    const bool sameWay = movement.x * _lastMoveVector.x + movement.y * _lastMoveVector.y > 0;
    bool allow = pressed;
    if (!allow) {
        // Held the same way: the first repeat waits for the delay, later ones follow the rate.
        double wait = sameWay && _consecutiveMoveCount == 1 ? RepeatDelay : 1.0 / InputActionsPerSecond;
        // For a first move sent at 10.0 s and held, the next is allowed after 10.5 s and later
        // ones more than 0.1 s apart.
        allow = time > _prevActionTime + wait;
    }
    if (!allow) return false;
    GameObject* selected = currentSelectedGameObject();
    AxisEventData e;
    e.moveVector = movement;
    // Squared lengths avoid a root: (0.5, 0.3) gives 0.34, below 0.36, so no direction. On an
    // exact diagonal the vertical axis wins.
    if (movement.x * movement.x + movement.y * movement.y < MoveDeadZone * MoveDeadZone)
        e.moveDir = MoveDirection::None;
    else if (std::abs(movement.x) > std::abs(movement.y))
        e.moveDir = movement.x > 0 ? MoveDirection::Right : MoveDirection::Left;
    else
        e.moveDir = movement.y > 0 ? MoveDirection::Up : MoveDirection::Down;
    if (e.moveDir == MoveDirection::None) {
        _consecutiveMoveCount = 0;
        return false;
    }
    if (selected) {
        Ref<HandleOneTouchInputModule> self(this);
        ExecuteEvents::Execute<IMoveHandler>(selected, [&](IMoveHandler& h) { h.OnMove(e); });
        // The fields below must not be written once the handler has destroyed the module.
        if (!self) return e.used;
    }
    if (!sameWay) _consecutiveMoveCount = 0;
    ++_consecutiveMoveCount;
    _prevActionTime = time;
    _lastMoveVector = movement;
    return e.used;
}

bool HandleOneTouchInputModule::SendSubmitEventToSelectedObject() {
    GameObject* selected = currentSelectedGameObject();
    if (!selected) return false;
    BaseEventData e;
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter))
        ExecuteEvents::Execute<ISubmitHandler>(selected, [&](ISubmitHandler& h) { h.OnSubmit(e); });
    if (Input::GetKeyDown(KeyCode::Escape))
        ExecuteEvents::Execute<ICancelHandler>(selected, [&](ICancelHandler& h) { h.OnCancel(e); });
    return e.used;
}
