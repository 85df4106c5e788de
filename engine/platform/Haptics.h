// Haptic feedback. The desktop has no vibration motor, so each impact is logged and counted; a port
// would drive the device here. It does not read the player's vibration switch (the game does).
#pragma once
#include <vector>

namespace engine {

enum class HapticType { Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact };

class Haptics {
public:
    static void Initialize();
    static void Release();
    static bool IsInitialized();
    static void Play(HapticType type);
    static const char* TypeName(HapticType type);
    // Impacts played since start (or the last ClearHistory), oldest first.
    static std::vector<HapticType> History();
    static void ClearHistory();
};

} // namespace engine
