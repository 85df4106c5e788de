// The build platform and its folder name in bundle paths and CDN addresses. The desktop player is
// the stand-in of the Android build, so it reads and downloads the Android bundles.
#pragma once
#include <string>

class PlatformUtil {
public:
    static bool IsAndroidPlatform() { return true; }
    static bool IsiOSPlatform() { return false; }
    // "Android", "iOS", "macOS", "Windows", "Playstation" (4 and 5), "Xbox One", "Switch";
    // "Unsupported" for the editor, the desktop player and anything unknown.
    static std::string GetPlatformName();
};
