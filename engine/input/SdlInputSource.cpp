/*
 * Drains SDL's event queue on each Poll and splits it in two: device input is converted to screen
 * units and appended to the caller's list, while resize, focus and pause notices go straight to
 * Graphics and Engine during the call. The constructor turns off SDL's own conversion between
 * mouse and touch before it starts the events subsystem; if that start fails, Poll reports
 * nothing. Between polls _fingers keeps the finger numbering steady and _paused remembers whether
 * a pause notice is still open.
 */
#include "engine/input/SdlInputSource.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/input/Screen.h"
#include "engine/render/Graphics.h"

namespace engine {

namespace {

// Scales a window point to screen pixels, then flips y, because SDL counts down from the top: on a
// 1920 high screen a scaled y of 100 becomes 1820.
Vec2 FromWindow(float x, float y) {
    Vec2 s = Graphics::WindowToScreen(x, y);
    return {s.x, static_cast<float>(Screen::height()) - s.y};
}

// Maps by scancode, the physical key, so the keyboard layout does not matter. Keys without an
// entry give None, which Poll drops.
KeyCode MapKey(const SDL_Keysym& k) {
    switch (k.scancode) {
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK: // the phone's back key
        return KeyCode::Escape;
    case SDL_SCANCODE_RETURN:
        return KeyCode::Return;
    case SDL_SCANCODE_KP_ENTER:
        return KeyCode::KeypadEnter;
    case SDL_SCANCODE_BACKSPACE:
        return KeyCode::Backspace;
    case SDL_SCANCODE_DELETE:
        return KeyCode::Delete;
    case SDL_SCANCODE_TAB:
        return KeyCode::Tab;
    case SDL_SCANCODE_SPACE:
        return KeyCode::Space;
    case SDL_SCANCODE_LEFT:
        return KeyCode::LeftArrow;
    case SDL_SCANCODE_RIGHT:
        return KeyCode::RightArrow;
    case SDL_SCANCODE_UP:
        return KeyCode::UpArrow;
    case SDL_SCANCODE_DOWN:
        return KeyCode::DownArrow;
    case SDL_SCANCODE_HOME:
        return KeyCode::Home;
    case SDL_SCANCODE_END:
        return KeyCode::End;
    case SDL_SCANCODE_LSHIFT:
        return KeyCode::LeftShift;
    case SDL_SCANCODE_RSHIFT:
        return KeyCode::RightShift;
    case SDL_SCANCODE_LCTRL:
        return KeyCode::LeftControl;
    case SDL_SCANCODE_RCTRL:
        return KeyCode::RightControl;
    default:
        break;
    }
    // Relies on F1 to F12 being consecutive in both enums: F5 is 4 past SDL_SCANCODE_F1 and so
    // lands 4 past KeyCode::F1. A key inserted among them in KeyCode would break this.
    if (k.scancode >= SDL_SCANCODE_F1 && k.scancode <= SDL_SCANCODE_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k.scancode - SDL_SCANCODE_F1));
    return KeyCode::None;
}

// Translates to the numbering Input uses; -1 marks extra buttons, which Poll skips.
int MouseButton(Uint8 b) {
    switch (b) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

} // namespace

SdlInputSource::SdlInputSource() {
    // The input layer makes its own touches from the mouse and mouse state from touches.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // SDL counts subsystem starts, so _inited makes the destructor quit only when this start
    // succeeded.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0)
        Debug::LogError(std::string("Input: cannot start SDL events: ") + SDL_GetError());
    else
        _inited = true;
}

SdlInputSource::~SdlInputSource() {
    if (_inited) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// Gives an SDL finger its small id, the same one from down to up. A finger not seen before gets
// one whatever its event. On release the id is read before the entry is erased, so the up event
// still carries it.
int SdlInputSource::FingerId(int64_t sdlFinger, bool release) {
    auto it = _fingers.find(sdlFinger);
    int id = 0;
    if (it != _fingers.end()) {
        id = it->second;
    } else {
        // Small ids from 1 up, the lowest free one, as phones number fingers; 0 is the mouse's.
        id = 1;
        // With fingers 1 and 2 down, lifting 1 frees that id and the next finger gets 1, not 3.
        while (
            std::any_of(_fingers.begin(), _fingers.end(), [id](const auto& kv) { return kv.second == id; }))
            ++id;
        _fingers[sdlFinger] = id;
    }
    if (release) _fingers.erase(sdlFinger);
    return id;
}

void SdlInputSource::Poll(std::vector<InputEvent>& out) {
    if (!_inited) return;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        // A fresh event each time round, so no field leaks from the previous one.
        InputEvent e;
        switch (ev.type) {
        case SDL_QUIT:
            e.kind = InputEvent::Kind::Quit;
            out.push_back(e);
            break;
        case SDL_WINDOWEVENT:
            switch (ev.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                Graphics::OnWindowResized();
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                Engine::Instance().SendApplicationFocus(true);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                Engine::Instance().SendApplicationFocus(false);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                // The flag pairs the notices: a second minimise sends no second pause, and a
                // restore without an earlier minimise, such as after maximising, sends no resume.
                if (!_paused) Engine::Instance().SendApplicationPause(true);
                _paused = true;
                break;
            case SDL_WINDOWEVENT_RESTORED:
                if (_paused) Engine::Instance().SendApplicationPause(false);
                _paused = false;
                break;
            default:
                break;
            }
            break;
        case SDL_MOUSEMOTION:
            // Skips mouse events that SDL made from a touch, since the finger events already
            // report it and it would count twice.
            if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
            e.kind = InputEvent::Kind::MouseMove;
            e.position = FromWindow(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y));
            out.push_back(e);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (ev.button.which == SDL_TOUCH_MOUSEID) break;
            e.kind = ev.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp;
            e.button = MouseButton(ev.button.button);
            if (e.button < 0) break;
            e.position = FromWindow(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
            // The state of Ctrl is read when the event is polled and travels with the button
            // event.
            e.modifier = (SDL_GetModState() & KMOD_CTRL) != 0;
            out.push_back(e);
            break;
        case SDL_MOUSEWHEEL: {
            if (ev.wheel.which == SDL_TOUCH_MOUSEID) break;
            // With flipped ("natural") scrolling SDL reports the opposite sign; undoing it keeps y
            // > 0 meaning away from the user.
            float sign = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
            e.kind = InputEvent::Kind::Wheel;
            // The precise values keep fractions of a notch, as smooth wheels and touchpads send
            // them.
            e.delta = {ev.wheel.preciseX * sign, ev.wheel.preciseY * sign};
            out.push_back(e);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            e.kind = ev.type == SDL_FINGERDOWN ? InputEvent::Kind::TouchDown
                     : ev.type == SDL_FINGERUP ? InputEvent::Kind::TouchUp
                                               : InputEvent::Kind::TouchMove;
            // Passing true on finger up frees the id for the next finger.
            e.fingerId = FingerId(static_cast<int64_t>(ev.tfinger.fingerId), ev.type == SDL_FINGERUP);
            // Finger coordinates are 0..1 over the window, y down.
            e.position = {ev.tfinger.x * Screen::width(), (1.f - ev.tfinger.y) * Screen::height()};
            out.push_back(e);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // A held key makes SDL repeat its key down; only the first may count as a press.
            // Repeated characters still arrive as text events.
            if (ev.key.repeat) break;
            e.kind = ev.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
            e.key = MapKey(ev.key.keysym);
            if (e.key != KeyCode::None) out.push_back(e);
            break;
        case SDL_TEXTINPUT:
            e.kind = InputEvent::Kind::Text;
            e.text = ev.text.text;
            out.push_back(e);
            break;
        default:
            break;
        }
    }
}

} // namespace engine
