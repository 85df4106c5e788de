/*
 * Answers questions about the machine and the player's installation: folders, a lasting device id,
 * language and platform. Command options and settings come first, then the environment or a
 * built-in default. The device id is the one answer with state: it lives in a file in the data
 * folder, in the stored settings and in a cache, and DeviceUniqueIdentifier brings the three into
 * line. The language and platform answers are looked up in the constant tables below.
 */
#include "engine/platform/Platform.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>

#include "engine/core/AppConfig.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/PrefsStore.h"

#ifndef VT_DATA_DIR
#define VT_DATA_DIR ""
#endif

namespace engine {

namespace {

// The id together with the folder it was read from; both are accessed under the mutex.
struct DeviceIdCache {
    std::mutex mutex;
    std::string folder;
    std::string id;
};
DeviceIdCache& IdCache() {
    static DeviceIdCache c;
    return c;
}

// Exactly 32 hex digits, in either case. Anything else counts as damaged.
bool IsDeviceId(const std::string& s) {
    if (s.size() != 32) return false;
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// Four 32-bit draws of eight digits each make the 32 that IsDeviceId asks for. Digits come lowest
// first: 0x1234abcd is written "dcba4321".
std::string NewDeviceId() {
    std::random_device rd;
    static const char* hex = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 4; ++i) {
        uint32_t v = rd();
        for (int b = 0; b < 8; ++b)
            id.push_back(hex[(v >> (b * 4)) & 0xf]);
    }
    return id;
}

constexpr const char* kDeviceIdKey = "DEVICE_UNIQUE_ID";

// The id the stored settings know: their own copy, else the scope that most stored keys carry
// ("<id>_<key>"). Empty when they know none.
std::string RecoverDeviceId() {
    // The settings' own copy wins if it is well formed; the scopes are counted only when it is
    // not.
    std::string id = PrefsStore::GetString(kDeviceIdKey, "");
    if (IsDeviceId(id)) return id;
    // A scoped key needs 32 id digits, the underscore and at least one more character, hence more
    // than 33. Keys with another shape are not counted.
    std::map<std::string, int> scopes;
    for (const std::string& key : PrefsStore::Keys())
        if (key.size() > 33 && key[32] == '_' && IsDeviceId(key.substr(0, 32))) ++scopes[key.substr(0, 32)];
    // The scope with the most keys wins: five keys under one id beat three under another. On a tie
    // the strict comparison keeps the one that sorts first, since the map is ordered.
    int best = 0;
    for (const auto& [scope, count] : scopes)
        if (count > best) {
            best = count;
            id = scope;
        }
    // With no scope found, id may still hold the malformed stored value, so an empty string is
    // returned instead.
    return best > 0 ? id : std::string();
}

// An unset variable and an empty one both come back as an empty string, so callers treat them
// alike.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// One language may have several codes, such as "he" and "iw". Chinese is absent because
// LanguageFromLocale settles it by territory first.
struct LanguageCode {
    const char* code;
    SystemLanguage language;
};

// ISO 639-1 codes (and the older Norwegian and Serbo-Croatian ones) of the languages the list knows.
constexpr LanguageCode kCodes[] = {
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech},         {"da", SystemLanguage::Danish},
    {"nl", SystemLanguage::Dutch},         {"en", SystemLanguage::English},
    {"et", SystemLanguage::Estonian},      {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},       {"fr", SystemLanguage::French},
    {"de", SystemLanguage::German},        {"el", SystemLanguage::Greek},
    {"he", SystemLanguage::Hebrew},        {"iw", SystemLanguage::Hebrew},
    {"hu", SystemLanguage::Hungarian},     {"is", SystemLanguage::Icelandic},
    {"id", SystemLanguage::Indonesian},    {"in", SystemLanguage::Indonesian},
    {"it", SystemLanguage::Italian},       {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},        {"lv", SystemLanguage::Latvian},
    {"lt", SystemLanguage::Lithuanian},    {"no", SystemLanguage::Norwegian},
    {"nb", SystemLanguage::Norwegian},     {"nn", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},        {"pt", SystemLanguage::Portuguese},
    {"ro", SystemLanguage::Romanian},      {"ru", SystemLanguage::Russian},
    {"sh", SystemLanguage::SerboCroatian}, {"sr", SystemLanguage::SerboCroatian},
    {"hr", SystemLanguage::SerboCroatian}, {"bs", SystemLanguage::SerboCroatian},
    {"sk", SystemLanguage::Slovak},        {"sl", SystemLanguage::Slovenian},
    {"es", SystemLanguage::Spanish},       {"sv", SystemLanguage::Swedish},
    {"th", SystemLanguage::Thai},          {"tr", SystemLanguage::Turkish},
    {"uk", SystemLanguage::Ukrainian},     {"vi", SystemLanguage::Vietnamese},
    {"hi", SystemLanguage::Hindi},
};

// Indexed by the SystemLanguage value, so the order must follow the enum exactly.
constexpr const char* kLanguageNames[] = {
    "Afrikaans",
    "Arabic",
    "Basque",
    "Belarusian",
    "Bulgarian",
    "Catalan",
    "Chinese",
    "Czech",
    "Danish",
    "Dutch",
    "English",
    "Estonian",
    "Faroese",
    "Finnish",
    "French",
    "German",
    "Greek",
    "Hebrew",
    "Hungarian",
    "Icelandic",
    "Indonesian",
    "Italian",
    "Japanese",
    "Korean",
    "Latvian",
    "Lithuanian",
    "Norwegian",
    "Polish",
    "Portuguese",
    "Romanian",
    "Russian",
    "SerboCroatian",
    "Slovak",
    "Slovenian",
    "Spanish",
    "Swedish",
    "Thai",
    "Turkish",
    "Ukrainian",
    "Vietnamese",
    "ChineseSimplified",
    "ChineseTraditional",
    "Hindi",
    "Unknown",
};
// Catches a name added or dropped on one side only. It compares counts, not order, and relies on
// Unknown being the last enum value.
static_assert(std::size(kLanguageNames) == static_cast<size_t>(SystemLanguage::Unknown) + 1);

struct PlatformName {
    const char* name;
    RuntimePlatform platform;
};
// Serves both directions: setting text to platform, and platform to name. The match is exact,
// including case.
constexpr PlatformName kPlatforms[] = {
    {"LinuxPlayer", RuntimePlatform::LinuxPlayer},
    {"Android", RuntimePlatform::Android},
    {"IPhonePlayer", RuntimePlatform::IPhonePlayer},
    {"WindowsPlayer", RuntimePlatform::WindowsPlayer},
    {"OSXPlayer", RuntimePlatform::OSXPlayer},
    {"LinuxEditor", RuntimePlatform::LinuxEditor},
    {"PS4", RuntimePlatform::PS4},
    {"PS5", RuntimePlatform::PS5},
    {"XboxOne", RuntimePlatform::XboxOne},
    {"Switch", RuntimePlatform::Switch},
};

} // namespace

