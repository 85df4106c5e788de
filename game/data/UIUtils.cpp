/*
 * Caches the screen size, classifies the device by its aspect ratio and derives two resolutions,
 * all in static state. The order of calls matters: CheckDeviceType sets the type that
 * SetDesignResolution reads, and SetFixedResolution without a reference reads the results of both.
 */
#include "game/data/UIUtils.h"

#include "engine/input/Screen.h"
#include "engine/ui/Button.h"

int UIUtils::GetScreenWidth() {
    // Zero means not read yet, so a zero reading is asked for again on the next call.
    if (_screenWidth == 0) _screenWidth = engine::Screen::width();
    return _screenWidth;
}

int UIUtils::GetScreenHeight() {
    if (_screenHeight == 0) _screenHeight = engine::Screen::height();
    return _screenHeight;
}

void UIUtils::CheckDeviceType() {
    const float h = static_cast<float>(GetScreenHeight());
    // 1536 x 2048 gives 0.75, a Pad; 1080 x 2340 gives about 0.46, a Phone, as does a height of 0.
    const float ratio = h > 0 ? static_cast<float>(GetScreenWidth()) / h : 0.f;
    deviceType = ratio >= DEVICES_ASPECT_RATIO ? DeviceType::Pad : DeviceType::Phone;
}

void UIUtils::SetDesignResolution() {
    _designResolution = deviceType == DeviceType::Pad ? engine::Vec2(1536, 2048) : engine::Vec2(1080, 2340);
}

void UIUtils::SetFixedResolution(const engine::Vec2* scalerReference, bool matchHeight) {
    _fixedResolution = {0, 0};
    const float w = static_cast<float>(GetScreenWidth());
    const float h = static_cast<float>(GetScreenHeight());
    if (w <= 0 || h <= 0) return;
    float scale;
    if (scalerReference)
        scale = matchHeight ? scalerReference->y / h : scalerReference->x / w;
    else
        scale = deviceType == DeviceType::Pad ? _designResolution.y / h : _designResolution.x / w;
    // One factor for both sides keeps the screen's proportions: a 540 x 1200 phone with design
    // width 1080 scales by 2 to 1080 x 2400.
    _fixedResolution = {w * scale, h * scale};
}

void UIUtils::ResetCache() {
    _screenWidth = _screenHeight = 0;
    deviceType = DeviceType::Phone;
    _fixedResolution = {0, 0};
    _designResolution = {1080, 2340};
}

void UIUtils::OnClick(engine::Button* button, engine::UIEvent<>::Listener action) {
    if (button) button->onClick.AddListener(std::move(action));
}
