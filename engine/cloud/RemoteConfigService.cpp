/*
 * Serves key/value texts from three maps that a value passes through in order. Fetch fills
 * _fetched from a file or an HTTP source, Activate copies that set to _active and writes the
 * cache, and lookups read _active before _defaults, so fetched values stay unseen until activated.
 * Lookups, Fetch and Activate first load the default cache if none was chosen. The real-time loop
 * repeats the fetch and reports only a set that differs from the active one.
 */
#include "engine/cloud/RemoteConfigService.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/cloud/CloudCommon.h"
#include "engine/core/AppConfig.h"
#include "engine/core/Debug.h"
#include "engine/platform/Platform.h"
#include "engine/web/WebRequest.h"

namespace engine {

namespace {
constexpr int kFetchTimeoutSeconds = 15;

int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

bool StartsWith(const std::string& s, const char* p) {
    return s.rfind(p, 0) == 0;
}
} // namespace

RemoteConfigService& RemoteConfigService::Instance() {
    static RemoteConfigService s;
    return s;
}

void RemoteConfigService::StartRealtime(double intervalSeconds, std::function<void()> onUpdate,
                                        std::function<void(const std::string&)> onError) {
    // A new number ends any earlier loop, whose checks still carry the old one. An interval of
    // zero or less therefore only stops the updates.
    const uint64_t generation = ++_realtimeGeneration;
    if (intervalSeconds <= 0) return;
    // The function keeps just a weak pointer to itself; a strong one would form a cycle that is
    // never freed.
    auto check = std::make_shared<std::function<void()>>();
    *check = [this, generation, intervalSeconds, onUpdate, onError, weak = std::weak_ptr(check)] {
        if (generation != _realtimeGeneration) return;
        // A maximum age of 0 skips the age test, so the source is read at each check.
        Fetch(0, [this, generation, onUpdate, onError](bool ok) {
            // An HTTP reply can arrive after the loop was stopped or replaced; its listeners are
            // then not called.
            if (generation != _realtimeGeneration) return;
            if (!ok) {
                if (onError) onError("the source could not be read");
                return;
            }
            // Nothing changed: the flag is withdrawn, so Activate returns false and does not
            // rewrite the cache.
            if (_fetched == _active) {
                _hasFetched = false;
                return;
            }
            if (onUpdate) onUpdate();
        });
        // Scheduled as soon as the fetch has started, so the interval does not wait for an HTTP
        // reply.
        if (auto again = weak.lock()) cloud::Later([again] { (*again)(); }, intervalSeconds);
    };
    // The loop holds itself through the scheduled call; a stop or an engine reset ends it.
    cloud::Later([check] { (*check)(); }, intervalSeconds);
}

void RemoteConfigService::Reset() {
    // Counted up and not set to zero, so checks already scheduled cannot match the current number.
    ++_realtimeGeneration;
    _defaults.clear();
    _active.clear();
    _fetched.clear();
    _hasFetched = false;
    _lastFetchTime = 0;
    _cacheFile.clear();
    _cacheChosen = false;
    _source.clear();
    _httpGet = nullptr;
}

void RemoteConfigService::SetDefaults(std::map<std::string, std::string> defaults) {
    _defaults = std::move(defaults);
}

void RemoteConfigService::SetSource(const std::string& source) {
    _source = source;
}

std::string RemoteConfigService::DefaultCacheFile() {
    return Platform::PersistentDataPath() + "/RemoteConfig/remote_config.json";
}

// The const lookups come through here, hence the cast. SetCacheFile sets _cacheChosen first, so
// the default file is read once and not again until Reset.
void RemoteConfigService::EnsureCache() const {
    if (_cacheChosen) return;
    const_cast<RemoteConfigService*>(this)->SetCacheFile(DefaultCacheFile());
}

void RemoteConfigService::SetCacheFile(const std::string& path) {
    // Set for an empty path too: "" turns the cache off instead of falling back to the default
    // file.
    _cacheChosen = true;
    _cacheFile = path;
    if (path.empty()) return;
    std::string text;
    if (!ReadFile(path, text)) return;
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("values") || !j["values"].is_object()) {
        Debug::LogWarning("RemoteConfig: unreadable cache " + path + " ignored");
        return;
    }
    // Reached only with a valid document, so a missing or broken cache leaves the active values as
    // they were.
    _active.clear();
    for (auto& [k, v] : j["values"].items())
        if (v.is_string()) _active[k] = v.get<std::string>();
    // Restoring the time lets the age test in Fetch hold across runs.
    if (j.contains("fetchTime") && j["fetchTime"].is_number_integer())
        _lastFetchTime = j["fetchTime"].get<int64_t>();
}