// Tries the data folder option, then XDG_DATA_HOME, then HOME, and creates the folder if needed.
// The path is returned even when creation fails; the failure is only logged.
std::string Platform::PersistentDataPath() {
    namespace fs = std::filesystem;
    std::string dir = Engine::Instance().options().dataDir;
    if (dir.empty()) {
        std::string xdg = Env("XDG_DATA_HOME");
        // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules require, and HOME
        // is used instead.
        if (!xdg.empty() && fs::path(xdg).is_absolute()) {
            dir = (fs::path(xdg) / "vantorelle").string();
        } else {
            std::string home = Env("HOME");
            if (home.empty()) home = ".";
            dir = (fs::path(home) / ".local" / "share" / "vantorelle").string();
        }
    }
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        fs::create_directories(dir, ec);
        if (ec) Debug::LogError("Platform: cannot create the data folder " + dir + ": " + ec.message());
    }
    return dir;
}

// The "packagedDir" setting overrides the folder fixed at build time.
std::string Platform::StreamingAssetsPath() {
    std::string dir = AppConfig::GetString("packagedDir", "");
    if (!dir.empty()) return dir;
    return VT_DATA_DIR;
}

// Holds the cache mutex from the lookup to the final store, so two threads starting together
// cannot make two different ids.
std::string Platform::DeviceUniqueIdentifier() {
    std::string folder = PersistentDataPath();
    auto& cache = IdCache();
    std::lock_guard lock(cache.mutex);
    // The folder is compared as well, so switching to another data folder does not return the
    // previous folder's id.
    if (cache.folder == folder && !cache.id.empty()) return cache.id;
    std::string path = (std::filesystem::path(folder) / "device_id").string();
    std::string stored;
    const bool exists = AtomicFile::Read(path, stored);
    // The file is written with a line break after the id; without this trim its 33 characters
    // would fail the check.
    while (!stored.empty() && std::isspace(static_cast<unsigned char>(stored.back())))
        stored.pop_back();
    if (!IsDeviceId(stored)) {
        // The stored settings hold the id too, and every value scoped by it: a lost or damaged file
        // must not turn a returning player into a new one.
        const char* what = !exists ? "missing" : stored.empty() ? "empty" : "malformed";
        std::string recovered = RecoverDeviceId();
        if (!recovered.empty()) {
            Debug::LogWarning(std::string("Platform: the device id file is ") + what + "; recovered the id " +
                              recovered + " from the stored settings");
            stored = recovered;
        } else {
            // No file and no id in the settings is what a first start looks like, so only an
            // existing but bad file is worth a warning.
            if (exists)
                Debug::LogWarning(std::string("Platform: the device id file is ") + what +
                                  " and the stored settings hold no id; making a new one");
            stored = NewDeviceId();
        }
        // Also rewrites a sound file on the first call for a folder. A failed write is logged and
        // the id still serves this run.
        std::string error;
        if (!AtomicFile::Write(path, stored + "\n", &error))
            Debug::LogError("Platform: cannot store the device id: " + error);
    }
    // Keeps the copy that RecoverDeviceId looks for first, and skips the store when it already
    // matches.
    if (PrefsStore::GetString(kDeviceIdKey, "") != stored) PrefsStore::SetString(kDeviceIdKey, stored);
    cache.folder = folder;
    cache.id = stored;
    return stored;
}

