// The build platform and its folder name in bundle paths and CDN addresses. The desktop player is
// the stand-in of the Android build, so it reads and downloads the Android bundles.
#pragma once
#include <string>

class PlatformUtil {
public:
    static bool IsAndroidPlatform() { return true; }
    static bool IsiOSPlatform() { return false; }
    // "Android", "iOS", "macOS", "Windows"; "Unsupported" for the editor and anything unknown.
    static std::string GetPlatformName();
};
