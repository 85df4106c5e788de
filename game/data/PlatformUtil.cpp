/*
 * Maps the engine's runtime platform to a fixed name. The names become parts of bundle paths and
 * addresses, so changing one moves the lookup.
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
    default:
        return "Unsupported";
    }
}
