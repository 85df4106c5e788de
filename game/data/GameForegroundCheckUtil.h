// Tells the game it came back to the foreground (focused and not paused) with
// Event_GameChange2Foreground; one return may send it more than once. Lives on an object of the
// game's scene content; the engine sends it the focus and pause notices.
#pragma once
#include "framework/core/MonoSingleton.h"

class GameForegroundCheckUtil : public MonoSingleton<GameForegroundCheckUtil> {
    VT_COMPONENT(GameForegroundCheckUtil)
public:
    bool IsForeground() const { return _hasFocus && !_isPause; }

    void Start() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;

private:
    void CheckForeground();
    bool _hasFocus = false;
    bool _isPause = false;
};
