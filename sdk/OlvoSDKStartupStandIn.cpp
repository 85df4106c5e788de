// Until the numbered start-up chain joins: Init keeps the start options and reports completion at
// once, then runs the steps of the chain that the game relies on, each on a later frame as the cloud
// suite would answer: the ready report of the cloud suite, the notification status and the consent
// step (which starts the advertisement service). The chain replaces this file.
#include "engine/cloud/CloudCommon.h"
#include "engine/core/Debug.h"
#include "sdk/OlvoSDK.h"

namespace Olvo {

namespace {
OlvoSDKInitConfig& Config() {
    static OlvoSDKInitConfig config;
    return config;
}
} // namespace

void OlvoSDK::Init(const OlvoSDKInitConfig& config, std::function<void(bool)> onComplete) {
    Config() = config;
    LogI("#1 ---- Olvo SDK [" + Version + "] ----\n" + config.ToString());
    if (onComplete) onComplete(true);
    engine::cloud::Later([] {
        Callbacks::SDK::InvokeOnFirebaseReady(true);
        InitNotiPermission();
        if (!InitConfig().UseCustomConsent) {
            LogI("#4.6 --- Start Consent Flow ---");
            StartConsentFlow();
        }
        Callbacks::SDK::InvokeOnOlvoServiceReady();
    });
}

const OlvoSDKInitConfig& OlvoSDK::InitConfig() {
    return Config();
}

bool OlvoSDK::IsDebugMode() {
    return Config().DebugMode;
}

void OlvoSDK::LogI(const std::string& message) {
    engine::Debug::Log(Tag + " " + message);
}
void OlvoSDK::LogW(const std::string& message) {
    engine::Debug::LogWarning(Tag + " " + message);
}
void OlvoSDK::LogE(const std::string& message) {
    engine::Debug::LogError(Tag + " " + message);
}

} // namespace Olvo
