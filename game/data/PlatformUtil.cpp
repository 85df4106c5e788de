/*
 * Maps the runtime platform reported by the engine to a fixed name.
 */
#include "game/data/PlatformUtil.h"

#include "engine/platform/Platform.h"

std::string PlatformUtil::GetPlatformName() {
    switch (engine::Platform::GetRuntimePlatform()) {
    case engine::RuntimePlatform::Android:
        return "Android";
    case engine::RuntimePlatform::IPhonePlayer:
        return "iOS";
    case engine::RuntimePlatform::OSXPlayer:
        return "macOS";
    case engine::RuntimePlatform::WindowsPlayer:
        return "Windows";
    // Both consoles share one name, and with it one bundle folder.
    case engine::RuntimePlatform::PS4:
    case engine::RuntimePlatform::PS5:
        return "Playstation";
    case engine::RuntimePlatform::XboxOne:
        return "Xbox One";
    case engine::RuntimePlatform::Switch:
        return "Switch";
    // Other platforms get a name too instead of an error, so callers always receive a non-empty
    // string.
    default:
        return "Unsupported";
    }
}
