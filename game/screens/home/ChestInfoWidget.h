// The daily-chest progress on the home page: levels passed today toward the current chest, as a bar,
// a count and a line saying how many levels open it. It reads the chest record and the remote chest
// steps; it changes neither.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class ChestInfoWidget : public engine::Behaviour {
    VT_COMPONENT(ChestInfoWidget)
public:
    engine::Ref<engine::Slider> _sliderProgress;
    engine::Ref<engine::Text> _txtProgress;
    engine::Ref<engine::Text> _txtTarget;
    engine::Ref<engine::Image> _imgChest;

    void InitWidget() { RefreshWidget(); }
    void RefreshWidget();
};
