/*
 * Builds one JSON object per call, marked by its kind, and passes it to Write, the one place that
 * checks the collection switch and adds the time.
 */
#include "engine/cloud/CrashReportService.h"

namespace engine {

void LocalCrashReportService::Write(nlohmann::json line) {
    // Checked for each line, so what arrives while collection is off is lost, not queued.
    if (!_enabled) return;
    line["time"] = cloud::NowMillis();
    cloud::AppendJsonLine(ReportsFile(), line);
}

void LocalCrashReportService::Log(const std::string& message) {
    Write({{"kind", "log"}, {"message", message}});
}

void LocalCrashReportService::RecordNonFatal(const std::string& message) {
    Write({{"kind", "non_fatal"}, {"message", message}});
}

void LocalCrashReportService::SetCustomKey(const std::string& key, const std::string& value) {
    Write({{"kind", "custom_key"}, {"key", key}, {"value", value}});
}

void LocalCrashReportService::SetUserId(const std::string& id) {
    Write({{"kind", "user_id"}, {"user_id", id}});
}

} // namespace engine
