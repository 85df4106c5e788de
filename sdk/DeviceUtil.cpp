/*
 * Collects the device facts as one "$"-separated text and spreads its parts over the QZTConfig
 * fields. GetDeviceInfo asks the Android bridge first and builds the same text from this machine's
 * files and environment when the bridge gives no answer. Both sources go through ParseDeviceInfo,
 * so the order of the parts must stay the same in LocalDeviceInfo and in the parser's field table.
 */
#include "sdk/DeviceUtil.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <sys/utsname.h>

#include "engine/core/Debug.h"
#include "engine/platform/AndroidBridge.h"
#include "sdk/QZTConfig.h"

namespace Olvo {

namespace {

std::string Trimmed(std::string s) {
    // The cast matters: isspace is undefined for negative values, which a plain char can hold for
    // non-ASCII bytes.
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.pop_back();
    size_t b = 0;
    while (b < s.size() && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    s.erase(0, b);
    return s;
}

// A file that cannot be read gives an empty string, the callers' sign to try their next source.
std::string FirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    if (in) std::getline(in, line);
    return Trimmed(line);
}

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// "de_DE.UTF-8@euro" -> "de_DE"; C, POSIX and none count as American English. The fact "$" splits
// on cannot come through.
std::string LocaleName() {
    std::string locale;
    // The first variable with text wins; one that is set but empty counts as unset.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (locale = Env(name); !locale.empty()) break;
    locale = locale.substr(0, locale.find_first_of(".@$"));
    if (locale.empty() || locale == "C" || locale == "POSIX") return "en_US";
    return locale;
}

std::string TimeZoneName() {
    std::string tz = Env("TZ");
    // TZ may start with a colon: ":Europe/Berlin" becomes "Europe/Berlin".
    if (!tz.empty() && tz.front() == ':') tz.erase(0, 1);
    if (tz.empty()) tz = FirstLine("/etc/timezone");
    if (tz.empty()) {
        std::error_code ec;
        std::string target = std::filesystem::read_symlink("/etc/localtime", ec).string();
        // "zoneinfo/" is nine characters long, so a link to "/usr/share/zoneinfo/Europe/Berlin"
        // gives "Europe/Berlin".
        if (size_t at = target.find("zoneinfo/"); !ec && at != std::string::npos) tz = target.substr(at + 9);
    }
    return tz.empty() ? "UTC" : tz;
}

// A "$" inside a fact would split it in two and shift every later part to the wrong field.
std::string NoSeparator(std::string s) {
    for (char& c : s)
        if (c == '$') c = '_';
    return s;
}

} // namespace

bool DeviceUtil::GetDeviceInfo() {
    // Only success is remembered; after a failure the next call asks the sources again.
    if (IsGetDeviceInfoSuccess) return true;
    engine::Debug::Log("[SDK] --- GetAndroidDeviceInfo:: " + BridgeClass + ": getDeviceInfo<string>");
    std::string result;
    // No Java runtime here: what the profile does not answer, this machine does.
    if (!engine::AndroidBridge::CallStaticString(BridgeClass, "getDeviceInfo", result))
        result = LocalDeviceInfo();
    engine::Debug::Log("GetDeviceInfo:" + result);
    if (result.empty()) return false;
    IsGetDeviceInfoSuccess = ParseDeviceInfo(result);
    return IsGetDeviceInfoSuccess;
}

bool DeviceUtil::ParseDeviceInfo(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        // Empty parts are kept, so positions stay right: "a$$b" gives three parts, and a text
        // without "$" gives one.
        size_t at = text.find('$', start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    // Indexed by position in the text. The null entry skips the fourth part, the system release,
    // which has no field here; parts after the seventh are ignored.
    std::string* fields[] = {
        &QZTConfig::QZT_BRAND,    &QZTConfig::QZT_LANGUAGE, &QZTConfig::QZT_MODEL,       nullptr,
        &QZTConfig::QZT_TIMEZONE, &QZTConfig::QZT_LOCALE,   &QZTConfig::QZT_COUNTRY_CODE};
    for (size_t i = 0; i < 7 && i < parts.size(); ++i)
        if (fields[i]) *fields[i] = parts[i];
    if (parts.size() < 7) {
        engine::Debug::LogError("GetDeviceInfo: expected 7 parts, got " + std::to_string(parts.size()));
        return false;
    }
    return true;
}

std::string DeviceUtil::LocalDeviceInfo() {
    utsname sys{};
    bool named = uname(&sys) == 0;
    std::string brand = FirstLine("/sys/class/dmi/id/sys_vendor");
    if (brand.empty()) brand = named ? sys.sysname : "Linux";
    std::string model = FirstLine("/sys/class/dmi/id/product_name");
    if (model.empty()) model = named ? sys.machine : "unknown";
    std::string system = named ? sys.release : "";
    std::string locale = LocaleName();
    size_t cut = locale.find('_');
    // Without an underscore `cut` is npos and the whole name is the language: "de" gives "de" and
    // no country, "de_DE" gives "de" and "DE".
    std::string language = locale.substr(0, cut);
    std::string country = cut == std::string::npos ? "" : locale.substr(cut + 1);
    std::string parts[] = {brand, language, model, system, TimeZoneName(), locale, country};
    std::string text;
    // Seven parts take six separators. An empty country leaves a trailing "$", which the parser
    // still counts as a seventh, empty part.
    for (size_t i = 0; i < std::size(parts); ++i)
        text += (i ? "$" : "") + NoSeparator(parts[i]);
    return text;
}

} // namespace Olvo
