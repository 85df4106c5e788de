// One star of a rating row: a transparent trigger button over a lit and an unlit picture. A tap flips
// the star and reports its number to the row, which then sets every star from its own value; the
// star keeps no notion of the row's value itself.
#pragma once
#include <functional>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

class UIRatingStarItem : public engine::Behaviour {
    VT_COMPONENT(UIRatingStarItem)
public:
    engine::Ref<engine::Button> _btnTrigger;
    engine::Ref<engine::GameObject> _objectOn;
    engine::Ref<engine::GameObject> _objectOff;
    engine::Ref<engine::Image> _startOnImg;
    engine::Ref<engine::Image> _startOffImg;
    // The star's number, 1 to 5 (set in the template).
    int Id = 0;
    std::function<void(int)> OnClickStar;
    std::function<void(bool)> OnValueChanged;

    void Awake() override;
    // Unlit; with `hideTrigger` the trigger's own picture turns fully transparent and still takes taps.
    virtual void Init(bool hideTrigger);
    bool Value() const { return _value; }
    void SetValue(bool value);
    void OnClickTrigger();
    void SetStarImage(const std::shared_ptr<engine::Sprite>& on, const std::shared_ptr<engine::Sprite>& off);
    void SetStarOnImage(const std::shared_ptr<engine::Sprite>& sprite);
    void SetStarOffImage(const std::shared_ptr<engine::Sprite>& sprite);

private:
    void ShowValue();
    bool _value = false;
    bool _listening = false;
};
