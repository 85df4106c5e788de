// Device facts from the maker's Android bridge (brand, language, model, time zone, locale, country),
// read once into the SDK's configuration. On the desktop there is no Java runtime: the device profile
// setting answers when it holds the call, else this machine's own facts do (LocalDeviceInfo).
#pragma once
#include <string>

namespace Olvo {

class DeviceUtil {
public:
    static inline const std::string BridgeClass = "com.olvo.gamebridge.gamebridge";
    static inline bool IsGetDeviceInfoSuccess = false;

    // True once the facts were read.
    static bool GetDeviceInfo();
    // Fills the facts from one "$"-separated text; false (fields up to the short end kept) when it has
    // fewer than seven parts.
    static bool ParseDeviceInfo(const std::string& text);
    // This machine's facts in the bridge's form "brand$language$model$system$timezone$locale$country":
    // vendor and product from the firmware tables (else the kernel's name and machine), the system's
    // release, the time zone from TZ, /etc/timezone or /etc/localtime (else "UTC"), and language,
    // locale and country from LC_ALL, LC_MESSAGES or LANG ("en", "en_US", "US" for C, POSIX or none).
    static std::string LocalDeviceInfo();
};

} // namespace Olvo
