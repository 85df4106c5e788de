// Insets the marked rectangles below it (AdaptComp) by the screen's unsafe top and bottom edges, in
// the units of its canvas, once, when it wakes (also when added at run time). Rectangles on inactive objects
// at that moment are left as they are.
#pragma once
#include "engine/core/Behaviour.h"

class SafeAreaSizer : public engine::Behaviour {
    VT_COMPONENT(SafeAreaSizer)
public:
    SafeAreaSizer() = default;
    SafeAreaSizer(const SafeAreaSizer&) = default;

    // Extra top inset taken off the computed one; set to 0 when it wakes.
    float offset = 0;

    void Awake() override;
};
