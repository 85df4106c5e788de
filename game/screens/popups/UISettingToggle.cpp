/*
 * Keeps a row's switch state and shows it by activating one of two objects. Taps and calls from
 * code both go through SetValue, but only the tap path goes on to notify the owner. UpdateLayout
 * also fits the row's background to its description.
 */
#include "game/screens/popups/UISettingToggle.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/LayoutRebuilder.h"

using namespace engine;

VT_REGISTER_COMPONENT(UISettingToggle, [](FieldReader& r, UISettingToggle& c) {
    UISettingItemBase::ReadBaseFields(r, c);
    r.ReadRef("toggleTrans", c._toggleTrans);
    r.ReadRef("btnItem", c._btnItem);
    r.ReadRef("onObject", c._onObject);
    r.ReadRef("offObject", c._offObject);
    r.ReadRef("txtDescTrans", c._txtDescTrans);
})

void UISettingToggle::Init() {
    UISettingItemBase::Init();
    if (auto* b = _btnItem.Get(); b && !_listening) {
        _listening = true;
        b->onClick.AddListener([this] { OnClickSwitch(); });
    }
    // Outside the listener guard, so every Init switches the row off again; a stored value must be
    // set after it.
    SetValue(false);
}

void UISettingToggle::SetValue(bool v) {
    _value = v;
    if (auto* on = _onObject.Get()) on->SetActive(v);
    if (auto* off = _offObject.Get()) off->SetActive(!v);
}

void UISettingToggle::OnClickSwitch() {
    // The state changes before the callback, so Value() read inside it already gives the new
    // state.
    SetValue(!_value);
    if (OnClickToggle) OnClickToggle(_value);
}

void UISettingToggle::SetToggleImage(std::shared_ptr<Sprite> on, std::shared_ptr<Sprite> off) {
    if (auto* o = _onObject.Get())
        if (auto* img = o->GetComponent<Image>()) img->SetSprite(std::move(on));
    if (auto* o = _offObject.Get())
        if (auto* img = o->GetComponent<Image>()) img->SetSprite(std::move(off));
}

void UISettingToggle::SetBackground(std::shared_ptr<Sprite> sprite) {
    if (auto* bg = _backgroundImage.Get()) bg->SetSprite(std::move(sprite));
}

int UISettingToggle::UpdateLayout() {
    const int d = UISettingItemBase::UpdateLayout(0);
    if (auto* label = _txtDescTrans.Get()) {
        // The label's height is read right after this, so its layout must be current. A label 63
        // high gives a background height of 200.
        LayoutRebuilder::ForceRebuildLayoutImmediate(label);
        SetBackGroundRectTransformHeight(label->rect().height + 137.f);
    }
    return d;
}
