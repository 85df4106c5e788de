/*
 * Frames are counted against a real-time clock, and the resulting rate is drawn in a colour that
 * depends on it. Awake stores the instance that the static switches act on and hooks OnGUI into
 * the label system; Start sets the baseline, Update refreshes the rate, and OnGUI only reads it.
 * Until the first interval has passed, the label shows 0.0 in red.
 */
#include "framework/core/FPS.h"

#include <cstdio>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/input/Screen.h"
#include "engine/ui/ScreenLabels.h"

VT_REGISTER_COMPONENT(FPS, [](engine::FieldReader& r, FPS& f) {
    r.Read("updateInterval", f.updateInterval);
    r.Read("ColorGreen", f.ColorGreen);
    r.Read("ColorYellow", f.ColorYellow);
    r.Read("ColorRed", f.ColorRed);
    r.Read("FpsPosition", f.FpsPosition);
})

bool FPS::Enable() {
    FPS* f = _instance.Get();
    return f && f->enabled();
}

void FPS::SetEnable(bool on) {
    if (FPS* f = _instance.Get()) f->SetEnabled(on);
}

void FPS::Awake() {
    _instance = this;
    // The label system skips the handler while this overlay is disabled or inactive.
    _guiHandler = engine::ScreenLabels::AddHandler(this, [this] { OnGUI(); });
}

void FPS::OnDestroy() {
    if (_guiHandler) engine::ScreenLabels::RemoveHandler(_guiHandler);
    _guiHandler = 0;
}

void FPS::OnGUI() {
    engine::LabelStyle style;
    style.fontSize = LabelFontSize(engine::Screen::width());
    style.textColor = TextColor();
    engine::ScreenLabels::Label(FpsPosition, Label(), style);
}

void FPS::Start() {
    lastInterval = static_cast<float>(engine::Time::realtimeSinceStartup);
    frames = 0;
}

void FPS::Update() {
    ++frames;
    float now = static_cast<float>(engine::Time::realtimeSinceStartup);
    // Dividing by the time really elapsed, not by updateInterval, keeps a late frame from
    // inflating the rate: 31 frames over 0.52 s give 59.6.
    if (now > lastInterval + updateInterval) {
        fps = static_cast<float>(frames) / (now - lastInterval);
        frames = 0;
        lastInterval = now;
    }
}

std::string FPS::Label() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "FPS:%.1f", static_cast<double>(fps));
    return buf;
}

engine::Color FPS::TextColor() const {
    // Both bounds are strict, so exactly 50 is yellow and exactly 25 is red.
    if (fps > 50) return ColorGreen;
    if (fps > 25) return ColorYellow;
    return ColorRed;
}
