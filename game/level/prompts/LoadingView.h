// The level loading popup: a progress slider with its percentage, moved by LoadingLogic from the level
// controller's loading progress. It opens and closes without animation. It does not load anything.
#pragma once
#include <string>

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/ui/UIPopup.h"

class LoadingView : public UIPopup {
    VT_COMPONENT(LoadingView)
public:
    engine::Ref<engine::Slider> sld_progress;
    engine::Ref<engine::Text> txt_progress;

    // "{0}%" of the fraction, truncated toward zero: 0.999 shows 99%.
    static std::string ProgressText(float fraction);

    void DoOpenAnim() override;
    void DoCloseAnim() override;
    // The slider tweens from where it stands to `value` in `duration` seconds; every step rewrites the
    // percentage.
    void DoSliderProgress(float value, float duration);

protected:
    std::shared_ptr<BaseLogic> CreateLogic(const UIArgs& args) override;
    void ScriptGenerator() override;
};
