// What the SDK needs of a privacy-consent platform: one request that shows the consent dialog when
// the player has not answered yet and reports a status code when the step is over, and whether
// advertisements may be personalised. The answer comes on a later frame, on the main thread.
// LocalConsentService is the stand-in on this machine.
#pragma once
#include <functional>
#include <string>

namespace engine {

// Status codes reported at the end of the consent step.
enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };

struct ConsentRequest {
    std::string deviceId;     // test device, "" for none
    int debugGeography = -1;  // -1: the device's own region
    std::string regionalRule; // rule text handed over by the services configuration
    bool countryCheck = false;
};

class IConsentService {
public:
    virtual ~IConsentService() = default;
    virtual void RequestConsent(const ConsentRequest& request, std::function<void(int status)> done) = 0;
    // True once the player has agreed to personalised advertisements.
    virtual bool CanPersonalizeAds() const = 0;
    virtual bool HasAnswer() const = 0;
};

} // namespace engine
