// Local stand-in for the cloud remote-configuration service: key/value texts with defaults, a
// fetch from a JSON file or an HTTP(S) endpoint named by the setting "remoteConfig.source", an
// activate step, and a cache file so values activated in an earlier run are served before the next
// fetch. It knows nothing of the SDK's distribution or the game's typed configurations.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class RemoteConfigService {
public:
    using FetchCallback = std::function<void(bool success)>;

    static RemoteConfigService& Instance();

    // Values returned for keys that neither the active nor the fetched set holds.
    void SetDefaults(std::map<std::string, std::string> defaults);
    // Where activated values persist between runs (empty: no cache). Loading it makes its values active.
    // Unless set, the cache is "<persistent data>/RemoteConfig/remote_config.json", read on first use.
    void SetCacheFile(const std::string& path);
    static std::string DefaultCacheFile();
    // Source: a file path, "file://" path, or an "http://"/"https://" address. Empty reads the
    // setting "remoteConfig.source" at fetch time.
    void SetSource(const std::string& source);

    // Fetches unless the last successful fetch is younger than maxAgeSeconds (then the cached values
    // stand as fetched). File sources complete inside the call; HTTP sources complete on the main loop
    // (engine web requests, 15 s time-out, certificates checked), or through an installed getter.
    void Fetch(double maxAgeSeconds, FetchCallback done);
    // Makes the fetched values active and writes the cache. False when nothing new was fetched.
    bool Activate();

    bool HasValue(const std::string& key) const;
    // Active value, else default, else `fallback`.
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    std::map<std::string, std::string> AllValues() const;

    // Real-time updates: every `intervalSeconds` of game time the source is read again; when its values
    // differ from the active ones they stand as fetched and `onUpdate` runs (it activates them). A
    // failed read is reported to `onError` and the active values stay. Stop with StopRealtime.
    void StartRealtime(double intervalSeconds, std::function<void()> onUpdate,
                       std::function<void(const std::string&)> onError);
    void StopRealtime() { ++_realtimeGeneration; }

    // Replaces the web request for http(s) sources: calls back with (ok, body).
    using HttpGet = std::function<void(const std::string& url, std::function<void(bool, std::string)>)>;
    void SetHttpGet(HttpGet get) { _httpGet = std::move(get); }

    // Parses a source document: an object whose members are the keys; string members are taken as
    // they are, any other JSON value as its compact text. False for anything else.
    static bool ParseDocument(const std::string& text, std::map<std::string, std::string>& out);

    // Forgets every value, default, cache and source (tests).
    void Reset();

private:
    RemoteConfigService() = default;
    void CompleteFetch(bool ok, const std::string& body, const FetchCallback& done);
    void WriteCache() const;
    void EnsureCache() const;

    std::map<std::string, std::string> _defaults;
    std::map<std::string, std::string> _active;
    std::map<std::string, std::string> _fetched;
    bool _hasFetched = false;
    int64_t _lastFetchTime = 0; // Unix seconds of the last successful fetch
    std::string _cacheFile;
    mutable bool _cacheChosen = false;
    std::string _source;
    HttpGet _httpGet;
    uint64_t _realtimeGeneration = 0;
};

} // namespace engine
