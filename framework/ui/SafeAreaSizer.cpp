#include "framework/ui/SafeAreaSizer.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "framework/ui/AdaptComp.h"

using engine::FieldReader;

VT_REGISTER_COMPONENT(SafeAreaSizer, [](FieldReader& r, SafeAreaSizer& s) { r.Read("offset", s.offset); })

void SafeAreaSizer::Awake() {
    offset = 0;
    float h = static_cast<float>(engine::Screen::height());
    engine::Rect safe = engine::Screen::safeArea(); // pixels, origin bottom-left
    float top = h - safe.height - safe.y - offset;
    float bottom = safe.y;
    // The insets are screen pixels; the rectangles are laid out in their canvas's units, which are
    // pixels only where the screen has the design resolution.
    engine::Canvas* canvas = gameObject()->GetComponentInParent<engine::Canvas>();
    if (canvas) canvas = canvas->rootCanvas();
    const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.f;
    for (AdaptComp* c : gameObject()->GetComponentsInChildren<AdaptComp>(false))
        c->Adapt(top / scale, bottom / scale);
}
