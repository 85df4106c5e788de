// Clips the graphics below it to its rectangle without needing a graphic of its own (scroll views).
#pragma once
#include "engine/ui/UIBehaviour.h"

namespace engine {

class RectMask2D : public UIBehaviour {
    VT_COMPONENT(RectMask2D)
public:
    RectMask2D() = default;
    RectMask2D(const RectMask2D& o) = default;
};

} // namespace engine
