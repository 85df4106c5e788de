/*
 * Turns raw input events into the per-frame touch, mouse, key and text state that the game
 * queries. Once per frame the sources are polled into one list, and Process ages the old state,
 * replays events held over from the last frame, applies the new ones and publishes a copy of the
 * touches. A press and its release arriving together are spread over two frames, so that queries
 * made once per frame see both. Touches and mouse feed each other: the first real finger drives
 * the left button, while the left button and the wheel create touches marked so that they do not
 * feed back. All of it sits in one shared state without locking, so polling and queries belong on
 * the same thread.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Screen.h"

namespace engine {

const char* TouchPhaseName(TouchPhase p) {
    switch (p) {
    case TouchPhase::Began:
        return "Began";
    case TouchPhase::Moved:
        return "Moved";
    case TouchPhase::Stationary:
        return "Stationary";
    case TouchPhase::Ended:
        return "Ended";
    case TouchPhase::Canceled:
        return "Canceled";
    }
    return "?";
}

namespace {

constexpr int kKeys = static_cast<int>(KeyCode::Count);
constexpr int kButtons = 3;

struct TouchState {
    Touch t;
    bool begunThisFrame = false;
    bool fromMouse = false; // made by the mouse or the desktop pinch, so it does not drive the mouse back
};

struct State {
    std::vector<TouchState> touches;
    // Copy of the touches taken at the end of Process; the public queries read this one, not the
    // working list.
    std::vector<Touch> published;
    // Events that must wait a frame. The next Process runs them ahead of its new events, which
    // keeps their order.
    std::vector<InputEvent> deferred;
    std::array<bool, kKeys> keyHeld{}, keyDown{}, keyUp{};
    std::array<bool, kButtons> mouseHeld{}, mouseDown{}, mouseUp{};
    Vec2 mousePos;
    Vec2 mouseDelta; // this frame's pointer movement
    bool mouseSeen = false;
    Vec2 scroll;
    std::string text;
    int primaryFinger = -1; // the real touch that drives the mouse state
    bool mouseTouch = false;
    bool mousePinch = false;
    // Where the desktop pinch was pressed; the second finger mirrors the pointer through this
    // point.
    Vec2 pinchAnchor;
    bool wheelActive = false;
    // Change of finger distance gathered from wheel events and not yet applied; StepWheelPinch
    // uses it up in the next frame.
    float wheelPending = 0;
    std::vector<std::shared_ptr<InputSource>> sources;
    bool installed = false;
    uint64_t generation = 0;
    int systemId = 0;
};

State& S() {
    static State* s = new State();
    return *s;
}

// Kept apart from State so that Reset, which replaces the whole State, leaves the installed filter
// in place.
Input::EventFilter& Filter() {
    static Input::EventFilter* f = new Input::EventFilter();
    return *f;
}

// The pointer leads into the touches vector, so it must not be used after Begin, whose push_back
// may move the elements.
TouchState* Find(int id) {
    for (auto& t : S().touches)
        if (t.t.fingerId == id) return &t;
    return nullptr;
}

// Accepts null, so the result of Find can be passed straight in.
bool Live(const TouchState* t) {
    return t && t->t.phase != TouchPhase::Ended && t->t.phase != TouchPhase::Canceled;
}

bool AnyLiveTouch() {
    for (auto& t : S().touches)
        if (Live(&t)) return true;
    return false;
}

void Begin(int id, Vec2 pos, bool fromMouse) {
    TouchState ts;
    ts.t.fingerId = id;
    ts.t.position = ts.t.rawPosition = pos;
    ts.t.deltaTime = Time::unscaledDeltaTime;
    ts.t.phase = TouchPhase::Began;
    ts.begunThisFrame = true;
    ts.fromMouse = fromMouse;
    S().touches.push_back(ts);
}

// Movement adds up within a frame: going from x 10 to 14 and then to 20 leaves a delta of 10 in x.
// A move to the same place changes nothing, so the touch stays Stationary.
void MoveTo(TouchState& ts, Vec2 pos) {
    if (ts.begunThisFrame) {
        // The first frame of a touch shows where it is, with no movement yet.
        ts.t.position = ts.t.rawPosition = pos;
        return;
    }
    if (!Live(&ts)) return;
    if (pos == ts.t.position) return;
    ts.t.deltaPosition += pos - ts.t.position;
    ts.t.position = pos;
    ts.t.phase = TouchPhase::Moved;
}

// The last stretch of movement still counts in the delta. The ended touch stays in the list for
// this frame, and the next Process removes it.
void EndTouch(TouchState& ts, Vec2 pos, TouchPhase phase) {
    if (pos != ts.t.position) {
        ts.t.deltaPosition += pos - ts.t.position;
        ts.t.position = pos;
    }
    ts.t.phase = phase;
}

int ButtonIndex(int b) {
    return b >= 0 && b < kButtons ? b : -1;
}
// Zero is refused along with values out of range, so slot 0 of the key arrays is never set.
int KeyIndex(KeyCode k) {
    int i = static_cast<int>(k);
    return i > 0 && i < kKeys ? i : -1;
}

void Handle(const InputEvent& e) {
    State& s = S();
    switch (e.kind) {
    case InputEvent::Kind::TouchDown: {
        TouchState* t = Find(e.fingerId);
        // A second down for a finger that is already down is taken as a move, so one id never has
        // two live touches.
        if (Live(t)) {
            MoveTo(*t, e.position);
            break;
        }
        if (t) { // ended this very frame: the new touch shows next frame
            s.deferred.push_back(e);
            break;
        }
        Begin(e.fingerId, e.position, false);
        // The first real finger also plays the left mouse button. Later fingers leave the mouse
        // alone, and so does this one while the mouse itself is making a touch.
        if (s.primaryFinger < 0 && !s.mouseTouch) {
            s.primaryFinger = e.fingerId;
            s.mousePos = e.position;
            s.mouseSeen = true;
            if (!s.mouseHeld[0]) {
                s.mouseHeld[0] = true;
                s.mouseDown[0] = true;
            }
        }
        break;
    }
    case InputEvent::Kind::TouchMove: {
        TouchState* t = Find(e.fingerId);
        if (!t || t->fromMouse) break;
        MoveTo(*t, e.position);
        if (e.fingerId == s.primaryFinger) s.mousePos = e.position;
        break;
    }
    case InputEvent::Kind::TouchUp:
    case InputEvent::Kind::TouchCancel: {
        TouchState* t = Find(e.fingerId);
        if (!Live(t) || t->fromMouse) break;
        if (t->begunThisFrame) { // a touch shows for at least one frame before it ends
            s.deferred.push_back(e);
            break;
        }
        EndTouch(*t, e.position,
                 e.kind == InputEvent::Kind::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled);
        if (e.fingerId == s.primaryFinger) {
            s.primaryFinger = -1;
            s.mousePos = e.position;
            if (s.mouseHeld[0]) {
                s.mouseHeld[0] = false;
                s.mouseUp[0] = true;
            }
        }
        break;
    }
    case InputEvent::Kind::MouseMove: {
        s.mousePos = e.position;
        s.mouseSeen = true;
        // Without a touch made by the mouse, movement only updates the pointer.
        if (!s.mouseTouch) break;
        if (s.mousePinch) {
            if (TouchState* a = Find(Input::PinchFingerA)) MoveTo(*a, e.position);
            // Mirrored through the anchor: pressed at x 100 and dragged to 130, the second finger
            // goes to 70 and the fingers are 60 apart.
            if (TouchState* b = Find(Input::PinchFingerB)) MoveTo(*b, s.pinchAnchor * 2.f - e.position);
        } else if (TouchState* t = Find(Input::MouseFingerId); t && t->fromMouse) {
            MoveTo(*t, e.position);
        }
        break;
    }
    case InputEvent::Kind::MouseDown: {
        int b = ButtonIndex(e.button);
        s.mousePos = e.position;
        s.mouseSeen = true;
        if (b < 0 || s.mouseHeld[static_cast<size_t>(b)]) break;
        s.mouseHeld[static_cast<size_t>(b)] = true;
        s.mouseDown[static_cast<size_t>(b)] = true;
        // The button state is set in any case, but a touch is made only for the left button and
        // only when no other touch is live.
        if (b != 0 || AnyLiveTouch()) break;
        s.mouseTouch = true;
        s.mousePinch = e.modifier;
        if (e.modifier) {
            s.pinchAnchor = e.position;
            Begin(Input::PinchFingerA, e.position, true);
            Begin(Input::PinchFingerB, e.position, true);
        } else {
            Begin(Input::MouseFingerId, e.position, true);
        }
        break;
    }
    case InputEvent::Kind::MouseUp: {
        int b = ButtonIndex(e.button);
        if (b < 0 || !s.mouseHeld[static_cast<size_t>(b)]) break;
        if (s.mouseDown[static_cast<size_t>(b)]) { // pressed this frame: release next frame
            s.deferred.push_back(e);
            break;
        }
        s.mousePos = e.position;
        s.mouseHeld[static_cast<size_t>(b)] = false;
        s.mouseUp[static_cast<size_t>(b)] = true;
        if (b != 0 || !s.mouseTouch) break;
        s.mouseTouch = false;
        if (s.mousePinch) {
            if (TouchState* a = Find(Input::PinchFingerA)) EndTouch(*a, e.position, TouchPhase::Ended);
            if (TouchState* c = Find(Input::PinchFingerB))
                EndTouch(*c, s.pinchAnchor * 2.f - e.position, TouchPhase::Ended);
        } else if (TouchState* t = Find(Input::MouseFingerId); t && t->fromMouse) {
            EndTouch(*t, e.position, TouchPhase::Ended);
        }
        s.mousePinch = false;
        break;
    }
    case InputEvent::Kind::Wheel: {
        s.scroll += e.delta;
        if (e.delta.y == 0) break;
        if (!s.wheelActive) {
            if (AnyLiveTouch() || s.mouseTouch) break; // fingers already down: the wheel only scrolls
            // The pinch is centred on the pointer, or on the middle of the screen if no pointer
            // position is known yet.
            Vec2 c = s.mouseSeen ? s.mousePos : Vec2{Screen::width() / 2.f, Screen::height() / 2.f};
            Begin(Input::PinchFingerA, {c.x - Input::WheelPinchStart / 2, c.y}, true);
            Begin(Input::PinchFingerB, {c.x + Input::WheelPinchStart / 2, c.y}, true);
            s.wheelActive = true;
        }
        // Gathered rather than applied at once: fingers that began this frame take a new position
        // without any delta, so the spread would not show as movement.
        s.wheelPending += e.delta.y * Input::WheelPinchPerNotch;
        break;
    }
    case InputEvent::Kind::KeyDown: {
        int k = KeyIndex(e.key);
        if (k < 0 || s.keyHeld[static_cast<size_t>(k)]) break;
        s.keyHeld[static_cast<size_t>(k)] = true;
        s.keyDown[static_cast<size_t>(k)] = true;
        break;
    }
    case InputEvent::Kind::KeyUp: {
        int k = KeyIndex(e.key);
        if (k < 0 || !s.keyHeld[static_cast<size_t>(k)]) break;
        // Pressed in this same frame: the release waits for the next one, as with the mouse
        // buttons.
        if (s.keyDown[static_cast<size_t>(k)]) {
            s.deferred.push_back(e);
            break;
        }
        s.keyHeld[static_cast<size_t>(k)] = false;
        s.keyUp[static_cast<size_t>(k)] = true;
        break;
    }
    case InputEvent::Kind::Text:
        s.text += e.text;
        break;
    case InputEvent::Kind::Quit:
        Engine::Instance().RequestQuit(0);
        break;
    }
}

// Runs once per frame before the new events. The pending distance is shared between the fingers:
// 40 moves the left one 20 to the left and the right one 20 to the right, while a negative value
// brings them together.
void StepWheelPinch() {
    State& s = S();
    if (!s.wheelActive) return;
    TouchState* a = Find(Input::PinchFingerA);
    TouchState* b = Find(Input::PinchFingerB);
    // With either finger gone the gesture cannot go on, so it is dropped and the next wheel event
    // may start a new one.
    if (!a || !b) {
        s.wheelActive = false;
        s.wheelPending = 0;
        return;
    }
    if (s.wheelPending != 0) {
        float half = s.wheelPending / 2;
        MoveTo(*a, a->t.position - Vec2{half, 0});
        MoveTo(*b, b->t.position + Vec2{half, 0});
        s.wheelPending = 0;
    } else {
        // A frame without wheel movement lifts the fingers.
        EndTouch(*a, a->t.position, TouchPhase::Ended);
        EndTouch(*b, b->t.position, TouchPhase::Ended);
        s.wheelActive = false;
    }
}

// The filter's answer, except for an end the game must see because it holds the press.
bool Taken(const InputEvent& e) {
    const Input::EventFilter& filter = Filter();
    // The filter is asked about every event, and about a deferred one again when it is replayed.
    if (!filter || !filter(e)) return false;
    State& s = S();
    switch (e.kind) {
    case InputEvent::Kind::TouchUp:
    case InputEvent::Kind::TouchCancel:
        // A release is withheld only if no live touch has this id; otherwise the finger would stay
        // down for good. Buttons and keys below follow the same rule.
        return !Live(Find(e.fingerId));
    case InputEvent::Kind::MouseUp: {
        int b = ButtonIndex(e.button);
        return b < 0 || !s.mouseHeld[static_cast<size_t>(b)];
    }
    case InputEvent::Kind::KeyUp: {
        int k = KeyIndex(e.key);
        return k < 0 || !s.keyHeld[static_cast<size_t>(k)];
    }
    case InputEvent::Kind::Quit:
        return false;
    default:
        return true;
    }
}

void PollSources() {
    std::vector<InputEvent> events;
    auto sources = S().sources; // a source may remove itself
    // Sources append to one shared list, so their events are handled in the order in which the
    // sources were added.
    for (auto& src : sources)
        Engine::Guard("input source", [&] { src->Poll(events); });
    // Called even with no events, because this call is also what clears the one-frame flags and
    // ages the touches.
    Input::Process(events);
}

} // namespace

// The order matters: ended touches go first, then the one-frame state is cleared, and only then do
// the wheel pinch and the events write this frame's values.
void Input::Process(const std::vector<InputEvent>& events) {
    State& s = S();
    // Touches that ended in the last frame have been visible for that frame and can go now, which
    // also frees their ids for a deferred touch down.
    std::erase_if(s.touches, [](const TouchState& t) { return !Live(&t); });
    for (auto& t : s.touches) {
        t.t.phase = TouchPhase::Stationary;
        t.t.deltaPosition = {};
        t.t.deltaTime = Time::unscaledDeltaTime;
        t.begunThisFrame = false;
    }
    s.keyDown.fill(false);
    s.keyUp.fill(false);
    s.mouseDown.fill(false);
    s.mouseUp.fill(false);
    s.scroll = {};
    s.text.clear();
    StepWheelPinch();
    std::vector<InputEvent> all;
    // Swapping empties the deferred list before the loop, so events put off again during it are
    // kept for the next frame and not handled twice.
    all.swap(s.deferred);
    all.insert(all.end(), events.begin(), events.end());
    const Vec2 pointerBefore = s.mousePos;
    const bool seenBefore = s.mouseSeen;
    for (const InputEvent& e : all)
        if (!Taken(e)) Handle(e);
    // The first known position gives no movement; otherwise the pointer would seem to jump there
    // from the origin.
    s.mouseDelta = seenBefore ? s.mousePos - pointerBefore : Vec2{};
    s.published.clear();
    for (auto& t : s.touches)
        s.published.push_back(t.t);
}

int Input::touchCount() {
    return static_cast<int>(S().published.size());
}

// A bad index is logged and gives a default Touch, so callers should check touchCount first.
Touch Input::GetTouch(int index) {
    const auto& p = S().published;
    if (index < 0 || index >= static_cast<int>(p.size())) {
        Debug::LogError("Input.GetTouch: index " + std::to_string(index) + " out of range (" +
                        std::to_string(p.size()) + " touches)");
        return {};
    }
    return p[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::touches() {
    return S().published;
}

Vec3 Input::mousePosition() {
    return {S().mousePos.x, S().mousePos.y, 0};
}
bool Input::mousePresent() {
    return S().mouseSeen;
}
Vec2 Input::mouseScrollDelta() {
    return S().scroll;
}
// Pointer and wheel movement is scaled, so a pointer move of 30 gives 3. The arrow axes give -1, 0
// or 1 without smoothing, and opposite keys held together cancel to 0. Unknown names give 0.
float Input::GetAxis(const std::string& axisName) {
    constexpr float Sensitivity = 0.1f;
    if (axisName == "Mouse X") return S().mouseDelta.x * Sensitivity;
    if (axisName == "Mouse Y") return S().mouseDelta.y * Sensitivity;
    if (axisName == "Mouse ScrollWheel") return S().scroll.y * Sensitivity;
    auto held = [](KeyCode k) { return GetKey(k) ? 1.f : 0.f; };
    if (axisName == "Horizontal") return held(KeyCode::RightArrow) - held(KeyCode::LeftArrow);
    if (axisName == "Vertical") return held(KeyCode::UpArrow) - held(KeyCode::DownArrow);
    return 0.f;
}

bool Input::GetMouseButton(int b) {
    int i = ButtonIndex(b);
    return i >= 0 && S().mouseHeld[static_cast<size_t>(i)];
}
bool Input::GetMouseButtonDown(int b) {
    int i = ButtonIndex(b);
    return i >= 0 && S().mouseDown[static_cast<size_t>(i)];
}
bool Input::GetMouseButtonUp(int b) {
    int i = ButtonIndex(b);
    return i >= 0 && S().mouseUp[static_cast<size_t>(i)];
}

bool Input::GetKey(KeyCode k) {
    int i = KeyIndex(k);
    return i >= 0 && S().keyHeld[static_cast<size_t>(i)];
}
bool Input::GetKeyDown(KeyCode k) {
    int i = KeyIndex(k);
    return i >= 0 && S().keyDown[static_cast<size_t>(i)];
}
bool Input::GetKeyUp(KeyCode k) {
    int i = KeyIndex(k);
    return i >= 0 && S().keyUp[static_cast<size_t>(i)];
}
// Mouse buttons count as well, and with them the first finger to touch the screen, since it
// presses the left button.
bool Input::anyKeyDown() {
    const auto& s = S();
    return std::any_of(s.keyDown.begin(), s.keyDown.end(), [](bool b) { return b; }) ||
           std::any_of(s.mouseDown.begin(), s.mouseDown.end(), [](bool b) { return b; });
}
const std::string& Input::inputString() {
    return S().text;
}

void Input::EnsureInstalled() {
    Engine& e = Engine::Instance();
    State& s = S();
    // Already hooked into this engine run. A changed generation means the engine was started anew
    // and polling has to be registered again.
    if (s.installed && s.generation == e.Generation()) return;
    if (s.installed) {
        // A new engine run: forget the last run's fingers and sources.
        if (s.systemId) e.RemoveSystem(s.systemId);
        Reset();
    }
    s.installed = true;
    s.generation = e.Generation();
    s.systemId = e.AddSystem(FramePhase::PollEvents, [] { PollSources(); });
}

void Input::AddSource(std::shared_ptr<InputSource> source) {
    if (!source) return;
    // Must come before the push: on a new engine run it resets the state, which would throw away a
    // source added earlier.
    EnsureInstalled();
    S().sources.push_back(std::move(source));
}

void Input::RemoveSource(const std::shared_ptr<InputSource>& source) {
    std::erase(S().sources, source);
}

void Input::SetEventFilter(EventFilter filter) {
    Filter() = std::move(filter);
}

// Clears fingers, keys, deferred events and sources but carries over the registration. Without it
// EnsureInstalled would add a second polling system, and the second Process of a frame would wipe
// the down and up flags set by the first.
void Input::Reset() {
    State& s = S();
    bool installed = s.installed;
    uint64_t gen = s.generation;
    int id = s.systemId;
    s = State();
    s.installed = installed;
    s.generation = gen;
    s.systemId = id;
}

} // namespace engine
