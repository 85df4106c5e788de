/*
 * Sizes the settings list for the device, decides whether it must scroll, and collects its rows.
 * Awake fills in missing references through Init. The owner then applies the safe offsets and adds
 * the rows before SetBottomInfo measures the content.
 */
#include "game/screens/popups/UISettingsScrollView.h"

#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "game/data/UIUtils.h"
#include "game/screens/popups/UISettingItemBase.h"
#include "game/screens/popups/UISettingsSpliter.h"

using namespace engine;

VT_REGISTER_COMPONENT(UISettingsScrollView, [](FieldReader& r, UISettingsScrollView& c) {
    r.ReadRef("rectTrans", c._rectTrans);
    r.ReadRef("scrollRect", c._scrollRect);
    r.ReadRef("content", c._content);
    r.Read("botOffset", c._botOffset);
})

void UISettingsScrollView::Init() {
    // Only references left empty are looked up on this object; _content has no such fallback and
    // must be bound.
    if (!_rectTrans) _rectTrans = dynamic_cast<RectTransform*>(transform());
    if (!_scrollRect) _scrollRect = gameObject()->GetComponent<ScrollRect>();
}

void UISettingsScrollView::SetScrollViewByDevice() {
    RectTransform* rt = _rectTrans.Get();
    if (!rt) return;
    // On a pad the width follows the resolution ratio: with a fixed width 1.5 times the design
    // width, 1204 becomes 1806. Other devices get a constant 1084.
    const float width = UIUtils::GetDeviceType() == DeviceType::Pad
                            ? UIUtils::GetFixedResolution().x * 1204.f / UIUtils::GetDesignResolution().x
                            : 1084.f;
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, width);
}

bool UISettingsScrollView::SetBottomInfo() {
    RectTransform* rt = _rectTrans.Get();
    RectTransform* content = _content.Get();
    if (!rt || !content) {
        Debug::LogError("UISettingsScrollView: the list has no rectangle or content");
        // Reports a fit without calling OnCheckRange or touching the scroll state.
        return true;
    }
    const float top = rt->offsetMax().y;
    const float left = rt->offsetMin().x;
    // Rows may just have been added, so the layout is rebuilt before the height is read.
    LayoutRebuilder::ForceRebuildLayoutImmediate(content);
    const float h = content->rect().height;
    // With a design height of 1920 and a top offset of -200, the limit is 1920 - 200 - 224 = 1496:
    // content of exactly 1496 fits, 1497 scrolls.
    const bool fits = !(h > UIUtils::GetDesignResolution().y - std::fabs(top) - FooterHeight);
    if (!fits) rt->SetOffsetMin({left, _botOffset});
    if (auto* s = _scrollRect.Get()) s->SetEnabled(!fits);
    if (OnCheckRange) OnCheckRange(fits);
    return fits;
}

std::vector<UISettingItemBase*> UISettingsScrollView::GetItems() const {
    std::vector<UISettingItemBase*> out;
    if (auto* c = _content.Get())
        for (auto* item : c->gameObject()->GetComponentsInChildren<UISettingItemBase>(false))
            out.push_back(item);
    return out;
}

std::vector<UISettingsSpliter*> UISettingsScrollView::GetSpliters() const {
    std::vector<UISettingsSpliter*> out;
    if (auto* c = _content.Get())
        for (auto* s : c->gameObject()->GetComponentsInChildren<UISettingsSpliter>(false))
            out.push_back(s);
    return out;
}

void UISettingsScrollView::SetSafeOffset(float top, float bot) {
    if (RectTransform* rt = _rectTrans.Get()) {
        Vec2 p = rt->anchoredPosition();
        rt->SetAnchoredPosition({p.x, p.y - top});
    }
    // Only stored here; SetBottomInfo applies it, so this must be called first.
    _botOffset = bot;
}
