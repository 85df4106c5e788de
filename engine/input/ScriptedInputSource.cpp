/*
 * Expands each scripted gesture into single InputEvents stamped with a frame and keeps them in one
 * queue until Poll hands over those that are due. The gesture methods go through Add, which
 * numbers the events, and Poll sorts by frame and then by that number. Gestures may therefore be
 * queued in any order and may overlap in time.
 */
#include "engine/input/ScriptedInputSource.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {

void ScriptedInputSource::Add(int64_t frame, InputEvent event) {
    _queue.push_back({frame, _seq++, std::move(event)});
}

void ScriptedInputSource::Tap(int64_t frame, Vec2 position, int fingerId) {
    InputEvent down;
    down.kind = InputEvent::Kind::TouchDown;
    down.fingerId = fingerId;
    down.position = position;
    Add(frame, down);
    InputEvent up = down;
    up.kind = InputEvent::Kind::TouchUp;
    Add(frame + 1, up);
}

void ScriptedInputSource::Drag(int64_t frame, Vec2 from, Vec2 to, int frames, int fingerId) {
    // At least one move is needed, and zero would make the division below fail.
    frames = std::max(frames, 1);
    InputEvent e;
    e.fingerId = fingerId;
    e.kind = InputEvent::Kind::TouchDown;
    e.position = from;
    Add(frame, e);
    e.kind = InputEvent::Kind::TouchMove;
    for (int i = 1; i <= frames; ++i) {
        // A drag at frame 10 from x 0 to 100 over 4 frames goes down at 10, moves to 25, 50, 75
        // and 100 on frames 11 to 14, and lifts at 15.
        e.position = Vec2::Lerp(from, to, static_cast<float>(i) / frames);
        Add(frame + i, e);
    }
    e.kind = InputEvent::Kind::TouchUp;
    e.position = to;
    Add(frame + frames + 1, e);
}

void ScriptedInputSource::Pinch(int64_t frame, Vec2 centre, float scale, int frames) {
    frames = std::max(frames, 1);
    // Queues one finger's whole gesture; finger 0 moves on the left of the centre and finger 1 on
    // the right.
    auto finger = [&](int id, float half) {
        Vec2 dir{id == 0 ? -1.f : 1.f, 0};
        InputEvent e;
        e.fingerId = id;
        e.kind = InputEvent::Kind::TouchDown;
        e.position = centre + dir * (PinchStart / 2);
        Add(frame, e);
        e.kind = InputEvent::Kind::TouchMove;
        for (int i = 1; i <= frames; ++i) {
            float d = Mathf::LerpUnclamped(PinchStart / 2, half, static_cast<float>(i) / frames);
            e.position = centre + dir * d;
            Add(frame + i, e);
        }
        e.kind = InputEvent::Kind::TouchUp;
        Add(frame + frames + 1, e);
    };
    // Half the final gap: scale 1.5 gives 150, so each finger goes from 100 to 150 pixels off
    // centre and the gap from 200 to 300. A negative scale counts as 0, where both fingers meet at
    // the centre.
    float half = PinchStart * std::max(scale, 0.f) / 2;
    finger(0, half);
    finger(1, half);
}

void ScriptedInputSource::Key(int64_t frame, KeyCode key) {
    InputEvent e;
    e.kind = InputEvent::Kind::KeyDown;
    e.key = key;
    Add(frame, e);
    e.kind = InputEvent::Kind::KeyUp;
    Add(frame + 1, e);
}

void ScriptedInputSource::Text(int64_t frame, std::string text) {
    InputEvent e;
    e.kind = InputEvent::Kind::Text;
    e.text = std::move(text);
    Add(frame, e);
}

void ScriptedInputSource::Poll(std::vector<InputEvent>& out) {
    int64_t now = Time::frameCount;
    std::vector<Item> due;
    std::erase_if(_queue, [&](Item& it) {
        if (it.frame > now) return false;
        due.push_back(std::move(it));
        return true;
    });
    // After skipped frames several frames' events can be due together, and a later call may have
    // queued an earlier frame. Sorting by frame first keeps a down ahead of its up.
    std::stable_sort(due.begin(), due.end(), [](const Item& a, const Item& b) {
        return a.frame != b.frame ? a.frame < b.frame : a.seq < b.seq;
    });
    for (auto& it : due)
        out.push_back(std::move(it.event));
}

int64_t ScriptedInputSource::LastFrame() const {
    int64_t last = -1;
    for (const Item& it : _queue)
        last = std::max(last, it.frame);
    return last;
}

} // namespace engine
