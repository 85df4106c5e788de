/*
 * Puts the SDK's typed reads and change notices on top of the engine's remote-configuration
 * service. Init hands over the defaults and starts a fetch; a successful fetch is activated and
 * then distributed, which fills the JSON model and calls the handlers of changed keys. Typed reads
 * take their text from Raw, parse it, and fall back to the registered default and then to the
 * caller's. Reset raises a generation number that pending callbacks compare with their own, so
 * late answers are ignored.
 */
#include "sdk/RemoteConfigManager.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/cloud/CloudCommon.h"
#include "engine/cloud/RemoteConfigService.h"
#include "engine/core/AppConfig.h"
#include "engine/core/Debug.h"

namespace Olvo {

namespace {
// A string is taken without quotes, because dump would turn abc into "abc" with the quotes
// included. Other types become their JSON text, such as 5 or true.
std::string Text(const nlohmann::json& v) {
    return v.is_string() ? v.get<std::string>() : v.dump();
}

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// A cheap test before parsing. {"enable":true} passes, while {"level":3} is left as plain text;
// the match is exact, so no space may stand before the colon.
bool LooksLikeConfig(const std::string& text) {
    std::string t = Trim(text);
    return t.size() >= 2 && t.front() == '{' && t.back() == '}' && t.find("\"enable\":") != std::string::npos;
}

bool ParseLong(const std::string& s, long long& out) {
    std::string t = Trim(s);
    if (t.empty()) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but never clears it, so an old error would otherwise make a
    // good number look bad.
    errno = 0;
    long long v = std::strtoll(t.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') {
        // "3.0" reads as 3, as a numeric value of the service would.
        double d = std::strtod(t.c_str(), &end);
        // Refuses trailing text, NaN and values beyond the range of long long, for which the cast
        // below would be undefined. "12abc" and "1e30" fail; "3.7" passes and is cut to 3.
        if (*end != '\0' || d != d || d > 9.2e18 || d < -9.2e18) return false;
        v = static_cast<long long>(d);
    }
    out = v;
    return true;
}

bool ParseDouble(const std::string& s, double& out) {
    std::string t = Trim(s);
    if (t.empty()) return false;
    char* end = nullptr;
    double d = std::strtod(t.c_str(), &end);
    if (*end != '\0') return false;
    out = d;
    return true;
}
} // namespace

RemoteConfigManager& RemoteConfigManager::Instance() {
    static RemoteConfigManager m;
    return m;
}

// Clears this object's state and listeners, but of the service it only stops the real-time
// updates. Values the service still holds can therefore be returned by later reads.
void RemoteConfigManager::Reset() {
    _initOnce = false;
    _isDebug = false;
    _fetchIntervalHours = DefaultUpdateHours;
    _defaultValues.clear();
    _model.clear();
    _modelDefaults.clear();
    _changeEvents.clear();
    _lastDistributed.clear();
    _staticValues.clear();
    ++_generation;
    engine::RemoteConfigService::Instance().StopRealtime();
    OnFetchCompleted.Clear();
}

void RemoteConfigManager::Init(const std::map<std::string, nlohmann::json>& defaults, double updateHours,
                               bool isDebug, bool clientAvailable) {
    _fetchIntervalHours = updateHours;
    _isDebug = isDebug;
    _defaultValues.clear();
    for (const auto& [k, v] : defaults)
        _defaultValues[k] = Text(v);
    // The defaults are already stored here, so reads work without a client. _initOnce stays false,
    // so FetchAll refuses to run.
    if (!clientAvailable) {
        engine::Debug::LogError(Tag + " the cloud suite has no remote-configuration client; defaults only");
        return;
    }
    engine::RemoteConfigService::Instance().SetDefaults(_defaultValues);
    _initOnce = true;
    // Drops handlers registered earlier, so callers must register theirs after Init.
    _changeEvents.clear();
    // What was activated in an earlier run stands as distributed until this run's fetch.
    _lastDistributed = engine::RemoteConfigService::Instance().AllValues();
    // Real-time updates (setting "remoteConfig.realtimeSeconds", off by default) are activated and
    // distributed as they arrive.
    uint64_t generation = _generation;
    engine::RemoteConfigService::Instance().StartRealtime(
        engine::AppConfig::GetDouble("remoteConfig.realtimeSeconds", 0),
        [this, generation] {
            // The generation is tested first, so a callback from before a Reset returns without
            // activating anything.
            if (generation != _generation || !engine::RemoteConfigService::Instance().Activate()) return;
            engine::Debug::Log(Tag + " --- real-time update activated");
            Distribute();
        },
        [](const std::string& error) { engine::Debug::LogError(Tag + " --- RemoteConfigError: " + error); });
    FetchAll(true);
}

void RemoteConfigManager::FetchAll(bool immediately) {
    if (!_initOnce) {
        engine::Debug::LogError(Tag + " Mgr not ready, call Init first.");
        return;
    }
    // Hours become seconds: the default of 2 gives 7200. Zero accepts no cached answer, however
    // fresh.
    double maxAge = immediately ? 0.0 : _fetchIntervalHours * 3600.0;
    uint64_t generation = _generation;
    engine::RemoteConfigService::Instance().Fetch(maxAge, [this, generation](bool ok) {
        // The answer reaches the SDK on a later frame, whichever way the service completed.
        engine::cloud::Later([this, generation, ok] {
            // Checked on the later frame, because a Reset may come between the service's answer
            // and this call.
            if (generation == _generation) OnFetched(ok);
        });
    });
}

// Each path reports once through OnFetchCompleted. On success the listeners come last, so they
// already see the new model and the handlers have run.
void RemoteConfigManager::OnFetched(bool ok) {
    if (!ok) {
        engine::Debug::LogError(Tag + " --- Fetch AllConfigs fails: Faulted");
        OnFetchCompleted.Invoke(false);
        return;
    }
    if (!engine::RemoteConfigService::Instance().Activate()) {
        engine::Debug::LogError(Tag + " --- Active AllConfigs fails: Faulted");
        OnFetchCompleted.Invoke(false);
        return;
    }
    engine::Debug::Log("[REMOTE] --- ActiveAsync success!");
    Distribute();
    OnFetchCompleted.Invoke(true);
}

void RemoteConfigManager::Distribute() {
    auto values = engine::RemoteConfigService::Instance().AllValues();
    for (const auto& [k, v] : values) {
        if (!LooksLikeConfig(v)) continue;
        auto j = nlohmann::json::parse(v, nullptr, false);
        // A key whose new text is not a JSON object keeps its earlier model entry.
        if (j.is_object()) _model[k] = std::move(j);
    }
    // The new values are stored before any handler runs, so a handler that leads to another
    // distribution compares against current values.
    auto previous = std::move(_lastDistributed);
    _lastDistributed = values;
    for (const auto& [k, handlers] : _changeEvents) {
        auto now = values.find(k);
        if (now == values.end()) continue;
        auto before = previous.find(k);
        // Compares text: "5" after "5" is silent, while "5" after "6", or a key not seen before,
        // calls the handlers.
        if (before != previous.end() && before->second == now->second) continue;
        // The copy lets a handler register or unregister on this key without breaking the loop.
        // One removed meanwhile is still called this time.
        const auto snapshot = handlers;
        for (const auto& h : snapshot)
            h(k, now->second);
    }
}

// None means the key is known nowhere, which callers can tell apart from a stored empty text.
std::optional<std::string> RemoteConfigManager::Raw(const std::string& key) const {
    // The service also serves what an earlier run activated, before this run's start.
    auto& service = engine::RemoteConfigService::Instance();
    if (service.HasValue(key)) return service.GetString(key);
    auto d = _defaultValues.find(key);
    if (d != _defaultValues.end()) return d->second;
    return std::nullopt;
}

std::string RemoteConfigManager::RegisteredDefault(const std::string& key) const {
    auto d = _defaultValues.find(key);
    return d == _defaultValues.end() ? std::string() : d->second;
}

std::string RemoteConfigManager::GetString(const std::string& key, const std::string& defaultValue) const {
    auto raw = Raw(key);
    return raw ? *raw : defaultValue;
}

// With "abc" from the service, a registered "20" and a caller's 5, this logs an error and returns
// 20; without the registered value it returns 5. A key known nowhere gives 5 with no log.
long long RemoteConfigManager::GetLong(const std::string& key, long long defaultValue) const {
    auto raw = Raw(key);
    long long v = 0;
    if (raw && ParseLong(*raw, v)) return v;
    if (raw) engine::Debug::LogError(Tag + " '" + key + "' is not a whole number; its default is used");
    if (ParseLong(RegisteredDefault(key), v)) return v;
    return defaultValue;
}

int RemoteConfigManager::GetInt(const std::string& key, int defaultValue) const {
    long long v = GetLong(key, defaultValue);
    // Limits instead of wrapping: 3000000000 reads as 2147483647.
    return static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

double RemoteConfigManager::GetDouble(const std::string& key, double defaultValue) const {
    auto raw = Raw(key);
    double v = 0;
    if (raw && ParseDouble(*raw, v)) return v;
    if (raw) engine::Debug::LogError(Tag + " '" + key + "' is not a number; its default is used");
    if (ParseDouble(RegisteredDefault(key), v)) return v;
    return defaultValue;
}

float RemoteConfigManager::GetFloat(const std::string& key, float defaultValue) const {
    return static_cast<float>(GetDouble(key, defaultValue));
}

bool RemoteConfigManager::GetBool(const std::string& key, bool defaultValue) const {
    auto read = [](std::string s, bool& out) {
        s = Trim(s);
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
        if (s == "true" || s == "1" || s == "yes" || s == "on") return out = true, true;
        if (s == "false" || s == "0" || s == "no" || s == "off" || s.empty()) return out = false, true;
        return false;
    };
    auto raw = Raw(key);
    bool v = false;
    if (raw && read(*raw, v)) return v;
    if (raw) engine::Debug::LogError(Tag + " '" + key + "' is not a boolean; its default is used");
    // RegisteredDefault gives an empty text for an unknown key, and read takes empty as false.
    // Without the count test the caller's default of true would be lost.
    if (_defaultValues.count(key) && read(RegisteredDefault(key), v)) return v;
    return defaultValue;
}

// A distributed object is returned whole; members it lacks are not filled in from the registered
// default.
std::optional<nlohmann::json> RemoteConfigManager::GetConfig(const std::string& key) const {
    auto it = _model.find(key);
    if (it != _model.end()) return it->second;
    auto d = _modelDefaults.find(key);
    if (d != _modelDefaults.end()) return d->second;
    return std::nullopt;
}

void RemoteConfigManager::RegisterConfig(const std::string& key, const std::string& defaultJson) {
    auto j = nlohmann::json::parse(defaultJson, nullptr, false);
    if (j.is_discarded()) {
        engine::Debug::LogError(Tag + " the default configuration of '" + key + "' is not JSON");
        return;
    }
    _modelDefaults[key] = std::move(j);
}

void RemoteConfigManager::RegisterOnValueChanged(const std::string& key, const ValueChanged& handler) {
    if (handler) _changeEvents[key].push_back(handler);
}

void RemoteConfigManager::UnRegisterOnValueChanged(const std::string& key, const ValueChanged& handler) {
    auto it = _changeEvents.find(key);
    if (it == _changeEvents.end()) return;
    auto& list = it->second;
    // Searches from the back and removes one match, so a handler registered twice needs two calls.
    // The test comes before the decrement, so the unsigned index ends the loop at zero.
    for (size_t i = list.size(); i-- > 0;)
        if (list[i] == handler) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
}

std::map<std::string, std::string> RemoteConfigManager::GetAllValues() const {
    auto all = engine::RemoteConfigService::Instance().AllValues();
    // emplace leaves existing keys alone, so the service's values win over the defaults.
    for (const auto& [k, v] : _defaultValues)
        all.emplace(k, v);
    return all;
}

std::optional<std::string> RemoteConfigManager::GetStaticValue(const std::string& key) const {
    auto it = _staticValues.find(key);
    if (it == _staticValues.end()) return std::nullopt;
    return it->second;
}

} // namespace Olvo
