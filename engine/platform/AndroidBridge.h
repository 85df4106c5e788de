// The Android Java bridge (static calls on Java classes), runtime permissions and system properties.
// On the desktop there is no Java runtime: answers come from the "deviceProfile" setting, e.g.
//   {"deviceProfile": {"staticCalls": {"com.example.Plugin": {"GetVersion": 33}},
//                      "permissions": {"android.permission.CAMERA": false}, "grantOnRequest": true,
//                      "systemProperties": {"ro.product.brand": "acme"}}}
// A call the profile does not answer fails as a missing class or method would on a device.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class AndroidBridge {
public:
    // The static method's result, or none with `error` set (no such class or method).
    static std::optional<nlohmann::json> CallStatic(const std::string& className, const std::string& method,
                                                    const std::vector<nlohmann::json>& args = {},
                                                    std::string* error = nullptr);
    // The same, typed; false when the call failed or returned another type.
    static bool CallStaticInt(const std::string& className, const std::string& method, int& out);
    static bool CallStaticString(const std::string& className, const std::string& method, std::string& out);

    static bool HasUserAuthorizedPermission(const std::string& permission);
    // Shows the system dialog; the answer is not returned (as on a device, it comes later). With
    // "grantOnRequest" the profile's user grants it.
    static void RequestUserPermission(const std::string& permission);
    static int RequestCount(const std::string& permission);

    static std::string GetSystemProperty(const std::string& name, const std::string& defaultValue = "");

    // Forgets grants and request counts (tests).
    static void Reset();
};

} // namespace engine
