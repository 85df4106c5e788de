// A row of rating stars: the value is the number of stars chosen, and every star up to it is lit. It
// hears its stars' taps, and in a right-to-left language it lays them out from the right. Values are
// ignored while it is switched off; it stores nothing.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Sprite.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "game/screens/rate/UIRatingStarItem.h"

class UIRatingStars : public engine::Behaviour {
    VT_COMPONENT(UIRatingStars)
public:
    engine::Ref<engine::HorizontalLayoutGroup> _layout;
    // Hears every set value, also one equal to the current.
    std::function<void(int)> OnValueChanged;

    void Awake() override;
    // Collects the star items below the row in hierarchy order, unlit, reporting their taps here.
    void InitStars();
    int Value() const { return _value; }
    void SetValue(int value);
    void RefreshStars();
    void OnClickStarEvent(int id);
    bool IsRTL() const { return _isRtl; }
    void SetIsRTL(bool isRtl);
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled) { _enabled = enabled; }
    void SetStarsImg(const std::shared_ptr<engine::Sprite>& on, const std::shared_ptr<engine::Sprite>& off);
    const std::vector<engine::Ref<UIRatingStarItem>>& Stars() const { return _stars; }

private:
    void CollectStars();
    std::vector<engine::Ref<UIRatingStarItem>> _stars;
    int _value = 0;
    bool _isRtl = false;
    bool _enabled = true;
};
