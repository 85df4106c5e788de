#include "game/screens/widgets/HandleOneTouchInputModule.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/NavigationEvents.h"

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
    Ref<HandleOneTouchInputModule> self(this);
    bool used = SendUpdateEventToSelectedObject();
    if (!self) return;
    if (!ProcessTouchEvents() && Input::mousePresent()) ProcessMouseEvent();
    if (!self || !sendNavigationEvents) return;
    if (!used) used = SendMoveEventToSelectedObject();
    if (!self) return;
    if (!used) SendSubmitEventToSelectedObject();
}

bool HandleOneTouchInputModule::ProcessTouchEvents() {
    const auto& touches = Input::touches();
    for (const Touch& t : touches) {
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
    AxisEventData e;
    if (Input::GetKeyDown(KeyCode::LeftArrow)) e.moveVector.x -= 1;
    if (Input::GetKeyDown(KeyCode::RightArrow)) e.moveVector.x += 1;
    if (Input::GetKeyDown(KeyCode::DownArrow)) e.moveVector.y -= 1;
    if (Input::GetKeyDown(KeyCode::UpArrow)) e.moveVector.y += 1;
    if (e.moveVector.x == 0 && e.moveVector.y == 0) return false;
    GameObject* selected = currentSelectedGameObject();
    if (!selected) return false;
    // The stronger axis names the direction; a diagonal press counts as horizontal.
    if (e.moveVector.x != 0)
        e.moveDir = e.moveVector.x > 0 ? MoveDirection::Right : MoveDirection::Left;
    else
        e.moveDir = e.moveVector.y > 0 ? MoveDirection::Up : MoveDirection::Down;
    ExecuteEvents::Execute<IMoveHandler>(selected, [&](IMoveHandler& h) { h.OnMove(e); });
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
