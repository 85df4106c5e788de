// One pointer's state as the event system sees it: where it is and was pressed, what it is over,
// what took its press and its drag, and whether a release still counts as a click. Handlers receive it
// with every pointer event. Objects are held by handle, so a handler may destroy what it touched.
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

class Graphic;
class Canvas;
class Camera;

struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    Ref<Canvas> canvas;
    Vec2 screenPosition;
    Vec3 worldPosition;
    int index = 0; // 0 = topmost
    bool isValid() const { return static_cast<bool>(gameObject); }
};

class PointerEventData {
public:
    enum class InputButton { Left, Right, Middle };

    int pointerId = 0;
    InputButton button = InputButton::Left;
    Vec2 position;      // screen pixels, origin bottom-left
    Vec2 delta;         // since the last frame
    Vec2 pressPosition; // where the press began
    float clickTime = 0;
    int clickCount = 0;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    bool used = false;

    Ref<GameObject> pointerEnter;
    Ref<GameObject> pointerPress;    // took the press (down handler, else click handler)
    Ref<GameObject> rawPointerPress; // what was hit when pressed
    Ref<GameObject> pointerDrag;     // takes the drag
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    // The camera of the canvas under the press (null for overlays), for converting positions.
    const Camera* pressEventCamera() const;
    const Camera* enterEventCamera() const;
    bool IsPointerMoving() const { return delta.SqrMagnitude() > 0; }
    void Use() { used = true; }
};

} // namespace engine
