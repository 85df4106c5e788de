// What the level loading popup does: it follows the level controller's loading progress, never moving
// the bar back, and closes the popup on the loading-close event. It does not decide when loading ends.
#pragma once
#include "engine/core/Object.h"
#include "framework/ui/BaseLogic.h"

class LoadingView;

class LoadingLogic : public BaseLogic {
public:
    explicit LoadingLogic(LoadingView* view);

    void OnBeforeStart() override;
    void OnEnter() override {}
    void OnEnable() override {}
    void OnRefresh() override {}
    void OnExit() override {}

    // Progress from 0 to 1; only a value above the one shown moves the bar (over 1 second).
    void OnLoadingProgressChange(float progress);
    void OnCloseLevelLoading();
    float Progress() const { return _progress; }

private:
    engine::Ref<LoadingView> _view;
    float _progress = 0;
};