SystemLanguage Platform::GetSystemLanguage() {
    // The usual POSIX precedence. The first variable that is not empty decides, even if its
    // language is not known: LC_ALL "xx" with LANG "de_DE" gives Unknown.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::string v = Env(var);
        if (!v.empty()) return LanguageFromLocale(v);
    }
    return SystemLanguage::Unknown;
}

SystemLanguage Platform::LanguageFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    std::string_view base = locale.substr(0, locale.find_first_of(".@"));
    // The plain C locale names no language; it is taken as English.
    if (base == "C" || base == "POSIX") return SystemLanguage::English;
    std::string lang, territory;
    // Both separators are accepted: "pt_BR.UTF-8" becomes base "pt_BR" and language "pt", and
    // "zh-Hant" gives territory "HANT". Case is evened out so that the comparisons below can be
    // exact.
    size_t sep = base.find_first_of("_-");
    for (char c : base.substr(0, sep))
        lang.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    if (sep != std::string_view::npos)
        for (char c : base.substr(sep + 1))
            territory.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    if (lang == "zh") {
        if (territory == "TW" || territory == "HK" || territory == "MO" || territory == "HANT")
            return SystemLanguage::ChineseTraditional;
        if (territory == "CN" || territory == "SG" || territory == "HANS")
            return SystemLanguage::ChineseSimplified;
        // A bare "zh", or a territory not listed above, leaves the script open.
        return SystemLanguage::Chinese;
    }
    for (const auto& c : kCodes)
        if (lang == c.code) return c.language;
    return SystemLanguage::Unknown;
}

const char* Platform::LanguageName(SystemLanguage language) {
    // A value outside the enum turns into an index past the table, even a negative one, and gets
    // "Unknown".
    auto i = static_cast<size_t>(language);
    return i < std::size(kLanguageNames) ? kLanguageNames[i] : "Unknown";
}

RuntimePlatform Platform::GetRuntimePlatform() {
    std::string name = AppConfig::GetString("platform", "");
    // The game's content (packaged folders, CDN paths, review queries) is laid out for the phone
    // build, so a desktop run answers as that build unless told otherwise.
    if (name.empty()) return RuntimePlatform::Android;
    for (const auto& p : kPlatforms)
        if (name == p.name) return p.platform;
    // A misspelt setting falls back to the same platform as an absent one, but with a warning.
    Debug::LogWarning("Platform: unknown platform setting '" + name + "'; using Android");
    return RuntimePlatform::Android;
}

const char* Platform::RuntimePlatformName(RuntimePlatform platform) {
    for (const auto& p : kPlatforms)
        if (p.platform == platform) return p.name;
    // Reached for platform values that the table does not list.
    return "LinuxPlayer";
}

bool Platform::IsHeadless() {
    return Engine::Instance().options().headless;
}

// Forgets only the copy in memory; the next request reads the file again.
void Platform::ResetCache() {
    auto& cache = IdCache();
    std::lock_guard lock(cache.mutex);
    cache.folder.clear();
    cache.id.clear();
}

} // namespace engine
