// What a canvas hands each graphic while it draws one pass: the camera context, the screen matrix,
// the combined canvas-group alpha, the clip rectangle in effect (target pixels) and the canvas's raster
// scale for text.
#pragma once
#include "engine/render/Renderer.h"

namespace engine {

class Canvas;

struct UIDrawContext {
    const RenderContext* render = nullptr;
    const Canvas* canvas = nullptr; // the root canvas of the pass
    float alpha = 1.f;
    bool clipped = false;
    Rect clip; // target pixels, origin top-left; valid when clipped
    float pixelsPerUnit = 1.f;
};

} // namespace engine
