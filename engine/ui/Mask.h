// Clips the graphics below it to its rectangle (the screen-aligned box of its corners), and shows or
// hides its own graphic. Rays outside the rectangle do not reach the graphics below.
#pragma once
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Mask : public UIBehaviour {
    VT_COMPONENT(Mask)
public:
    Mask() = default;
    Mask(const Mask& o) = default;
    bool showMaskGraphic = true;
};

} // namespace engine
