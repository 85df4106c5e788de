// Base of a page of a screen with pages (the home screen's): the page knows its parent view, shows
// and hides itself through a canvas group (so a hidden page keeps its state and takes no taps), and
// names itself to the analytics screen tracker when it is shown. T is the parent view's class.
#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "sdk/OlvoSDK.h"

template <class T> class FragmentViewLogic : public engine::Behaviour {
public:
    virtual std::string ScreenName() const = 0;
    virtual void OnShowFragment() = 0;
    virtual void OnHideFragment() = 0;

    virtual void OnEnter(T* parentView, engine::Vec2 size) {
        _parentView = parentView;
        if (!_rectFragment) _rectFragment = dynamic_cast<engine::RectTransform*>(transform());
        if (!_canvasGroup) {
            auto* group = gameObject()->template GetComponent<engine::CanvasGroup>();
            if (!group) group = gameObject()->template AddComponent<engine::CanvasGroup>();
            _canvasGroup = group;
        }
        if (engine::CanvasGroup* group = _canvasGroup.Get()) group->SetEnabled(true);
        if (engine::RectTransform* rect = _rectFragment.Get()) rect->SetSizeDelta(size);
    }
    virtual void OnExit() {}

    void ShowFragment() {
        SetCanvasShow(true);
        SetCurrentScreen();
        OnShowFragment();
    }
    void HideFragment() {
        SetCanvasShow(false);
        OnHideFragment();
    }
    void SetCanvasShow(bool show) {
        engine::CanvasGroup* group = _canvasGroup.Get();
        if (!group) return;
        group->alpha = show ? 1.f : 0.f;
        group->interactable = show;
        group->blocksRaycasts = show;
    }
    void SetCurrentScreen() { Olvo::OlvoSDK::SetScreen(ScreenName(), ""); }

    T* ParentView() const { return _parentView.Get(); }

protected:
    engine::Ref<T> _parentView;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::RectTransform> _rectFragment;
};
