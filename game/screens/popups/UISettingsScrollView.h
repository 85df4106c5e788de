// The scrolling list of the settings screen. After the owner has filled it, SetBottomInfo measures
// the content and scrolls only when the rows do not fit above the footer, reporting which case it
// is to OnCheckRange. It knows nothing of the rows' meaning.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

class UISettingItemBase;
class UISettingsSpliter;

class UISettingsScrollView : public engine::Behaviour {
    VT_COMPONENT(UISettingsScrollView)
public:
    // What the list keeps clear above its content's bottom when it must scroll.
    static constexpr float FooterHeight = 224.f;

    engine::Ref<engine::RectTransform> _rectTrans;
    engine::Ref<engine::ScrollRect> _scrollRect;
    engine::Ref<engine::RectTransform> _content;
    float _botOffset = 0;
    std::function<void(bool)> OnCheckRange;

    engine::ScrollRect* scrollRect() const { return _scrollRect.Get(); }
    void Init();
    void InitLayout() {}
    void SetScrollViewByDevice();
    // True when the content fits without scrolling.
    bool SetBottomInfo();
    std::vector<UISettingItemBase*> GetItems() const;
    std::vector<UISettingsSpliter*> GetSpliters() const;
    void SetSafeOffset(float top, float bot);
    engine::RectTransform* GetContentTransform() const { return _content.Get(); }
    void UpdateByDevice() {}

    void Awake() override { Init(); }
};
