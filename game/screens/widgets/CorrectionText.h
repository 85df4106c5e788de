// Re-applies the current language's script correction to a text each time its object becomes
// enabled (Hindi needs its text set again to be shaped for display). Other languages are untouched.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"

class CorrectionText : public engine::Behaviour {
    VT_COMPONENT(CorrectionText)
public:
    // The text to correct; the one on the same object when not set.
    engine::Ref<engine::Text> _text;

    void OnEnable() override;
};
