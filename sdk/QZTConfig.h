// Identifiers and device facts the SDK core keeps. Device facts live in memory only (filled by the
// device query). Ids are the engine's stored settings under fixed keys; the maker's session token is
// not among them: it lives in the cloud suite's owner-only token file.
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
    // Device ids come from a UUID (set by the services configuration).
    static inline bool UsingUUID = false;

    static std::string QZT_UID();
    static void SetQZT_UID(const std::string& uid);
    // The maker's session token, from the cloud suite's protected storage ("" without one).
    static std::string QZT_TOKEN();
    static std::string QZT_PUSH_TOKEN();
    static std::string QZT_UUID();
    static std::string FIREBASE_ID();
    static void SetFIREBASE_ID(const std::string& id);
    static std::string ADJUST_ID();
    static std::string ADJUST_IDFA();
    static std::string ADJUST_IDFV();
    static std::string ADJUST_ADID();
    static void SetADJUST_ADID(const std::string& id);
    static void SetAdjustIds(const std::string& adjustId, const std::string& idfv, const std::string& idfa);
    // Stored on first read: the current UTC time in milliseconds as decimal text.
    static std::string FIRST_OPEN_TIME();
    static std::string QZT_DEVICE_ID();
    // True on the run that made the device id (a new install).
    static bool QZT_NEWUSER() { return _newUser; }
    // A new run in the same process (tests).
    static void ResetForTests() { _newUser = false; }

private:
    static inline bool _newUser = false;
};

} // namespace Olvo
