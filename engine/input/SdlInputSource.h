// The platform's input: SDL's mouse, finger, wheel, key and text events of the window, turned into
// screen pixels (origin bottom-left). It also forwards what SDL says about the window itself: closing
// quits, resizing resizes the screen, focus and minimising reach behaviours as focus and pause notices.
#pragma once
#include <cstdint>
#include <map>

#include "engine/input/InputSource.h"

namespace engine {

class SdlInputSource : public InputSource {
public:
    SdlInputSource();
    ~SdlInputSource() override;
    void Poll(std::vector<InputEvent>& out) override;

private:
    int FingerId(int64_t sdlFinger, bool release);
    std::map<int64_t, int> _fingers;
    bool _inited = false;
    bool _paused = false;
};

} // namespace engine
