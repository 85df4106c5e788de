// Plays a haptic impact when the player's vibration switch is on. The platform's haptics service
// is started with the first use and released with the controller.
#pragma once
#include "engine/platform/Haptics.h"

class VibrationController {
public:
    static VibrationController& Instance();
    ~VibrationController();
    // Nothing when vibration is switched off in the settings.
    void Vibration(engine::HapticType kind);

private:
    VibrationController();
};
