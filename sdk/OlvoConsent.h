// The SDK core's consent step over a consent platform (engine::IConsentService; the local stand-in
// unless another is set): it logs what it asks with, reports the dialog's status code once the step is
// over, and tells whether advertisements may be personalised. Main thread only.
#pragma once
#include <functional>
#include <string>

#include "engine/cloud/IConsentService.h"

namespace Olvo {

class OlvoConsent {
public:
    static void StartConsent(std::function<void(int)> onConsentOver, const std::string& deviceId,
                             int debugGeography, const std::string& regionalRule, bool countryCheck);
    static bool CanPersonalizeAds();
    static void SetService(engine::IConsentService* service) { _service = service; }
    static engine::IConsentService& Service();

private:
    static inline engine::IConsentService* _service = nullptr;
};

} // namespace Olvo
