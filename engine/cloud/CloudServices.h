// The platform services the SDK calls, one current implementation each: the local services by
// default, replaceable by a real client (or a test double) through the setters. Main thread only.
#pragma once
#include <memory>

#include "engine/cloud/AnalyticsService.h"
#include "engine/cloud/AttributionService.h"
#include "engine/cloud/CloudSuite.h"
#include "engine/cloud/CrashReportService.h"
#include "engine/cloud/WebPageService.h"

namespace engine {

class CloudServices {
public:
    static ICloudSuite& Suite();
    static IAnalyticsService& Analytics();
    static ICrashReportService& Crash();
    static IWebPageService& Web();
    static IAttributionService& Attribution();
    static ISocialService& Social();

    static void SetSuite(std::unique_ptr<ICloudSuite> s);
    static void SetAnalytics(std::unique_ptr<IAnalyticsService> s);
    static void SetCrash(std::unique_ptr<ICrashReportService> s);
    static void SetWeb(std::unique_ptr<IWebPageService> s);
    static void SetAttribution(std::unique_ptr<IAttributionService> s);
    static void SetSocial(std::unique_ptr<ISocialService> s);
    // Back to fresh local services (tests, a new run in the same process).
    static void Reset();
};

} // namespace engine
