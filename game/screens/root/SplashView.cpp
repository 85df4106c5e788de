/*
 * Drives the start-up progress bar from a single tween: a shared float runs up to 0.9, and each
 * update copies it to the slider and to the percentage text.
 */
#include "game/screens/root/SplashView.h"

#include <memory>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/tween/DOTween.h"

using namespace engine;

VT_REGISTER_COMPONENT(SplashView, [](FieldReader& r, SplashView& c) {
    r.ReadRef("sliderProgress", c.sliderProgress);
    r.ReadRef("txtProgress", c.txtProgress);
})

void SplashView::FillFull(float duration) {
    // The last tenth is left for the load behind the splash, so the bar never claims to be done.
    auto progress = std::make_shared<float>(0.f);
    // The callback keeps its own handles and resolves them on each update, so it never reaches
    // through the view.
    Ref<Slider> slider = sliderProgress;
    Ref<Text> text = txtProgress;
    _fill.Kill();
    _fill = DOTween::To<float>([progress] { return *progress; }, [progress](float v) { *progress = v; }, 0.9f,
                               duration)
                .OnUpdate([progress, slider, text] {
                    if (Slider* s = slider.Get()) s->SetValue(*progress);
                    // The cast truncates: 0.456 shows as 45%.
                    if (Text* t = text.Get())
                        t->SetText(std::to_string(static_cast<int>(*progress * 100.f)) + "%");
                })
                .SetTarget(this);
}

void SplashView::OnDestroy() {
    // The fill ends with the view.
    _fill.Kill();
}
