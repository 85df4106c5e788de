// Input for tests and scripted runs: taps, drags, pinches, keys and text queued for given frames
// (Time::frameCount), reported when that frame polls. Frames already past report at the next poll,
// so nothing queued is lost. Positions are screen pixels, origin bottom-left, as touches report them.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/input/InputSource.h"

namespace engine {

class ScriptedInputSource : public InputSource {
public:
    void Add(int64_t frame, InputEvent event);
    // Down at `frame`, up at frame + 1: Began on the first frame, Ended on the next.
    void Tap(int64_t frame, Vec2 position, int fingerId = 0);
    // Down at `frame`, straight-line moves on each of the next `frames` frames (arriving at `to`),
    // up one frame later.
    void Drag(int64_t frame, Vec2 from, Vec2 to, int frames, int fingerId = 0);
    // Two fingers (ids 0 and 1) PinchStart pixels apart around `centre`, spread to PinchStart * scale
    // over `frames` frames, lifted one frame later. Scale above 1 spreads (zooms in).
    void Pinch(int64_t frame, Vec2 centre, float scale, int frames);
    // Pressed at `frame`, released at frame + 1.
    void Key(int64_t frame, KeyCode key);
    void Text(int64_t frame, std::string text);

    void Poll(std::vector<InputEvent>& out) override;
    bool Empty() const { return _queue.empty(); }
    // The last frame with an event queued (-1 when empty).
    int64_t LastFrame() const;

    static constexpr float PinchStart = 200.f;

private:
    struct Item {
        int64_t frame;
        uint64_t seq;
        InputEvent event;
    };
    std::vector<Item> _queue;
    uint64_t _seq = 0;
};

} // namespace engine
