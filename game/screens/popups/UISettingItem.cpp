/*
 * Makes a settings row tappable and fits its backgrounds to the height of its label. Init adds the
 * tap listener on top of the base's setup, and UpdateLayout places the children, insets the text
 * and then measures the label. The setters skip widgets the template left out.
 */
#include "game/screens/popups/UISettingItem.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/LayoutRebuilder.h"

using namespace engine;

VT_REGISTER_COMPONENT(UISettingItem, [](FieldReader& r, UISettingItem& c) {
    UISettingItemBase::ReadBaseFields(r, c);
    r.ReadRef("arrowTrans", c._arrowTrans);
    r.ReadRef("btnItem", c._btnItem);
    r.ReadRef("btnBackImage", c._btnBackImage);
    r.ReadRef("btnBackground", c._btnBackground);
    r.ReadRef("txtDescTrans", c._txtDescTrans);
})

void UISettingItem::Init() {
    UISettingItemBase::Init();
    // Init may run more than once, and the flag keeps a tap from being reported twice. OnClickItem
    // is read at the moment of the tap, so the owner may set or replace it later.
    if (auto* b = _btnItem.Get(); b && !_listening) {
        _listening = true;
        b->onClick.AddListener([this] {
            if (OnClickItem) OnClickItem();
        });
    }
}

void UISettingItem::SetNativeImage(std::shared_ptr<Sprite> sprite) {
    if (auto* a = _arrowTrans.Get())
        if (auto* img = a->gameObject()->GetComponent<Image>()) img->SetSprite(std::move(sprite));
}

void UISettingItem::SetNativeImageColor(Color color) {
    if (auto* a = _arrowTrans.Get())
        if (auto* img = a->gameObject()->GetComponent<Image>()) img->SetColor(color);
}

void UISettingItem::SetBackground(std::shared_ptr<Sprite> sprite) {
    // The first image gets a copy of the pointer and only the last use moves it; moving it earlier
    // would leave the second image with null.
    if (auto* bg = _backgroundImage.Get()) bg->SetSprite(sprite);
    if (auto* bg = _btnBackImage.Get()) bg->SetSprite(std::move(sprite));
}

int UISettingItem::UpdateLayout() {
    const int d = Direction();
    ResortChildren(d, 0);
    OnResortTxtDesc();
    // A direction of -1 flips the arrow horizontally, so it points the other way in a mirrored
    // row.
    if (auto* a = _arrowTrans.Get()) a->SetLocalScale({static_cast<float>(d), 1, 1});
    if (auto* bb = _btnBackground.Get()) bb->SetLocalPosition({0, 0, 0});
    if (auto* label = _txtDescTrans.Get()) {
        // The text offsets are already set, and the forced rebuild makes the height read next
        // current. A label 60 high gives both backgrounds a height of 60 + 137 = 197. Without a
        // label the heights stay as they are.
        LayoutRebuilder::ForceRebuildLayoutImmediate(label);
        const float h = label->rect().height + 137.f;
        if (auto* bb = _btnBackground.Get()) bb->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, h);
        SetBackGroundRectTransformHeight(h);
    }
    return d;
}
