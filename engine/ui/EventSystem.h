// Turns touches into UI pointer events: each frame the first direct touch is cast against the canvases
// that take rays (topmost canvas first: overlays, then by camera depth, sorting layer and order; inside
// a canvas the last-drawn graphic first), and down, up, click, enter, exit, begin-drag, drag and
// end-drag go to the handlers above what was hit. A click needs the release over the object that took
// the press, and a drag that starts on another object cancels it (so dragging a list does not press
// its buttons). Other touches of the frame are ignored, so a second finger never presses a second
// button. Tests can feed pointer samples directly.
#pragma once
#include <map>
#include <vector>

#include "engine/ui/PointerEventData.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class EventSystem : public UIBehaviour {
    VT_COMPONENT(EventSystem)
public:
    EventSystem() = default;
    EventSystem(const EventSystem& o);

    // The enabled event system that woke last, or null.
    static EventSystem* current();

    // Screen pixels a press must move before it becomes a drag.
    int pixelDragThreshold = 20;
    bool sendNavigationEvents = true;

    // Every graphic under a screen point that takes rays, topmost first.
    static std::vector<RaycastResult> RaycastAll(Vec2 screenPoint);
    // Whether the pointer (a touch's finger id; -1 for the first touch or else the mouse) is over a graphic
    // that takes rays, cast now.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    // The object last pressed or clicked through this system.
    GameObject* currentSelectedGameObject() const { return _selected.Get(); }
    void SetSelectedGameObject(GameObject* go);

    // One pointer sample: where it is, whether it went down or up this frame. Update calls it from the
    // touches; tests call it directly.
    void ProcessPointer(int pointerId, Vec2 position, bool pressed, bool released);
    // The state of a pointer that is down, or null.
    const PointerEventData* PointerData(int pointerId) const;

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    // Without focus the system reads no touches (a phone in the background gets none either).
    void OnApplicationFocus(bool focused) override { _hasFocus = focused; }

private:
    void ProcessPress(PointerEventData& e, bool pressed, bool released);
    void ProcessDrag(PointerEventData& e);
    void HandleEnterExit(PointerEventData& e, GameObject* newEnter);
    std::map<int, PointerEventData> _pointers;
    Ref<GameObject> _selected;
    bool _hasFocus = true;
};

} // namespace engine
