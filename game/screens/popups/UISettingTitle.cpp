/*
 * Binds the title bar's references, fills and colours its parts, and hands taps on the back button
 * to the owner. Init hooks the button once, and UpdateLayout places it on the side that the
 * direction from the base class calls for. The setters test their reference first, so a bar
 * without a button, text or background skips that step.
 */
#include "game/screens/popups/UISettingTitle.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/render/Sprite.h"

using namespace engine;

VT_REGISTER_COMPONENT(UISettingTitle, [](FieldReader& r, UISettingTitle& c) {
    UISettingItemBase::ReadBaseFields(r, c);
    r.ReadRef("btnBack", c._btnBack);
    r.ReadRef("txtTitle", c._txtTitle);
})

void UISettingTitle::Init() {
    UISettingItemBase::Init();
    // Init may run again: the flag keeps a tap from calling the owner twice. OnClickBack is looked
    // up at tap time, so it can be set after Init.
    if (auto* b = _btnBack.Get(); b && !_listening) {
        _listening = true;
        b->onClick.AddListener([this] {
            if (OnClickBack) OnClickBack();
        });
    }
}

void UISettingTitle::SetSafeOffset(float offsetY) {
    // The shift starts from the bar's current position, so calls add up: from y 0, an offset of 30
    // gives -30, and another 30 gives -60.
    if (_rectTransform) {
        Vec2 p = _rectTransform->anchoredPosition();
        _rectTransform->SetAnchoredPosition({p.x, p.y - offsetY});
    }
}

void UISettingTitle::SetBtnBackImage(std::shared_ptr<Sprite> sprite) {
    if (auto* b = _btnBack.Get())
        if (auto* img = b->gameObject()->GetComponent<Image>()) img->SetSprite(std::move(sprite));
}

void UISettingTitle::SetBtnBackImageColor(Color color) {
    if (auto* b = _btnBack.Get())
        if (auto* img = b->gameObject()->GetComponent<Image>()) img->SetColor(color);
}

void UISettingTitle::SetTitleText(const std::string& text) {
    if (auto* t = _txtTitle.Get()) t->SetText(text);
}

void UISettingTitle::SetTitleTextColor(Color color) {
    if (auto* t = _txtTitle.Get()) t->SetColor(color);
}

GameObject* UISettingTitle::GetTitleTextObj() const {
    auto* t = _txtTitle.Get();
    return t ? t->gameObject() : nullptr;
}

void UISettingTitle::SetBackground(std::shared_ptr<Sprite> sprite) {
    if (auto* bg = _backgroundImage.Get()) bg->SetSprite(std::move(sprite));
}

void UISettingTitle::SetBannerWidth(float w) {
    if (_rectTransform) _rectTransform->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, w);
}

int UISettingTitle::UpdateLayout() {
    const int d = UISettingItemBase::UpdateLayout(0);
    if (auto* b = _btnBack.Get())
        if (auto* rt = dynamic_cast<RectTransform*>(b->transform())) {
            // Direction -1 gives anchor 1, x -80 and a mirrored button, 80 units in from the right
            // edge; direction 1 gives anchor 0 and x 80 from the left.
            const float ax = d < 0 ? 1.f : 0.f;
            rt->SetAnchorMin({ax, rt->anchorMin().y});
            rt->SetAnchorMax({ax, rt->anchorMax().y});
            rt->SetAnchoredPosition({static_cast<float>(d) * 80.f, rt->anchoredPosition().y});
            rt->SetLocalScale({static_cast<float>(d), 1, 1});
        }
    return d;
}
