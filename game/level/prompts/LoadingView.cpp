/*
 * Shows loading progress as a slider and a percentage text, both driven by a single tween on the
 * slider.
 */
#include "game/level/prompts/LoadingView.h"

#include <cmath>
#include <typeindex>

#include "engine/tween/DOTween.h"
#include "engine/ui/UITweens.h"
#include "game/level/LevelLinks.h"
#include "game/level/prompts/LoadingLogic.h"

VT_UI_VIEW(LoadingView, UILayer::PopupLayer, false)

namespace {
[[maybe_unused]] const bool kLinked =
    (LevelLinks::RegisterView("LoadingView", std::type_index(typeid(LoadingView))), true);
} // namespace

std::string LoadingView::ProgressText(float fraction) {
    if (!(fraction > 0)) fraction = 0; // also NaN
    return std::to_string(static_cast<int>(std::trunc(fraction * 100.f))) + "%";
}

std::shared_ptr<BaseLogic> LoadingView::CreateLogic(const UIArgs&) {
    return std::make_shared<LoadingLogic>(this);
}

void LoadingView::ScriptGenerator() {
    sld_progress = FindChildComponent<engine::Slider>("sld_progress");
    txt_progress = FindChildComponent<engine::Text>("sld_progress/txt_progress");
}

void LoadingView::DoOpenAnim() {
    // Reporting completion directly takes the place of an animation, so the popup counts as open
    // within this call.
    OnOpenAnimComplete();
}

void LoadingView::DoCloseAnim() {
    OnCloseAnimComplete();
}

void LoadingView::DoSliderProgress(float value, float duration) {
    engine::Slider* slider = sld_progress.Get();
    if (!slider) return;
    // Without this, an older tween would go on writing the slider's value against the new one.
    engine::DOTween::Kill(slider);
    engine::Ref<LoadingView> self(this);
    engine::DOValue(slider, value, duration).OnUpdate([self] {
        // The text is made from the slider's present value, not the target, so it keeps pace with
        // the bar. The handles are read again at each step because the popup may be gone.
        LoadingView* view = self.Get();
        engine::Slider* s = view ? view->sld_progress.Get() : nullptr;
        if (engine::Text* t = view ? view->txt_progress.Get() : nullptr; s && t)
            t->SetText(ProgressText(s->value()));
    });
}
