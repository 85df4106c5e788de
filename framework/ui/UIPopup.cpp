#include "framework/ui/UIPopup.h"

#include "engine/tween/DOTween.h"
#include "engine/tween/TransformTweens.h"

UIPopup::UIPopup(const UIPopup& o) : UIBase(o) {}

void UIPopup::OnEnter() {
    DoOpenAnim();
}

void UIPopup::OnExit() {}

void UIPopup::DoOpenAnim() {
    engine::Transform* root = _root.Get();
    if (!root) {
        // Nothing to animate: the open is complete at once.
        OnOpenAnimComplete();
        return;
    }
    // Completing what runs first means a close cut short still reports its end, and vice versa.
    engine::DOTween::Kill(root, true);
    root->SetLocalScale({ClosedScale, ClosedScale, ClosedScale});
    engine::Ref<UIPopup> self(this);
    engine::DOScale(root, 1.f, AnimDuration).SetEase(engine::Ease::OutBack).OnComplete([self] {
        if (UIPopup* p = self.Get()) p->OnOpenAnimComplete();
    });
}

void UIPopup::DoCloseAnim() {
    engine::Transform* root = _root.Get();
    if (!root) {
        // Nothing to animate: the close still has to happen.
        OnCloseAnimComplete();
        return;
    }
    engine::DOTween::Kill(root, true);
    engine::Ref<UIPopup> self(this);
    _closeTween =
        engine::DOScale(root, ClosedScale, AnimDuration).SetEase(engine::Ease::InBack).OnComplete([self] {
            if (UIPopup* p = self.Get()) p->OnCloseAnimComplete();
        });
}

void UIPopup::OnOpenAnimComplete() {
    if (_baseLogic) _baseLogic->OnOpenAnim();
    if (onOpenAnimCompleteDelegate) onOpenAnimCompleteDelegate();
}

void UIPopup::OnCloseAnimComplete() {
    if (_baseLogic) _baseLogic->OnCloseAnim();
    // Copied first: the step may destroy or hide this popup, or set the callback again.
    OnCloseAnimCompleteDelegate done = onCloseAnimCompleteDelegate;
    if (done) done();
}

bool UIPopup::CancelClose() {
    onCloseAnimCompleteDelegate = nullptr;
    if (!_closeTween.IsActive()) return false;
    _closeTween.Kill(false);
    _closeTween = {};
    if (engine::Transform* root = _root.Get()) root->SetLocalScale({1.f, 1.f, 1.f});
    return true;
}
