/*
 * Connects the loading events to the popup: progress values pass through a rising-only filter to
 * the view's slider, and the close event closes the view.
 */
#include "game/level/prompts/LoadingLogic.h"

#include "framework/core/App.h"
#include "framework/core/EventKit.h"
#include "framework/ui/UIKit.h"
#include "game/data/GameConst.h"
#include "game/level/prompts/LoadingView.h"

namespace {
constexpr float kSlideSeconds = 1.f;
}

LoadingLogic::LoadingLogic(LoadingView* view) : _view(view) {}

void LoadingLogic::OnBeforeStart() {
    EventKit* bus = App::Event();
    if (!bus) return;
    // Owned by the logic: they end when the popup is destroyed.
    bus->AddEvent(GameConst::Event_LevelLoading_Close,
                  EventDelegate<>(this, &LoadingLogic::OnCloseLevelLoading), this);
    bus->AddEvent(GameConst::Event_LevelLoading_ProgressChange,
                  EventDelegate<float>(this, &LoadingLogic::OnLoadingProgressChange), this);
}

void LoadingLogic::OnLoadingProgressChange(float progress) {
    // Written as a negation so that NaN is refused too. After 0.6, a 0.4 or another 0.6 is dropped
    // and does not restart the running slide.
    if (!(progress > _progress)) return;
    _progress = progress;
    if (LoadingView* view = _view.Get()) view->DoSliderProgress(progress, kSlideSeconds);
}

void LoadingLogic::OnCloseLevelLoading() {
    if (auto* ui = App::UI()) ui->Close<LoadingView>();
}
