/*
 * Answers for the size, safe area and density of the screen, worked out again on each call. The
 * size comes from the drawing device once it is ready and from the settings before that, and
 * safeArea takes its bounds from the same width() and height(). For dpi the order is reversed: the
 * setting wins over the display.
 */
#include "engine/input/Screen.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/AppConfig.h"
#include "engine/render/Graphics.h"

namespace engine {

int Screen::sleepTimeout = -2; // the platform default ("system setting")

int Screen::width() {
    if (Graphics::IsReady()) return Graphics::ScreenWidth();
    return std::max(1, AppConfig::GetInt("window.width", 1080));
}

int Screen::height() {
    if (Graphics::IsReady()) return Graphics::ScreenHeight();
    return std::max(1, AppConfig::GetInt("window.height", 1920));
}

Rect Screen::safeArea() {
    float w = static_cast<float>(width()), h = static_cast<float>(height());
    Rect full{0, 0, w, h};
    const nlohmann::json* j = AppConfig::Find("safeArea");
    if (!j) return full;
    auto num = [](const nlohmann::json& v, float def) { return v.is_number() ? v.get<float>() : def; };
    Rect r = full;
    if (j->is_array() && j->size() == 4) {
        // An entry that is not a number falls back to the full screen's value for its place, so
        // the other entries still count.
        r = {num((*j)[0], 0), num((*j)[1], 0), num((*j)[2], w), num((*j)[3], h)};
    } else if (j->is_object()) {
        float top = j->contains("top") ? num((*j)["top"], 0) : 0;
        float bottom = j->contains("bottom") ? num((*j)["bottom"], 0) : 0;
        float left = j->contains("left") ? num((*j)["left"], 0) : 0;
        float right = j->contains("right") ? num((*j)["right"], 0) : 0;
        // Insets of 100 at the top and 50 at the bottom of 1080x1920 give {0, 50, 1080, 1770}.
        r = {left, bottom, w - left - right, h - top - bottom};
    } else {
        return full;
    }
    // Clip to the screen so a stale setting after a resize never reaches outside it.
    float x0 = std::clamp(r.x, 0.f, w), y0 = std::clamp(r.y, 0.f, h);
    // The lower bounds x0 and y0 keep the size from going negative: x = 1200 on a 1080 screen
    // gives x0 = x1 = 1080, so width 0.
    float x1 = std::clamp(r.xMax(), x0, w), y1 = std::clamp(r.yMax(), y0, h);
    return {x0, y0, x1 - x0, y1 - y0};
}

float Screen::dpi() {
    if (const nlohmann::json* j = AppConfig::Find("screen.dpi"); j && j->is_number())
        return std::max(0.f, j->get<float>());
    if (!Graphics::IsReady() || Graphics::IsHeadless()) return 0.f;
    float ddpi = 0;
    if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) != 0 || ddpi <= 0) return 0.f;
    // The window shows the screen scaled; one window pixel is this many screen pixels.
    return ddpi * Graphics::WindowToScreen(1.f, 0.f).x;
}

} // namespace engine
