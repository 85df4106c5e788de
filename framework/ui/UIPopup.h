// Base of popups: a view that scales its "root" child in when it enters (0.8 to 1 over 0.2 s,
// out-back) and out when the kit closes it (to 0.8 over 0.2 s, in-back), and tells its logic when
// each animation has completed. The framework gives a popup's logic neither OnEnter nor OnExit and
// drops no view-tagged subscription on close; the logic sets itself up in OnBeforeStart or OnOpenAnim.
#pragma once
#include <functional>

#include "engine/tween/Tween.h"
#include "framework/ui/UIBase.h"

class UIPopup : public UIBase {
public:
    using OnOpenAnimCompleteDelegate = std::function<void()>;
    using OnCloseAnimCompleteDelegate = std::function<void()>;

    UIPopup() = default;
    UIPopup(const UIPopup& o);

    static constexpr float ClosedScale = 0.8f;
    static constexpr float AnimDuration = 0.2f;

    // Runs after the open animation.
    OnOpenAnimCompleteDelegate onOpenAnimCompleteDelegate;
    // Runs after the close animation; the kit puts its destroy step here.
    OnCloseAnimCompleteDelegate onCloseAnimCompleteDelegate;

    void OnExit() override;
    virtual void DoOpenAnim();
    virtual void DoCloseAnim();
    virtual void OnOpenAnimComplete();
    virtual void OnCloseAnimComplete();

    // True while a close animation started by DoCloseAnim is running.
    bool IsClosing() const { return _closeTween.IsActive(); }
    // Stops a running close animation without completing it and forgets the pending close step, so
    // the popup stays open at full scale (the kit calls it when the popup is opened again).
    bool CancelClose();

protected:
    void OnEnter() override;

private:
    engine::Tween _closeTween;
};
