/*
 * Keeps the number of chosen stars and lights the items up to it. A tap arrives through the
 * callback InitStars gives each item, becomes the value, is reported and is then drawn by
 * RefreshStars.
 */
#include "game/screens/rate/UIRatingStars.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"

using namespace engine;

VT_REGISTER_COMPONENT(UIRatingStars, [](FieldReader& r, UIRatingStars& c) { r.ReadRef("layout", c._layout); })

void UIRatingStars::Awake() {
    _enabled = true;
    InitStars();
}

void UIRatingStars::CollectStars() {
    // Cleared first, so collecting again, as SetStarsImg does, lists no star twice.
    _stars.clear();
    for (UIRatingStarItem* item : gameObject()->GetComponentsInChildren<UIRatingStarItem>(true))
        _stars.emplace_back(item);
}

void UIRatingStars::InitStars() {
    CollectStars();
    Ref<UIRatingStars> self(this);
    for (auto& ref : _stars) {
        UIRatingStarItem* item = ref.Get();
        item->SetValue(false);
        item->OnClickStar = [self](int id) {
            if (UIRatingStars* row = self.Get()) row->OnClickStarEvent(id);
        };
    }
}

void UIRatingStars::SetValue(int value) {
    if (!_enabled) return;
    // Stored before it is reported, because a listener may lead back to Value(), as RateView's
    // sync does, and must find the new number.
    _value = value;
    if (OnValueChanged) OnValueChanged(value);
    RefreshStars();
}

void UIRatingStars::RefreshStars() {
    // A value of 3 lights stars 1 to 3 and leaves 4 and 5 unlit.
    for (auto& ref : _stars)
        if (UIRatingStarItem* item = ref.Get()) item->SetValue(_value >= item->Id);
}

void UIRatingStars::OnClickStarEvent(int id) {
    SetValue(id);
}

void UIRatingStars::SetIsRTL(bool isRtl) {
    _isRtl = isRtl;
    if (HorizontalLayoutGroup* layout = _layout.Get()) layout->SetReverseArrangement(isRtl);
}

void UIRatingStars::SetStarsImg(const std::shared_ptr<Sprite>& on, const std::shared_ptr<Sprite>& off) {
    CollectStars();
    for (auto& ref : _stars)
        if (UIRatingStarItem* item = ref.Get()) item->SetStarImage(on, off);
}
