// The one-line toast: a dark rounded bar with a text on the uppermost layer (NotifyLayer), shown for
// 1.5 seconds. A toast shown while one is visible replaces the text and gets its own full 1.5 s (the
// earlier close is cancelled). Kept hidden when closed and reused by the next show. No logic object.
#pragma once
#include <string>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ui/UIView.h"
#include "game/data/DelayedCallRunner.h"

class TipView : public UIView {
    VT_COMPONENT(TipView)
public:
    static constexpr float ShowSeconds = 1.5f;

    engine::Ref<engine::RectTransform> rect_bg;
    engine::Ref<engine::Text> txt_tip;

    void OnRefresh() override;
    void OnExit() override;
    void OnDisable() override;

    bool IsActive() const { return _isActive; }
    std::string CurrentText() const;

protected:
    std::shared_ptr<BaseLogic> CreateLogic(const UIArgs&) override { return nullptr; }
    void ScriptGenerator() override;
    void OnEnter() override;

private:
    // The text from the first argument, visible, and this show's own close 1.5 s later.
    void ShowStep();
    bool _isActive = false;
    DelayedHandle _closeHandle;
};
