// The start-up splash: a progress bar with its percentage that covers the game's start. The game
// root fills it and destroys it when start-up is over; it is never shown again. It must already be
// in the game root template: one made on demand would have no bar or text.
#pragma once
#include "engine/tween/Tween.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/core/MonoSingleton.h"

class SplashView : public MonoSingleton<SplashView> {
    VT_COMPONENT(SplashView)
public:
    engine::Ref<engine::Slider> sliderProgress;
    engine::Ref<engine::Text> txtProgress;

    // Starts filling the bar from 0 to 90 % over `duration` seconds and returns at once.
    void FillFull(float duration);

    void OnDestroy() override;

private:
    engine::Tween _fill;
};
