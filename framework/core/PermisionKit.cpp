/*
 * Works in three steps, each of which can end it: read the system version through the plugin
 * class, check whether the permission is already granted, and raise the system request only when
 * it is not.
 */
#include "framework/core/PermisionKit.h"

#include <string>

#include "engine/platform/AndroidBridge.h"
#include "framework/core/LogKit.h"

namespace {
constexpr const char* kPluginClass = "com.olvo.androidplugin.AndroidPlugins";
constexpr const char* kPermission = "android.permission.POST_NOTIFICATIONS";
} // namespace

void PermisionKit::RequestPushNotifications() {
    try {
        int sdkInt = 0;
        // sdkInt is an output argument: its value counts only when the call reports success.
        if (!engine::AndroidBridge::CallStaticInt(kPluginClass, "GetAndroidSystemVersion", sdkInt)) return;
        LogKit::I("sdkInt = " + std::to_string(sdkInt));
        if (sdkInt <= 32) return;
        bool hasPermission = engine::AndroidBridge::HasUserAuthorizedPermission(kPermission);
        LogKit::I(std::string("hasPermission = ") + (hasPermission ? "True" : "False"));
        if (!hasPermission) engine::AndroidBridge::RequestUserPermission(kPermission);
    } catch (...) {
        // Start-up goes on whatever the platform does.
    }
}
