// The crash-reporting service: log lines, non-fatal reports, custom keys and the user id.
// `LocalCrashReportService` appends each as one JSON line {time, kind, ...} to
// "Crash/crash_reports.jsonl" in the data folder ("log" {message}, "non_fatal" {message},
// "custom_key" {key, value}, "user_id" {user_id}); collection off drops them.
#pragma once
#include <string>

#include "engine/cloud/CloudCommon.h"

namespace engine {

class ICrashReportService {
public:
    virtual ~ICrashReportService() = default;
    virtual void SetCollectionEnabled(bool on) = 0;
    virtual void Log(const std::string& message) = 0;
    virtual void RecordNonFatal(const std::string& message) = 0;
    virtual void SetCustomKey(const std::string& key, const std::string& value) = 0;
    virtual void SetUserId(const std::string& id) = 0;
};

class LocalCrashReportService : public ICrashReportService {
public:
    void SetCollectionEnabled(bool on) override { _enabled = on; }
    void Log(const std::string& message) override;
    void RecordNonFatal(const std::string& message) override;
    void SetCustomKey(const std::string& key, const std::string& value) override;
    void SetUserId(const std::string& id) override;

    static std::string ReportsFile() { return cloud::DataFile("Crash/crash_reports.jsonl"); }

private:
    void Write(nlohmann::json line);
    bool _enabled = true;
};

} // namespace engine
