#include "sdk/OlvoConsent.h"

#include "engine/cloud/CloudCommon.h"
#include "engine/cloud/LocalConsentService.h"
#include "engine/core/Debug.h"

namespace Olvo {

engine::IConsentService& OlvoConsent::Service() {
    return _service ? *_service : engine::LocalConsentService::Instance();
}

void OlvoConsent::StartConsent(std::function<void(int)> onConsentOver, const std::string& deviceId,
                               int debugGeography, const std::string& regionalRule, bool countryCheck) {
    engine::Debug::Log("[SDK][Consent] --- StartConsent: deviceId:" + engine::cloud::MaskId(deviceId) +
                       ", debugGeography:" + std::to_string(debugGeography) + ", dmaMapRule:" + regionalRule +
                       ", countryCheck:" + (countryCheck ? "True" : "False"));
    engine::ConsentRequest request;
    request.deviceId = deviceId;
    request.debugGeography = debugGeography;
    request.regionalRule = regionalRule;
    request.countryCheck = countryCheck;
    Service().RequestConsent(request, [done = std::move(onConsentOver)](int code) {
        engine::Debug::Log("[SDK][Consent] --- Consent over: " + std::to_string(code));
        if (done) done(code);
    });
}

bool OlvoConsent::CanPersonalizeAds() {
    return Service().CanPersonalizeAds();
}

} // namespace Olvo
