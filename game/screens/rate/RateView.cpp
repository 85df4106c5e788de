/*
 * Wires the buttons and star rows of the rate prompt to events and shows one of three panels when
 * told to. Taps go out over the event bus to the RateLogic made in CreateLogic, which answers by
 * calling back into the view. ScriptGenerator must have filled the button references before
 * OnBeforeStart attaches listeners, because a missing button is skipped silently.
 */
#include "game/screens/rate/RateView.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/LayoutRebuilder.h"
#include "framework/core/App.h"
#include "framework/core/EventKit.h"
#include "game/data/ExtensionUtil.h"
#include "game/data/GameConst.h"
#include "game/data/ILUtil.h"
#include "game/screens/rate/RateLogic.h"

using namespace engine;

VT_REGISTER_COMPONENT(RateView, [](FieldReader& r, RateView& c) {
    r.ReadRef("ratingStars1", c._ratingStars1);
    r.ReadRef("ratingStars2", c._ratingStars2);
    r.ReadRef("adviceInputField", c._adviceInputField);
})
VT_UI_VIEW_ATTRIBUTE(RateView, UILayer::PopupLayer, false)

namespace {
void Dispatch(const std::string& id) {
    if (EventKit* bus = App::Event()) bus->DispatchEvent(id);
}
} // namespace

std::shared_ptr<BaseLogic> RateView::CreateLogic(const UIArgs&) {
    return std::make_shared<RateLogic>(this);
}

// Parts are found by their path in the template, so renaming or moving a node there must be
// matched here.
void RateView::ScriptGenerator() {
    cg_panel_rating = FindChildComponent<CanvasGroup>("root/cg_panel_rating");
    btn_rating_close = FindChildComponent<Button>("root/cg_panel_rating/btn_rating_close");
    cg_panel_advice = FindChildComponent<CanvasGroup>("root/cg_panel_advice");
    btn_advice_close = FindChildComponent<Button>("root/cg_panel_advice/btn_advice_close");
    trans_sorry_title = FindChildComponent<RectTransform>("root/cg_panel_advice/trans_sorry_title");
    trans_thank_title = FindChildComponent<RectTransform>("root/cg_panel_advice/trans_thank_title");
    txt_lowstar_info = FindChildComponent<Text>("root/cg_panel_advice/txt_lowstar_info");
    btn_submit = FindChildComponent<Button>("root/cg_panel_advice/btn_submit");
    cg_panel_thanks = FindChildComponent<CanvasGroup>("root/cg_panel_thanks");
    btn_thank_close = FindChildComponent<Button>("root/cg_panel_thanks/btn_thank_close");
    btn_ok = FindChildComponent<Button>("root/cg_panel_thanks/btn_ok");
}

void RateView::OnBeforeStart() {
    UIPopup::OnBeforeStart();
    // Two meanings cover four buttons: closing the star or advice panel gives up, while closing
    // the thank-you panel counts as OK, so five stars are kept however that panel is left.
    auto close = [] { Dispatch(GameConst::Event_RateView_CloseBtnClick); };
    auto ok = [] { Dispatch(GameConst::Event_RateView_OKBtnClick); };
    if (Button* b = btn_rating_close.Get()) b->onClick.AddListener(close);
    if (Button* b = btn_advice_close.Get()) b->onClick.AddListener(close);
    if (Button* b = btn_thank_close.Get()) b->onClick.AddListener(ok);
    if (Button* b = btn_ok.Get()) b->onClick.AddListener(ok);
    if (Button* b = btn_submit.Get())
        b->onClick.AddListener([] { Dispatch(GameConst::Event_RateView_SubmitBtnClick); });
    // The callback holds a Ref and checks it, so a star change after the view is gone does
    // nothing.
    Ref<RateView> self(this);
    if (UIRatingStars* row = _ratingStars1.Get())
        row->OnValueChanged = [self](int stars) {
            if (RateView* v = self.Get()) v->OnRateStarValueChanged(stars);
        };
    bool rtl = ILUtil::CurrentIsRTLLanguage();
    if (UIRatingStars* row = _ratingStars1.Get()) row->SetIsRTL(rtl);
    if (UIRatingStars* row = _ratingStars2.Get()) row->SetIsRTL(rtl);
}

// Both rows end here, so the logic hears the number of stars but not which row it came from.
void RateView::OnRateStarValueChanged(int stars) {
    if (EventKit* bus = App::Event())
        bus->DispatchEvent<int>(GameConst::Event_RateView_OnRateStarValueChanged, stars);
}

// Missing panels are skipped. If `shown` itself is missing it matches nothing, and the panels that
// do exist are all switched off.
void RateView::ShowOnly(CanvasGroup* shown) {
    for (CanvasGroup* group : {cg_panel_rating.Get(), cg_panel_advice.Get(), cg_panel_thanks.Get()}) {
        if (!group) continue;
        if (group == shown)
            ExtensionUtil::Enable(group);
        else
            ExtensionUtil::Disable(group);
    }
}

void RateView::ShowRatePanel() {
    ShowOnly(cg_panel_rating.Get());
}

void RateView::ShowAdvicePanel() {
    ShowOnly(cg_panel_advice.Get());
}

void RateView::ShowThankPanel() {
    ShowOnly(cg_panel_thanks.Get());
}

void RateView::SetAdvicePanelContent(int stars) {
    // Three stars give the sorry texts and four the thank-you texts; RateLogic returns before this
    // call for five.
    bool sorry = stars < 4;
    RectTransform* sorryTitle = trans_sorry_title.Get();
    RectTransform* thankTitle = trans_thank_title.Get();
    if (sorryTitle) sorryTitle->gameObject()->SetActive(sorry);
    if (thankTitle) thankTitle->gameObject()->SetActive(!sorry);
    if (Text* info = txt_lowstar_info.Get())
        info->SetText(ILUtil::Translate(sorry ? "rate/advice_desc" : "rate/advice_thank_desc"));
    // The title just switched on is laid out at once instead of being left to a later layout pass.
    if (RectTransform* shown = sorry ? sorryTitle : thankTitle)
        LayoutRebuilder::ForceRebuildLayoutImmediate(shown);
}

// The comparison breaks a loop: a tap on star 4 of the second row stores 4 and sends the event,
// the logic calls back here with 4, and the equal values end it. Without the test SetValue would
// report 4 again without end.
void RateView::SyncRatingStar2Value(int stars) {
    UIRatingStars* row = _ratingStars2.Get();
    if (row && row->Value() != stars) row->SetValue(stars);
}

// RateLogic calls this after SyncRatingStar2Value, so copying a first choice of 3 over to the
// second row finds no listener yet and raises no second event.
void RateView::ListenerRateStar2ValueChange() {
    // Assigned, not added: the advice panel shows again on every change below five stars.
    Ref<RateView> self(this);
    if (UIRatingStars* row = _ratingStars2.Get())
        row->OnValueChanged = [self](int stars) {
            if (RateView* v = self.Get()) v->OnRateStarValueChanged(stars);
        };
}

// A missing field gives an empty text, which RateLogic takes as nothing to mail.
std::string RateView::GetAdviceContent() const {
    InputField* field = _adviceInputField.Get();
    return field ? field->text() : std::string();
}
