// The SDK core's analytics hub: every event fans out to up to four channels (the maker's event
// service, the cloud analytics, the attribution service, the social network), each of which holds
// what it receives until its flush trigger and then delivers it, in order, to the analytics service.
// User properties go to the maker's channel and the cloud analytics.
#pragma once
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Olvo {

enum class EventPriority { Emergence = 0, High = 5, Default = 10, Low = 15 };

struct EventSetting {
    bool EnableFirebaseAnalytics = false;
    bool EnableAdjustAnalytics = false;
    bool EnableFacebookAnalytics = false;
    bool EnableOlvoAnalytics = true;
    // All four channels: events sent without a setting.
    static EventSetting Default() { return {true, true, true, true}; }
    std::string ToString() const;
};

class AnalyticsChannel {
public:
    explicit AnalyticsChannel(std::string name) : _name(std::move(name)) {}
    const std::string& Name() const { return _name; }
    bool IsReady() const { return _ready; }
    void Add(const std::string& event, const nlohmann::json& data, int priority);
    void SetProperty(const std::string& key, const std::string& value);
    // Marks the channel ready and delivers what it held.
    void TriggerFlush();
    size_t BufferedCount() const { return _buffer.size(); }

private:
    struct Pending {
        std::string name;
        nlohmann::json data;
        int priority;
    };
    std::string _name;
    bool _ready = false;
    std::vector<Pending> _buffer;
    std::vector<std::pair<std::string, std::string>> _properties;
};

class Analytics {
public:
    // Channel names, which are also the names of their files under Analytics/.
    static inline const std::string MakerChannel = "maker";
    static inline const std::string CloudChannel = "cloud";
    static inline const std::string AttributionChannel = "attribution";
    static inline const std::string SocialChannel = "social";

    static void Init();
    static bool IsInit() { return _isInitOnce; }
    static inline bool EnableDebugAnalytics = false;
    static inline bool EnableTch02Event = false;
    static inline double Tch02Target = 0;

    // Drops the event with a log before Init; `setting` null means all four channels.
    static void Track(const std::string& name, const nlohmann::json& data, const EventSetting* setting,
                      int priority);
    static void SetUserProperty(const std::string& key, const std::string& value);
    static void SetCurrentScreen(const std::string& screen, const std::string& extra);

    // Flush triggers.
    static void OnFirebaseInitCompleted(bool ready);
    static void OnSocialInitCompleted();
    static void OnAttributionStarted();
    static void InitOlvoAnalyticService(const std::string& firebaseId);
    static void ShouldFlushOlvoEvents();
    static bool IsOlvoServiceReady() { return _olvoServiceReady; }

    static AnalyticsChannel& Channel(const std::string& name);
    // `data` with the values of id parameters masked, as logs show it.
    static nlohmann::json ForLog(const nlohmann::json& data);
    // Back to the state before Init (tests, a restart in the same process).
    static void Reset();

private:
    static inline bool _isInitOnce = false;
    static inline bool _olvoServiceReady = false;
};

// Network status as the SDK reports it: "wifi", "mobile" or "none" (setting "network.status",
// "wifi" by default on the desktop).
struct NetworkStatusMonitor {
    static inline const std::string Tag = "[NET]";
    static constexpr double CHECK_STATUS_INTERVAL_SECOND = 10;
    static inline const std::string SaveKey = "olvo_network_monitor_data";
    static std::string GetNetworkStatus();
};

} // namespace Olvo
