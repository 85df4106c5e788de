#include "engine/cloud/CloudServices.h"

namespace engine {

namespace {
struct Current {
    std::unique_ptr<ICloudSuite> suite;
    std::unique_ptr<IAnalyticsService> analytics;
    std::unique_ptr<ICrashReportService> crash;
    std::unique_ptr<IWebPageService> web;
    std::unique_ptr<IAttributionService> attribution;
    std::unique_ptr<ISocialService> social;
};
Current& C() {
    static Current c;
    return c;
}
template <class Local, class I> I& Get(std::unique_ptr<I>& p) {
    if (!p) p = std::make_unique<Local>();
    return *p;
}
} // namespace

ICloudSuite& CloudServices::Suite() {
    return Get<LocalCloudSuite>(C().suite);
}
IAnalyticsService& CloudServices::Analytics() {
    return Get<LocalAnalyticsService>(C().analytics);
}
ICrashReportService& CloudServices::Crash() {
    return Get<LocalCrashReportService>(C().crash);
}
IWebPageService& CloudServices::Web() {
    return Get<LocalWebPageService>(C().web);
}

IAttributionService& CloudServices::Attribution() {
    return Get<LocalAttributionService>(C().attribution);
}
ISocialService& CloudServices::Social() {
    return Get<LocalSocialService>(C().social);
}

void CloudServices::SetSuite(std::unique_ptr<ICloudSuite> s) {
    C().suite = std::move(s);
}
void CloudServices::SetAnalytics(std::unique_ptr<IAnalyticsService> s) {
    C().analytics = std::move(s);
}
void CloudServices::SetCrash(std::unique_ptr<ICrashReportService> s) {
    C().crash = std::move(s);
}
void CloudServices::SetWeb(std::unique_ptr<IWebPageService> s) {
    C().web = std::move(s);
}

void CloudServices::SetAttribution(std::unique_ptr<IAttributionService> s) {
    C().attribution = std::move(s);
}
void CloudServices::SetSocial(std::unique_ptr<ISocialService> s) {
    C().social = std::move(s);
}

void CloudServices::Reset() {
    C() = Current{};
}

} // namespace engine
