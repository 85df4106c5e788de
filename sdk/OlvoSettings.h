// The SDK settings asset as far as the game reads it: product name, support address and the
// privacy and terms pages. Values come from the settings ("sdk.productName", "sdk.supportEmail",
// "sdk.privacyUrl", "sdk.termsUrl") until the shipped asset is read here.
#pragma once
#include <string>

namespace Olvo {

class OlvoSettings {
public:
    std::string ProductName;
    std::string SupportEmail;
    std::string PriacyUrl;
    std::string TermsUrl;

    static const OlvoSettings& Instance();
    // Reads the values again (tests change the settings).
    static void Reload();
};

} // namespace Olvo
