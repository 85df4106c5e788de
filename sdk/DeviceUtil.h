// Device facts from the maker's Android bridge (brand, language, model, time zone, locale, country),
// read once into the SDK's configuration. On the desktop the bridge answers from the device profile
// setting; without an answer nothing is filled and the read can be tried again.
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
};

} // namespace Olvo
