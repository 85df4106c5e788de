// Marks a UI rectangle to be kept clear of the screen's unsafe edges: its top edge, bottom edge or both
// are inset by the amounts the safe-area sizer above it passes in.
#pragma once
#include "engine/core/Behaviour.h"

class AdaptComp : public engine::Behaviour {
    VT_COMPONENT(AdaptComp)
public:
    enum class AdaptType { Up = 0, Down = 1, All = 2 };

    AdaptComp() = default;
    AdaptComp(const AdaptComp&) = default;

    AdaptType type = AdaptType::Up;

    // Up/All: upper-right offset (0, -top); Down/All: lower-left offset (0, bottom).
    void Adapt(float top, float bottom);
};
