// Where the SDK's analytics channels deliver: `IAnalyticsService` takes a channel's events and user
// properties once the channel flushes. `LocalAnalyticsService` appends each event as one JSON line
// {time, name, params (each {type, value}), priority, channel} to "Analytics/<channel>.jsonl" in the
// data folder and keeps the user properties of every channel in "Analytics/user_properties.json".
// When the setting "analytics.collector" names an http(s) address, the same lines are also sent to
// it by POST (one line per request body line), retried with doubling delays up to a ceiling.
#pragma once
#include <deque>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/cloud/CloudCommon.h"

namespace engine {

class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;
    // `params`: an object of key to value (strings, integers, floating point, booleans).
    virtual void LogEvent(const std::string& channel, const std::string& name, const nlohmann::json& params,
                          int priority) = 0;
    virtual void SetUserProperty(const std::string& channel, const std::string& key,
                                 const std::string& value) = 0;
};

class LocalAnalyticsService : public IAnalyticsService {
public:
    ~LocalAnalyticsService() override { *_alive = false; }
    void LogEvent(const std::string& channel, const std::string& name, const nlohmann::json& params,
                  int priority) override;
    void SetUserProperty(const std::string& channel, const std::string& key,
                         const std::string& value) override;

    static std::string EventsFile(const std::string& channel);
    static std::string UserPropertiesFile();
    // The typed form of one parameter value: {"type": "string"|"int"|"double", "value": ...}.
    static nlohmann::json TypedParam(const nlohmann::json& value);
    // Lines waiting for the collector (tests).
    size_t PendingCollectorLines() const { return _pending.size(); }
    static constexpr size_t MaxPendingLines = 2000;

private:
    void Collect(std::string line);
    void PostPending();

    std::deque<std::string> _pending;
    bool _posting = false;
    bool _retryScheduled = false;
    size_t _droppedLines = 0;
    cloud::Backoff _retry{1, 60, 8};
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace engine
