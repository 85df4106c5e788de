// Facts about the device and the application install: the persistent data folder, the packaged files
// folder, a stored random device id, the system language from the locale and the runtime platform.
// Opening addresses, haptics and the Android calls live in UrlOpener, Haptics and AndroidBridge.
#pragma once
#include <string>
#include <string_view>

namespace engine {

enum class RuntimePlatform {
    LinuxPlayer,
    Android,
    IPhonePlayer,
    WindowsPlayer,
    OSXPlayer,
    LinuxEditor,
    PS4,
    PS5,
    XboxOne,
    Switch,
};

// The languages a device reports, in the shape of the well-known engine's list.
enum class SystemLanguage {
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Hindi,
    Unknown,
};

class Platform {
public:
    // EngineOptions.dataDir (--data-dir), else $XDG_DATA_HOME/vantorelle, else ~/.local/share/vantorelle.
    // Created on first use.
    static std::string PersistentDataPath();
    // The packaged files folder: setting "packagedDir", else the build's data folder.
    static std::string StreamingAssetsPath();
    // A random id made on the first run and stored in the data folder ("device_id") and in the stored
    // settings ("DEVICE_UNIQUE_ID"); never derived from the machine. A missing, empty or malformed file
    // takes the id back from the stored settings (their copy, else the scope of their keys), logged;
    // a new id is made only when they know none.
    static std::string DeviceUniqueIdentifier();
    // From LC_ALL, then LC_MESSAGES, then LANG.
    static SystemLanguage GetSystemLanguage();
    // "de_DE.UTF-8" -> German; "C"/"POSIX" -> English; empty or unrecognised -> Unknown.
    static SystemLanguage LanguageFromLocale(std::string_view locale);
    static const char* LanguageName(SystemLanguage language);
    // Setting "platform" ("Android", "LinuxPlayer", ...), else Android.
    static RuntimePlatform GetRuntimePlatform();
    static const char* RuntimePlatformName(RuntimePlatform platform);
    static bool IsHeadless();
    // Forgets the cached device id (tests switch data folders).
    static void ResetCache();
};

} // namespace engine
