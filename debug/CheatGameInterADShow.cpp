/*
 * Draws a two-line advert status while a static switch is on. SetLevelADShow creates or destroys
 * the overlay, Awake registers the label handler, Update samples the cool-down and OnGUI draws the
 * last sample. Live holds the current instance and is shared by Awake, Current and OnDestroy.
 */
#include "debug/CheatGameInterADShow.h"

#include <cmath>
#include <cstdio>

#include "engine/render/Graphics.h"
#include "game/services/OlvoSDKService.h"
#include "sdk/OlvoSDK.h"

namespace {
engine::Ref<CheatGameInterADShow>& Live() {
    static engine::Ref<CheatGameInterADShow> live;
    return live;
}
} // namespace

void CheatGameInterADShow::SetLevelADShow(bool show) {
    IsShowLevelAD = show;
    if (show) {
        if (!Current()) Instance();
        return;
    }
    // Destruction may still be pending after this call, so Live is cleared at once and switching
    // on again creates a fresh overlay.
    if (CheatGameInterADShow* overlay = Current()) engine::Object::Destroy(overlay->gameObject());
    Live() = nullptr;
}

CheatGameInterADShow* CheatGameInterADShow::Current() {
    CheatGameInterADShow* c = Live().Get();
    return c && !c->IsDestroyPending() ? c : nullptr;
}

void CheatGameInterADShow::Awake() {
    MonoSingleton::Awake();
    if (!gameObject()->activeSelf()) return; // a second one, already on its way out
    Live() = this;
    style.textColor = {1, 1, 0, 1};
    // The text scales with the screen: a height of 1920 gives 53.76, cut to 53.
    style.fontSize = static_cast<int>(static_cast<float>(engine::Graphics::ScreenHeight()) * 0.028f);
    style.alignment = engine::TextAnchor::UpperLeft;
    _guiToken = engine::ScreenLabels::AddHandler(this, [this] { OnGUI(); });
}

void CheatGameInterADShow::Update() {
    if (IsShowLevelAD)
        _adTime = static_cast<float>(OlvoSDKService::GetInterADColdRemainTime());
    else
        _adTime.reset();
}

void CheatGameInterADShow::OnDestroy() {
    if (_guiToken) engine::ScreenLabels::RemoveHandler(_guiToken);
    _guiToken = 0;
    // A duplicate being destroyed must not clear the reference to the live overlay.
    if (Live().Get() == this) Live() = nullptr;
}

void CheatGameInterADShow::OnGUI() {
    if (!_adTime) return;
    engine::ScreenLabels::Label(showRect, AdTimeText(*_adTime), style);
    engine::ScreenLabels::Label(showRect1, ReadyText(Olvo::OlvoSDK::IsInterstitialAdReady()), style);
}

// The sign is written apart so the zero padding applies to the digits alone: -3.5 gives "-03.50",
// 7 gives "07.00" and 125.5 gives "125.50".
std::string CheatGameInterADShow::AdTimeText(float seconds) {
    char buf[48];
    const float v = std::fabs(seconds);
    std::snprintf(buf, sizeof buf, "AD Time:%s%05.2f", seconds < 0 ? "-" : "", static_cast<double>(v));
    return buf;
}

std::string CheatGameInterADShow::ReadyText(bool ready) {
    return std::string("Inter Ready:") + (ready ? "True" : "False");
}
