// Identifiers and device facts the SDK core keeps. Device facts live in memory only (filled by the
// device query); the user id and the device id are the engine's stored settings "QZT_UID" and
// "SavedDeviceId" (the device id is made on first read).
#pragma once
#include <string>

namespace Olvo {

class QZTConfig {
public:
    static inline std::string QZT_BRAND;
    static inline std::string QZT_LANGUAGE;
    static inline std::string QZT_MODEL;
    static inline std::string QZT_TIMEZONE;
    static inline std::string QZT_LOCALE;
    static inline std::string QZT_COUNTRY_CODE;

    static std::string QZT_UID();
    static std::string QZT_DEVICE_ID();
};

} // namespace Olvo
