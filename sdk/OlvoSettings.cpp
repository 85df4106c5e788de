#include "sdk/OlvoSettings.h"

#include "engine/core/AppConfig.h"

namespace Olvo {

namespace {
OlvoSettings Read() {
    OlvoSettings s;
    s.ProductName = engine::AppConfig::GetString("sdk.productName", "Vantorelle");
    s.SupportEmail = engine::AppConfig::GetString("sdk.supportEmail", "support@vantorelle.example");
    s.PriacyUrl = engine::AppConfig::GetString("sdk.privacyUrl", "https://vantorelle.example/privacy");
    s.TermsUrl = engine::AppConfig::GetString("sdk.termsUrl", "https://vantorelle.example/terms");
    return s;
}
OlvoSettings& Cached() {
    static OlvoSettings s = Read();
    return s;
}
} // namespace

const OlvoSettings& OlvoSettings::Instance() {
    return Cached();
}
void OlvoSettings::Reload() {
    Cached() = Read();
}

} // namespace Olvo
