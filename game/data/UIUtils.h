// Screen size (read once and kept for the run), phone-or-tablet classification and the two
// resolution records the settings list reads. It does not lay anything out itself.
#pragma once
#include "engine/core/Math.h"
#include "engine/ui/UIEvent.h"
#include "game/data/DeviceType.h"

namespace engine {
class Button;
}

class UIUtils {
public:
    static constexpr float DEVICES_ASPECT_RATIO = 0.6f;

    static int GetScreenWidth();
    static int GetScreenHeight();
    // Pad when width / height is at least 0.6.
    static void CheckDeviceType();
    static void SetDesignResolution();
    // With a canvas scaler's reference size and match mode, or the design resolution when none.
    static void SetFixedResolution(const engine::Vec2* scalerReference = nullptr, bool matchHeight = false);
    static engine::Vec2 GetDesignResolution() { return _designResolution; }
    static engine::Vec2 GetFixedResolution() { return _fixedResolution; }
    static DeviceType GetDeviceType() { return deviceType; }
    // Adds the action as a click listener of the button; nothing for a null button.
    static void OnClick(engine::Button* button, engine::UIEvent<>::Listener action);

    static inline DeviceType deviceType = DeviceType::Phone;
    // Forgets the cached size (tests).
    static void ResetCache();

private:
    static inline engine::Vec2 _designResolution{1080, 2340};
    static inline engine::Vec2 _fixedResolution{0, 0};
    static inline int _screenWidth = 0;
    static inline int _screenHeight = 0;
};
