// Chooses how the UI canvas scales from its design resolution when it wakes: match the width when the
// screen is narrower than the design's aspect (or equal), else match the height. Needs the canvas
// scaler on the same object.
#pragma once
#include "engine/core/Behaviour.h"

class ReferenceResolution : public engine::Behaviour {
    VT_COMPONENT(ReferenceResolution)
public:
    ReferenceResolution() = default;
    ReferenceResolution(const ReferenceResolution&) = default;

    float designWidth = 1080;
    float designHeight = 1920;

    void Awake() override;
};
