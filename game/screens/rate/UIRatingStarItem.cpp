/*
 * Switches one star between its lit and unlit pictures and passes taps on by number. Awake hooks
 * up the trigger button, then Init puts the star in its unlit starting state. Later changes go
 * through SetValue, which keeps the pictures in step with the value.
 */
#include "game/screens/rate/UIRatingStarItem.h"

#include "engine/assets/ComponentRegistry.h"

using namespace engine;

VT_REGISTER_COMPONENT(UIRatingStarItem, [](FieldReader& r, UIRatingStarItem& c) {
    r.ReadRef("btnTrigger", c._btnTrigger);
    r.ReadRef("objectOn", c._objectOn);
    r.ReadRef("objectOff", c._objectOff);
    r.ReadRef("startOnImg", c._startOnImg);
    r.ReadRef("startOffImg", c._startOffImg);
    r.Read("id", c.Id);
})

void UIRatingStarItem::Awake() {
    // The flag keeps a repeated Awake from adding a second listener, which would flip the star
    // twice for one tap.
    if (Button* b = _btnTrigger.Get(); b && !_listening) {
        _listening = true;
        Ref<UIRatingStarItem> self(this);
        b->onClick.AddListener([self] {
            if (UIRatingStarItem* item = self.Get()) item->OnClickTrigger();
        });
    }
    Init(true);
}

void UIRatingStarItem::Init(bool hideTrigger) {
    SetValue(false);
    ShowValue();
    if (!hideTrigger) return;
    if (Button* b = _btnTrigger.Get()) {
        if (auto* img = b->gameObject()->GetComponent<Image>()) {
            img->SetColor(Color{1, 1, 1, 0});
            img->raycastTarget = true;
        }
    }
}

void UIRatingStarItem::SetValue(bool value) {
    // Called only on a real change and before the new value is stored, so Value() inside the
    // callback still gives the old one.
    if (value != _value && OnValueChanged) OnValueChanged(value);
    _value = value;
    ShowValue();
}

void UIRatingStarItem::ShowValue() {
    if (GameObject* on = _objectOn.Get()) on->SetActive(_value);
    if (GameObject* off = _objectOff.Get()) off->SetActive(!_value);
}

void UIRatingStarItem::OnClickTrigger() {
    // The flip is provisional: tapping star 3 in a row that stands at 3 turns it off, then the row
    // sets 3 again and relights it.
    SetValue(!_value);
    if (OnClickStar) OnClickStar(Id);
}

void UIRatingStarItem::SetStarImage(const std::shared_ptr<Sprite>& on, const std::shared_ptr<Sprite>& off) {
    SetStarOnImage(on);
    SetStarOffImage(off);
}

void UIRatingStarItem::SetStarOnImage(const std::shared_ptr<Sprite>& sprite) {
    if (Image* img = _startOnImg.Get()) img->SetSprite(sprite);
}

void UIRatingStarItem::SetStarOffImage(const std::shared_ptr<Sprite>& sprite) {
    if (Image* img = _startOffImg.Get()) img->SetSprite(sprite);
}
