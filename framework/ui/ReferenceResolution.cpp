/*
 * Picks the canvas scaler's match value once, from the ratio of screen to design size on each
 * axis.
 */
#include "framework/ui/ReferenceResolution.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/ui/CanvasScaler.h"

using engine::FieldReader;

VT_REGISTER_COMPONENT(ReferenceResolution, [](FieldReader& r, ReferenceResolution& c) {
    r.Read("designWidth", c.designWidth);
    r.Read("designHeight", c.designHeight);
})

void ReferenceResolution::Awake() {
    auto* scaler = gameObject()->GetComponent<engine::CanvasScaler>();
    if (!scaler) {
        engine::Debug::LogError("ReferenceResolution on " + gameObject()->name + " needs a CanvasScaler");
        return;
    }
    float rw = static_cast<float>(engine::Screen::width()) / designWidth;
    float rh = static_cast<float>(engine::Screen::height()) / designHeight;
    // The smaller ratio decides, with a tolerance for rounding. 1080x2400 gives 1 and 1.25, so
    // width is matched (0); 1536x2048 gives 1.42 and 1.07, so height is matched (1).
    scaler->matchWidthOrHeight = std::fabs(std::min(rw, rh) - rw) < 0.001f ? 0.f : 1.f;
}
