// Identifiers and device facts the SDK core keeps. Device facts live in memory only (filled by the
// device query); the stored identifiers are read from the engine's stored settings once that store
// is wired in, and read as empty until then.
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
