// The rate prompt the level-success screen may open after a win: a star panel, an advice panel with
// a text field for fewer than five stars, and a thank-you panel. A popup destroyed on close; it only
// turns taps and star changes into events and switches panels. RateLogic decides what they mean.
#pragma once
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ui/UIPopup.h"
#include "game/screens/rate/UIRatingStars.h"

class RateView : public UIPopup {
    VT_COMPONENT(RateView)
public:
    engine::Ref<engine::CanvasGroup> cg_panel_rating;
    engine::Ref<engine::Button> btn_rating_close;
    engine::Ref<engine::CanvasGroup> cg_panel_advice;
    engine::Ref<engine::Button> btn_advice_close;
    engine::Ref<engine::RectTransform> trans_sorry_title;
    engine::Ref<engine::RectTransform> trans_thank_title;
    engine::Ref<engine::Text> txt_lowstar_info;
    engine::Ref<engine::Button> btn_submit;
    engine::Ref<engine::CanvasGroup> cg_panel_thanks;
    engine::Ref<engine::Button> btn_thank_close;
    engine::Ref<engine::Button> btn_ok;
    // Set in the template: the star panel's row, the advice panel's row and the advice field.
    engine::Ref<UIRatingStars> _ratingStars1;
    engine::Ref<UIRatingStars> _ratingStars2;
    engine::Ref<engine::InputField> _adviceInputField;

    void OnRateStarValueChanged(int stars);
    void ShowRatePanel();
    void ShowAdvicePanel();
    void ShowThankPanel();
    // Below four stars the sorry title and "rate/advice_desc", otherwise the thank title and
    // "rate/advice_thank_desc".
    void SetAdvicePanelContent(int stars);
    void SyncRatingStar2Value(int stars);
    void ListenerRateStar2ValueChange();
    std::string GetAdviceContent() const;

protected:
    std::shared_ptr<BaseLogic> CreateLogic(const UIArgs& args) override;
    void ScriptGenerator() override;
    void OnBeforeStart() override;

private:
    void ShowOnly(engine::CanvasGroup* shown);
};
