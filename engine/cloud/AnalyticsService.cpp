#include "engine/cloud/AnalyticsService.h"

#include "engine/core/AppConfig.h"
#include "engine/core/Debug.h"
#include "engine/platform/AtomicFile.h"
#include "engine/web/WebRequest.h"

namespace engine {

namespace {
constexpr size_t kLinesPerPost = 200;
constexpr int kPostTimeoutSeconds = 15;

std::string Collector() {
    std::string url = AppConfig::GetString("analytics.collector", "");
    if (url.empty()) return "";
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
        Debug::LogError("Analytics: the collector must be an http(s) address; nothing is sent to it");
        return "";
    }
    return url;
}
} // namespace

std::string LocalAnalyticsService::EventsFile(const std::string& channel) {
    return cloud::DataFile("Analytics/" + channel + ".jsonl");
}

std::string LocalAnalyticsService::UserPropertiesFile() {
    return cloud::DataFile("Analytics/user_properties.json");
}

nlohmann::json LocalAnalyticsService::TypedParam(const nlohmann::json& value) {
    if (value.is_number_integer() || value.is_boolean())
        return {{"type", "int"},
                {"value", value.is_boolean() ? (value.get<bool>() ? 1 : 0) : value.get<long long>()}};
    if (value.is_number_float()) return {{"type", "double"}, {"value", value.get<double>()}};
    if (value.is_string()) return {{"type", "string"}, {"value", value}};
    return {{"type", "string"}, {"value", value.dump()}};
}

void LocalAnalyticsService::LogEvent(const std::string& channel, const std::string& name,
                                     const nlohmann::json& params, int priority) {
    nlohmann::json typed = nlohmann::json::object();
    if (params.is_object())
        for (auto& [k, v] : params.items())
            typed[k] = TypedParam(v);
    nlohmann::json line = {{"time", cloud::NowMillis()},
                           {"name", name},
                           {"params", std::move(typed)},
                           {"priority", priority},
                           {"channel", channel}};
    cloud::AppendJsonLine(EventsFile(channel), line);
    Collect(line.dump());
}

void LocalAnalyticsService::SetUserProperty(const std::string& channel, const std::string& key,
                                            const std::string& value) {
    std::string path = UserPropertiesFile();
    std::string text;
    nlohmann::json all = nlohmann::json::object();
    if (AtomicFile::Read(path, text)) {
        auto j = nlohmann::json::parse(text, nullptr, false);
        if (j.is_object()) all = std::move(j);
    }
    if (!all[channel].is_object()) all[channel] = nlohmann::json::object();
    all[channel][key] = value;
    std::string error;
    if (!AtomicFile::Write(path, all.dump(2), &error))
        Debug::LogError("Analytics: cannot write " + path + ": " + error);
}

void LocalAnalyticsService::Collect(std::string line) {
    if (Collector().empty()) return;
    if (_pending.size() >= MaxPendingLines) {
        _pending.pop_front();
        if (++_droppedLines % 100 == 1)
            Debug::LogWarning("Analytics: the collector is unreachable; " + std::to_string(_droppedLines) +
                              " oldest lines dropped so far");
    }
    _pending.push_back(std::move(line));
    if (!_posting && !_retryScheduled) {
        // Lines of one frame go out together.
        _retryScheduled = true;
        std::weak_ptr<bool> alive = _alive;
        cloud::Later([this, alive] {
            if (alive.expired()) return;
            _retryScheduled = false;
            PostPending();
        });
    }
}

void LocalAnalyticsService::PostPending() {
    std::string url = Collector();
    if (_posting || _pending.empty() || url.empty()) return;
    size_t count = std::min(_pending.size(), kLinesPerPost);
    std::string body;
    for (size_t i = 0; i < count; ++i)
        body += _pending[i] + "\n";
    _posting = true;
    auto request = WebRequest::Post(url, std::move(body), "application/x-ndjson");
    request->SetTimeout(kPostTimeoutSeconds);
    std::weak_ptr<bool> alive = _alive;
    request->Send([this, alive, count](WebRequest& r) {
        if (alive.expired()) return;
        _posting = false;
        if (r.result() == WebResult::Success) {
            _retry.Reset();
            for (size_t i = 0; i < count && !_pending.empty(); ++i)
                _pending.pop_front();
            if (!_pending.empty()) PostPending();
            return;
        }
        double delay = _retry.NextDelay();
        if (delay < 0) {
            Debug::LogError("Analytics: the collector refused " + std::to_string(count) +
                            " lines after retries (" + WebResultName(r.result()) +
                            "); they stay in the files only");
            _retry.Reset();
            for (size_t i = 0; i < count && !_pending.empty(); ++i)
                _pending.pop_front();
            return;
        }
        _retryScheduled = true;
        cloud::Later(
            [this, alive] {
                if (alive.expired()) return;
                _retryScheduled = false;
                PostPending();
            },
            delay);
    });
}

} // namespace engine
