/*
 * Update hands one touch to ProcessPointer, which keeps that pointer's PointerEventData in
 * _pointers from press to release. Each sample is cast with RaycastAll, then ProcessPress,
 * HandleEnterExit and ProcessDrag compare the hit with the stored state and send handler calls
 * through ExecuteEvents. Handlers run in the middle of these steps and may destroy objects, so
 * targets are held as Refs and fetched again between calls. Enabled systems share one list, and
 * current() picks the one that may read touches.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

// Pointers, selection and focus are runtime state and are not read here.
VT_REGISTER_COMPONENT(EventSystem, [](FieldReader& r, EventSystem& e) {
    r.Read("pixelDragThreshold", e.pixelDragThreshold);
    r.Read("sendNavigationEvents", e.sendNavigationEvents);
})

namespace {
// Ordered by when each system was last enabled, newest at the back. Disabled systems stay listed,
// so readers must check that an entry is active.
std::vector<Ref<EventSystem>>& Systems() {
    static std::vector<Ref<EventSystem>> s;
    return s;
}

// The walk starts at the canvas's own object and goes up to the root, so a nested canvas takes
// rays through a raycaster on an ancestor.
bool TakesRays(const Canvas* c) {
    for (const Transform* t = c->transform(); t; t = t->parent()) {
        auto* g = t->gameObject()->GetComponent<GraphicRaycaster>();
        // A disabled raycaster does not end the search; an enabled one further up still counts.
        if (g && g->enabled()) return true;
    }
    return false;
}

// The values that decide which canvas lies on top, gathered once per cast so the sort need not ask
// the canvas again. Fields are compared from group down to order, and the larger value is nearer
// the viewer.
struct CanvasKey {
    Canvas* canvas;
    int group; // 0 camera-drawn, 1 overlay
    float depth;
    int layer, order;
};
} // namespace

// Uses the canvas hit at press time, even after the pointer has moved over another one. Null when
// the press hit no canvas or that canvas is gone.
const Camera* PointerEventData::pressEventCamera() const {
    Canvas* c = pointerPressRaycast.canvas.Get();
    return c ? c->EventCamera() : nullptr;
}

// Follows the latest sample instead of the press, so the result can change during a drag.
const Camera* PointerEventData::enterEventCamera() const {
    Canvas* c = pointerCurrentRaycast.canvas.Get();
    return c ? c->EventCamera() : nullptr;
}

// Copies the settings alone: the new system starts with no pointers down and nothing selected.
EventSystem::EventSystem(const EventSystem& o)
    : UIBehaviour(o), pixelDragThreshold(o.pixelDragThreshold), sendNavigationEvents(o.sendNavigationEvents) {
}

// Drops entries of destroyed systems first, so the loop below can dereference each one.
EventSystem* EventSystem::current() {
    auto& s = Systems();
    std::erase_if(s, [](const Ref<EventSystem>& r) { return !r; });
    for (auto it = s.rbegin(); it != s.rend(); ++it)
        if ((*it)->isActiveAndEnabled()) return it->Get();
    return nullptr;
}

// Removing the old entry before appending moves a re-enabled system to the back. With A and B
// listed, switching A off and on gives B, A, and A becomes current.
void EventSystem::OnEnable() {
    auto& s = Systems();
    std::erase_if(s, [this](const Ref<EventSystem>& r) { return !r || r.Get() == this; });
    s.emplace_back(this);
}

void EventSystem::OnDisable() {
    // Pointers that are down are let go, so nothing stays pressed.
    auto ids = std::vector<int>();
    // The ids are copied because handlers called by ProcessPress may change _pointers; each id is
    // then looked up again before use.
    for (auto& [id, e] : _pointers)
        ids.push_back(id);
    for (int id : ids) {
        auto it = _pointers.find(id);
        if (it != _pointers.end()) ProcessPress(it->second, false, true);
    }
    _pointers.clear();
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screenPoint) {
    std::vector<CanvasKey> keys;
    for (Canvas* c : Canvas::DrawnCanvases()) {
        if (!TakesRays(c)) continue;
        const Camera* cam = c->EventCamera();
        if (cam && cam->targetTexture) continue; // drawn into a picture, not onto the screen
        bool overlay = c->IsScreenOverlay();
        // Without a camera a canvas that is not an overlay cannot map the screen point, so it is
        // skipped.
        if (!overlay && !cam) continue;
        keys.push_back({c, overlay ? 1 : 0, cam ? cam->depth : 0.f, c->sortingLayerID, c->sortingOrder});
    }
    // Sorts back to front. The group outranks the rest: an overlay with order 0 still lies above a
    // camera canvas with order 100.
    std::stable_sort(keys.begin(), keys.end(), [](const CanvasKey& a, const CanvasKey& b) {
        if (a.group != b.group) return a.group < b.group;
        if (a.depth != b.depth) return a.depth < b.depth;
        if (a.layer != b.layer) return a.layer < b.layer;
        return a.order < b.order;
    });
    // Turns the list front to back. Canvases with equal keys are reversed too, so the later one in
    // DrawnCanvases is hit first.
    std::reverse(keys.begin(), keys.end());
    std::vector<RaycastResult> out;
    Canvas::Pass pass;
    for (const CanvasKey& k : keys) {
        const Camera* cam = k.canvas->EventCamera();
        k.canvas->CollectPass(pass, true);
        // Entries are walked from the back so that the graphic drawn last is reported first.
        for (auto it = pass.entries.rbegin(); it != pass.entries.rend(); ++it) {
            Graphic* g = it->graphic;
            if (!g->raycastTarget || !it->blocksRaycasts || !g->isActiveAndEnabled()) continue;
            bool inside = true;
            // Clip numbers are one-based and 0 ends the chain. A clipDepth of 3 tests clips[2]; if
            // clipParents[2] is 1, clips[0] is tested next. The point must lie inside each clip on
            // the chain.
            for (int clip = it->clipDepth; clip && inside; clip = pass.clipParents[clip - 1])
                inside = RectTransformUtility::RectangleContainsScreenPoint(pass.clips[clip - 1], screenPoint,
                                                                            cam);
            if (!inside || !g->Raycast(screenPoint, cam)) continue;
            RaycastResult r;
            r.gameObject = g->gameObject();
            r.graphic = g;
            r.canvas = k.canvas;
            r.screenPosition = screenPoint;
            if (auto* rt = g->rectTransform())
                RectTransformUtility::ScreenPointToWorldPointInRectangle(rt, screenPoint, cam,
                                                                         r.worldPosition);
            // The rank of the hit over all canvases, 0 being the topmost.
            r.index = static_cast<int>(out.size());
            out.push_back(r);
        }
    }
    return out;
}

// Touches come before the mouse, and the first one that matches settles the answer. A finger id
// with no current touch gives false, without trying the mouse.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const auto& touches = Input::touches();
    for (const Touch& t : touches) {
        if (pointerId >= 0 && t.fingerId != pointerId) continue;
        return !RaycastAll(t.position).empty();
    }
    if (pointerId < 0 && Input::mousePresent()) return !RaycastAll(Input::mousePosition().xy()).empty();
    return false;
}

// Only stores the object; no handler is told. Null clears the selection, and the next press that
// finds a handler replaces it.
void EventSystem::SetSelectedGameObject(GameObject* go) {
    _selected = go;
}

// The result points into _pointers, so it must not be kept past the release of that pointer, which
// erases the entry.
const PointerEventData* EventSystem::PointerData(int pointerId) const {
    auto it = _pointers.find(pointerId);
    return it == _pointers.end() ? nullptr : &it->second;
}

// Just the current system reads touches, so two enabled systems do not both send the same press.
void EventSystem::Update() {
    if (current() != this || !_hasFocus) return;
    // The first touch that is not indirect is the pointer; the rest of the frame's touches are ignored.
    for (const Touch& t : Input::touches()) {
        if (t.type == TouchType::Indirect) continue;
        bool known = _pointers.count(t.fingerId) > 0;
        bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        // A tap that began and ended between two frames arrives as ended only: press and release at once.
        bool pressed = t.phase == TouchPhase::Began || (released && !known);
        ProcessPointer(t.fingerId, t.position, pressed, released);
        break;
    }
}

// Creates the pointer's state on its press and erases it after its release. The cast comes before
// ProcessPress because that reads the fresh hit.
void EventSystem::ProcessPointer(int pointerId, Vec2 position, bool pressed, bool released) {
    auto [it, fresh] = _pointers.try_emplace(pointerId);
    PointerEventData& e = it->second;
    if (fresh) {
        e.pointerId = pointerId;
        e.position = position;
        if (!pressed) {
            // A pointer we never saw go down (it began before this system woke): nothing to press.
            _pointers.erase(it);
            return;
        }
    }
    // For a new pointer the position was set just above, so its first delta is zero. Later a move
    // from (100, 200) to (112, 195) gives (12, -5).
    e.delta = position - e.position;
    e.position = position;
    e.used = false;
    auto hits = RaycastAll(position);
    // An empty result replaces the old hit when nothing is under the point, so a release there
    // cannot click the earlier target.
    e.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    // A handler may destroy this system during ProcessPress. The Ref then reads as null, and
    // neither e nor _pointers may be touched.
    Ref<EventSystem> self(this);
    ProcessPress(e, pressed, released);
    if (!self) return;
    // ProcessPress has already ended the drag and sent the exits, so only the entry is left to
    // remove.
    if (released) {
        _pointers.erase(pointerId);
        return;
    }
    HandleEnterExit(e, e.pointerCurrentRaycast.gameObject.Get());
    ProcessDrag(e);
}

// Both flags may be set for a tap within one frame; the press part then runs in full before the
// release part.
void EventSystem::ProcessPress(PointerEventData& e, bool pressed, bool released) {
    GameObject* over = e.pointerCurrentRaycast.gameObject.Get();
    if (pressed) {
        e.eligibleForClick = true;
        e.delta = {};
        e.dragging = false;
        e.useDragThreshold = true;
        e.pressPosition = e.position;
        e.pointerPressRaycast = e.pointerCurrentRaycast;
        // Enter is sent before down, so a handler sees the pointer arrive before it is pressed.
        HandleEnterExit(e, over);
        GameObject* press = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
            over, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
        // An object that handles clicks but not down still becomes the pressed object, otherwise
        // it could never be clicked.
        if (!press) press = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
        float now = static_cast<float>(Time::unscaledTime);
        e.clickCount =
            (press && press == e.pointerPress.Get() && now - e.clickTime < 0.3f) ? e.clickCount + 1 : 1;
        e.clickTime = now;
        e.pointerPress = press;
        e.rawPointerPress = over;
        if (press) _selected = press;
        // Looked up apart from the press target, so a button can hold the press while the list
        // above it holds the drag.
        e.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
        if (GameObject* d = e.pointerDrag.Get())
            ExecuteEvents::Execute<IInitializePotentialDragHandler>(
                d, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
    }
    if (released) {
        if (GameObject* p = e.pointerPress.Get())
            ExecuteEvents::Execute<IPointerUpHandler>(p, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
        GameObject* upHandler =
            ExecuteEvents::GetEventHandler<IPointerClickHandler>(e.pointerCurrentRaycast.gameObject.Get());
        // Fetched again, since the up handler may have destroyed the object.
        GameObject* p = e.pointerPress.Get();
        // The release is resolved to its nearest click handler before comparing. Pressing a
        // button's label and releasing on its icon both lead to the button, so it is clicked.
        if (p && p == upHandler && e.eligibleForClick)
            ExecuteEvents::Execute<IPointerClickHandler>(
                p, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
        // A press that never passed the drag threshold gets no end-drag.
        if (GameObject* d = e.pointerDrag.Get(); d && e.dragging)
            ExecuteEvents::Execute<IEndDragHandler>(d, [&](IEndDragHandler& h) { h.OnEndDrag(e); });
        // Cleared after the calls above so that up, click and end-drag handlers can still read the
        // press state.
        e.eligibleForClick = false;
        e.pointerPress = nullptr;
        e.rawPointerPress = nullptr;
        e.dragging = false;
        e.pointerDrag = nullptr;
        HandleEnterExit(e, nullptr); // a finger that lifts leaves what it was over
    }
}

// Does nothing without a drag target or while the pointer rests, so OnDrag is not repeated for a
// still finger.
void EventSystem::ProcessDrag(PointerEventData& e) {
    GameObject* drag = e.pointerDrag.Get();
    if (!drag || !e.IsPointerMoving()) return;
    if (!e.dragging) {
        float threshold = static_cast<float>(pixelDragThreshold);
        // Compares squared lengths to avoid a root. With a threshold of 20, a move of (12, 15)
        // gives 369 and waits, while (12, 16) gives 400 and starts the drag. Handlers can clear
        // useDragThreshold to start at once.
        if (e.useDragThreshold && (e.position - e.pressPosition).SqrMagnitude() < threshold * threshold)
            return;
        ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
        e.dragging = true;
    }
    // Dragging something other than what took the press cancels the press (no click).
    if (GameObject* p = e.pointerPress.Get(); p && p != e.pointerDrag.Get()) {
        // The up is sent now and pointerPress cleared, so the later release sends no second up. An
        // object that holds both press and drag keeps its press.
        ExecuteEvents::Execute<IPointerUpHandler>(p, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
        e.eligibleForClick = false;
        e.pointerPress = nullptr;
        e.rawPointerPress = nullptr;
    }
    // Fetched again because the begin-drag or up handler may have destroyed the target.
    if (GameObject* d = e.pointerDrag.Get())
        ExecuteEvents::Execute<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(e); });
}

void EventSystem::HandleEnterExit(PointerEventData& e, GameObject* newEnter) {
    GameObject* old = e.pointerEnter.Get();
    if (old == newEnter) return;
    // Exits go up from the old object to the first ancestor the new one shares; enters come down.
    const Transform* common = nullptr;
    // Going from Panel/ButtonA/Label to Panel/ButtonB finds Panel as the shared ancestor: Label
    // and ButtonA get exits, ButtonB gets an enter, and Panel hears nothing.
    if (old && newEnter)
        for (const Transform* t = old->transform(); t && !common; t = t->parent())
            if (newEnter->transform()->IsChildOf(t)) common = t;
    // Both lists are complete before any handler runs, so a handler that reparents or destroys
    // objects cannot disturb the walk. Objects that have died by their turn are skipped.
    std::vector<Ref<GameObject>> exits, enters;
    for (Transform* t = old ? old->transform() : nullptr; t && t != common; t = t->parent())
        exits.emplace_back(t->gameObject());
    for (Transform* t = newEnter ? newEnter->transform() : nullptr; t && t != common; t = t->parent())
        enters.emplace_back(t->gameObject());
    // Set before the calls, so handlers already see the new object in pointerEnter.
    e.pointerEnter = newEnter;
    for (auto& r : exits)
        if (GameObject* go = r.Get())
            ExecuteEvents::Execute<IPointerExitHandler>(go,
                                                        [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
    for (auto& r : enters)
        if (GameObject* go = r.Get())
            ExecuteEvents::Execute<IPointerEnterHandler>(
                go, [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
}

} // namespace engine