// {"a":"x","b":true,"c":{"d":1}} gives the texts x, true and {"d":1}. On failure `out` is left
// untouched.
bool RemoteConfigService::ParseDocument(const std::string& text, std::map<std::string, std::string>& out) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    out.clear();
    for (auto& [k, v] : j.items())
        out[k] = v.is_string() ? v.get<std::string>() : v.dump();
    return true;
}

void RemoteConfigService::Fetch(double maxAgeSeconds, FetchCallback done) {
    EnsureCache();
    // With a last fetch at 1000, the clock at 1600 and a maximum age of 3600, the age of 600 is
    // young enough and no source is read. A _lastFetchTime of 0 means never fetched.
    if (maxAgeSeconds > 0 && _lastFetchTime > 0 && NowSeconds() - _lastFetchTime < maxAgeSeconds) {
        // Young enough: the cached values count as this fetch's result.
        _fetched = _active;
        _hasFetched = true;
        if (done) done(true);
        return;
    }
    std::string source = _source.empty() ? AppConfig::GetString("remoteConfig.source", "") : _source;
    if (source.empty()) {
        // No endpoint configured: a fetch that brings nothing new, as an offline device would see.
        Debug::LogWarning("RemoteConfig: no source configured (setting remoteConfig.source)");
        if (done) done(false);
        return;
    }
    if (StartsWith(source, "http://") || StartsWith(source, "https://")) {
        auto complete = [this, done](bool ok, std::string body) { CompleteFetch(ok, body, done); };
        if (_httpGet) {
            _httpGet(source, complete);
            return;
        }
        auto request = WebRequest::Get(source);
        request->SetTimeout(kFetchTimeoutSeconds);
        request->Send([complete](WebRequest& r) {
            bool ok = r.result() == WebResult::Success;
            if (!ok)
                Debug::LogError("RemoteConfig: fetch of " + r.url() +
                                " failed: " + WebResultName(r.result()));
            complete(ok, r.text());
        });
        return;
    }
    if (StartsWith(source, "file://")) source = source.substr(7);
    std::string text;
    bool ok = ReadFile(source, text);
    if (!ok) Debug::LogError("RemoteConfig: cannot read " + source);
    CompleteFetch(ok, text, done);
}

// Both file and HTTP fetches end here. A failure leaves the fetched set and the time alone, so it
// does not make the cache look young, and `done` still runs with false.
void RemoteConfigService::CompleteFetch(bool ok, const std::string& body, const FetchCallback& done) {
    std::map<std::string, std::string> values;
    if (ok && !ParseDocument(body, values)) {
        Debug::LogError("RemoteConfig: fetched document is not a JSON object");
        ok = false;
    }
    if (ok) {
        _fetched = std::move(values);
        _hasFetched = true;
        _lastFetchTime = NowSeconds();
    }
    if (done) done(ok);
}

bool RemoteConfigService::Activate() {
    EnsureCache();
    if (!_hasFetched) return false;
    _active = _fetched;
    // Cleared so that a second Activate without a new fetch returns false.
    _hasFetched = false;
    WriteCache();
    return true;
}

// Failures are only logged; the values stay active for this run.
void RemoteConfigService::WriteCache() const {
    if (_cacheFile.empty()) return;
    nlohmann::json j;
    j["fetchTime"] = _lastFetchTime;
    j["values"] = nlohmann::json::object();
    for (auto& [k, v] : _active)
        j["values"][k] = v;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(_cacheFile).parent_path(), ec);
    // Write beside and rename, so a crash never leaves a torn cache.
    std::string tmp = _cacheFile + ".tmp";
    {
        // The inner block closes the stream, and so flushes it, before the file is renamed.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            Debug::LogError("RemoteConfig: cannot write cache " + _cacheFile);
            return;
        }
        out << j.dump();
        if (!out.good()) {
            Debug::LogError("RemoteConfig: cannot write cache " + _cacheFile);
            return;
        }
    }
    std::filesystem::rename(tmp, _cacheFile, ec);
    if (ec) Debug::LogError("RemoteConfig: cannot write cache " + _cacheFile + ": " + ec.message());
}

bool RemoteConfigService::HasValue(const std::string& key) const {
    EnsureCache();
    return _active.count(key) > 0 || _defaults.count(key) > 0;
}

std::string RemoteConfigService::GetString(const std::string& key, const std::string& fallback) const {
    EnsureCache();
    auto it = _active.find(key);
    if (it != _active.end()) return it->second;
    auto d = _defaults.find(key);
    if (d != _defaults.end()) return d->second;
    return fallback;
}

// Active values overwrite defaults, the same precedence as in GetString: defaults a=1, b=2 with
// active b=3 give a=1, b=3.
std::map<std::string, std::string> RemoteConfigService::AllValues() const {
    EnsureCache();
    std::map<std::string, std::string> all = _defaults;
    for (auto& [k, v] : _active)
        all[k] = v;
    return all;
}

} // namespace engine
