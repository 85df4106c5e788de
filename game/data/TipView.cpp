/*
 * Puts the text from the open arguments on screen and schedules its own close. Entering and
 * refreshing run the same step, so showing the toast again restarts its time, while exit and
 * disable only clear the active flag.
 */
#include "game/data/TipView.h"

#include "framework/core/App.h"
#include "framework/ui/UIKit.h"
#include "game/data/CoroutineUtil.h"

VT_UI_VIEW(TipView, UILayer::NotifyLayer, true)

void TipView::ScriptGenerator() {
    if (auto* bg = FindChild("root/rect_bg")) rect_bg = dynamic_cast<engine::RectTransform*>(bg);
    txt_tip = FindChildComponent<engine::Text>("root/rect_bg/txt_tip");
}

void TipView::OnEnter() {
    UIView::OnEnter();
    ShowStep();
}

void TipView::OnRefresh() {
    UIView::OnRefresh();
    ShowStep();
}

void TipView::OnExit() {
    UIView::OnExit();
    _isActive = false;
}

void TipView::OnDisable() {
    UIView::OnDisable();
    _isActive = false;
}

void TipView::ShowStep() {
    const UIArgs& args = Args();
    // A missing or non-string first argument blanks the label, so a reused view does not show its
    // previous message.
    const std::string* text = args.empty() ? nullptr : args[0].TryGet<std::string>();
    if (auto* t = txt_tip.Get()) t->SetText(text ? *text : std::string());
    _isActive = true;
    // The close of an earlier show would cut this text short: it is replaced by this show's own.
    auto* hub = CoroutineUtil::Instance();
    hub->Stop(_closeHandle);
    // The callback captures nothing and looks the view up by type when it fires, so it holds no
    // pointer to a view that may be gone by then.
    _closeHandle = hub->StartDelayed(ShowSeconds, [] {
        if (auto* ui = App::UI()) ui->Close<TipView>();
    });
}

std::string TipView::CurrentText() const {
    auto* t = txt_tip.Get();
    return t ? t->text() : std::string();
}
