/*
 * Routes events and user properties into named channels that hold them until their service is up,
 * then pass them straight to the cloud analytics service. Init must come first, since Track and
 * SetUserProperty deliver nothing before it. Each channel has its own trigger: the Firebase,
 * social and attribution callbacks flush theirs, while the maker's channel also waits for a user
 * id. The channels live in one shared map that Reset empties.
 */
#include "sdk/Analytics.h"

#include <memory>

#include "engine/cloud/CloudCommon.h"
#include "engine/cloud/CloudServices.h"
#include "engine/core/AppConfig.h"
#include "engine/core/Debug.h"
#include "sdk/QZTConfig.h"

namespace Olvo {

namespace {
// Built on first use. References handed out by Channel point into this map and dangle once Reset
// clears it.
std::map<std::string, std::unique_ptr<AnalyticsChannel>>& Channels() {
    static std::map<std::string, std::unique_ptr<AnalyticsChannel>> c;
    return c;
}
const char* B(bool v) {
    return v ? "True" : "False";
}

bool IsIdKey(const std::string& key) {
    static const char* const ids[] = {"user_id", "device_id", "adjust_id",  "idfa",
                                      "idfv",    "ad_id",     "firebase_id"};
    for (const char* id : ids)
        if (key == id) return true;
    return false;
}
} // namespace

// Masks a copy, so the caller's data keeps its whole ids for delivery. Anything that is not an
// object has no keys to check and comes back as it is.
nlohmann::json Analytics::ForLog(const nlohmann::json& data) {
    if (!data.is_object()) return data;
    nlohmann::json out = data;
    for (auto& [k, v] : out.items())
        if (IsIdKey(k) && v.is_string()) v = engine::cloud::MaskId(v.get<std::string>());
    return out;
}

std::string EventSetting::ToString() const {
    return std::string("{Firebase:") + B(EnableFirebaseAnalytics) + ", Adjust:" + B(EnableAdjustAnalytics) +
           ", Facebook:" + B(EnableFacebookAnalytics) + ", Olvo:" + B(EnableOlvoAnalytics) + "}";
}

// Before the first flush the event waits in the buffer; from then on it bypasses the buffer and
// goes out at once.
void AnalyticsChannel::Add(const std::string& event, const nlohmann::json& data, int priority) {
    if (_ready) {
        engine::CloudServices::Analytics().LogEvent(_name, event, data, priority);
        return;
    }
    _buffer.push_back({event, data, priority});
}

void AnalyticsChannel::SetProperty(const std::string& key, const std::string& value) {
    if (_ready) {
        engine::CloudServices::Analytics().SetUserProperty(_name, key, value);
        return;
    }
    _properties.emplace_back(key, value);
}

void AnalyticsChannel::TriggerFlush() {
    // Set before delivery, so an event added while the loops below run goes straight out and is
    // not left in a buffer that has already been taken.
    _ready = true;
    // The held entries move to a local list, so the loops never walk a vector that is being
    // changed. The clear afterwards gives the moved-from member a known empty state. A second
    // trigger therefore finds only what is new, usually nothing, and sends no event twice.
    auto events = std::move(_buffer);
    _buffer.clear();
    auto properties = std::move(_properties);
    _properties.clear();
    engine::Debug::Log("[ANU][GA] --- FlushAll Events: " + _name + " " + std::to_string(events.size()));
    for (auto& e : events)
        engine::CloudServices::Analytics().LogEvent(_name, e.name, e.data, e.priority);
    engine::Debug::Log("[ANU][GA] --- FlushAll Properties: " + _name + " " +
                       std::to_string(properties.size()));
    for (auto& [k, v] : properties)
        engine::CloudServices::Analytics().SetUserProperty(_name, k, v);
}

AnalyticsChannel& Analytics::Channel(const std::string& name) {
    // The index operator inserts a null pointer for a new name, which the next line replaces. A
    // name outside the four constants thus gets a channel too, which holds its events until
    // someone flushes it.
    auto& c = Channels()[name];
    if (!c) c = std::make_unique<AnalyticsChannel>(name);
    return *c;
}

void Analytics::Init() {
    // Calling Init again is harmless: existing channels are found and keep their buffers and ready
    // state.
    for (const std::string* n : {&MakerChannel, &CloudChannel, &AttributionChannel, &SocialChannel})
        Channel(*n);
    _isInitOnce = true;
}

void Analytics::Reset() {
    Channels().clear();
    _isInitOnce = false;
    _olvoServiceReady = false;
    EnableDebugAnalytics = false;
    EnableTch02Event = false;
    Tch02Target = 0;
}

void Analytics::Track(const std::string& name, const nlohmann::json& data, const EventSetting* setting,
                      int priority) {
    if (!_isInitOnce) {
        engine::Debug::LogError(
            "Catch Error: [[GA]][SDK] Analytics did not initialized, Call <Analytics.Init()> first!");
        return;
    }
    // Null and a default-built EventSetting differ: null turns on all four channels, while
    // EventSetting{} leaves only EnableOlvoAnalytics on and reaches just the maker's channel.
    EventSetting s = setting ? *setting : EventSetting::Default();
    // The channels get an object in every case: a null or a list is sent as {}, and the log then
    // shows nothing after "data:".
    const nlohmann::json params = data.is_object() ? data : nlohmann::json::object();
    engine::Debug::Log("[GA] --- [SDK] TrackEvent: " + name + " | priority: " + std::to_string(priority) +
                       " | data:" + (data.is_object() ? ForLog(params).dump() : "") +
                       " | eventSetting: " + s.ToString());
    if (s.EnableOlvoAnalytics) Channel(MakerChannel).Add(name, params, priority);
    if (s.EnableFirebaseAnalytics) Channel(CloudChannel).Add(name, params, priority);
    if (s.EnableAdjustAnalytics) Channel(AttributionChannel).Add(name, params, priority);
    if (s.EnableFacebookAnalytics) Channel(SocialChannel).Add(name, params, priority);
}

void Analytics::SetUserProperty(const std::string& key, const std::string& value) {
    // Ids are masked in the log; the channels get them whole.
    engine::Debug::Log("[GA] --- SetUserProperty -> propertyName:" + key +
                       ", propertyValue:" + (IsIdKey(key) ? engine::cloud::MaskId(value) : value));
    // Checked after the log line, so a property set before Init appears in the log but reaches no
    // channel.
    if (!_isInitOnce) return;
    Channel(MakerChannel).SetProperty(key, value);
    Channel(CloudChannel).SetProperty(key, value);
}

void Analytics::SetCurrentScreen(const std::string& screen, const std::string& extra) {
    if (!_isInitOnce) return;
    engine::Debug::Log("SetCurrentScreen -> screenName:" + screen + ", className: " + extra);
    Track("screen_view", {{"screen_name", screen}, {"screen_class", extra}}, nullptr, -1);
}

void Analytics::OnFirebaseInitCompleted(bool ready) {
    engine::Debug::Log(std::string("[SDK] --- Analytics Init After FirebaseReady:") + B(ready));
    engine::CloudServices::Crash().SetCollectionEnabled(true);
    // Queued before the flush, so on the first call the device id leaves together with the
    // properties the cloud channel already holds. The maker's channel keeps its copy until its own
    // trigger. `ready` only goes into the log and does not decide whether the flush happens.
    SetUserProperty("device_id", QZTConfig::QZT_DEVICE_ID());
    Channel(CloudChannel).TriggerFlush();
}

void Analytics::OnSocialInitCompleted() {
    Channel(SocialChannel).TriggerFlush();
}

void Analytics::OnAttributionStarted() {
    Channel(AttributionChannel).TriggerFlush();
}

void Analytics::InitOlvoAnalyticService(const std::string& firebaseId) {
    engine::Debug::Log(std::string("[GA] --- InitOlvoAnalyticService: IsDebug:") + B(EnableDebugAnalytics) +
                       "  firebaseId:" + engine::cloud::MaskId(firebaseId));
    engine::cloud::Later([] {
        // Checked again because Reset may have run between scheduling and this call; without it
        // the callback would mark the service ready in a state that is no longer initialised.
        if (!_isInitOnce) return;
        _olvoServiceReady = true;
        ShouldFlushOlvoEvents();
    });
}

void Analytics::ShouldFlushOlvoEvents() {
    // Without a user id the events stay held, so this has to be called again once the id is known.
    if (QZTConfig::QZT_UID().empty()) return;
    engine::Debug::Log("[ANU][GA] --- ShouldFlushOlvoEvents -> _olvoEventDriver.TriggerFlush");
    Channel(MakerChannel).TriggerFlush();
}

std::string NetworkStatusMonitor::GetNetworkStatus() {
    std::string s = engine::AppConfig::GetString("network.status", "wifi");
    // Any other setting value counts as offline: "ethernet", for example, is reported as "none".
    if (s == "wifi" || s == "mobile") return s;
    return "none";
}

} // namespace Olvo
