// The one-line toast: a dark rounded bar with a text on the uppermost layer (NotifyLayer), shown for
// 1.5 seconds. A toast shown while one is visible replaces the text and gets its own full 1.5 s (the
// earlier close is cancelled). Hidden after closing and reused by the next show. Built in code here;
// its template path is the view's address for when views are registered with the screen model.
#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/DelayedCallRunner.h"

class TipView : public engine::Behaviour {
    VT_COMPONENT(TipView)
public:
    static inline const std::string TemplatePath =
        "Assets/VantorelleGame/Bundles/Prefab/Views/TipView.prefab";
    static constexpr float ShowSeconds = 1.5f;

    engine::Ref<engine::RectTransform> rect_bg;
    engine::Ref<engine::Text> txt_tip;

    // Makes the view's objects (canvas, bar, text) under a new persistent object, hidden.
    static TipView* Create();

    // The show step: the text, visible, and a close scheduled 1.5 s later in place of any earlier one.
    void Show(const std::string& content);
    void Close();
    bool IsActive() const { return _isActive; }
    std::string CurrentText() const;

    void OnDestroy() override;

private:
    bool _isActive = false;
    DelayedHandle _closeHandle;
};
