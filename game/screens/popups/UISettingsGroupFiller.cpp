/*
 * Sizes, dresses and mirrors the spacer between groups. The height is applied to the object's own
 * rectangle through rectTransform, while mirroring goes through the base's _rectTransform, so the
 * two references are set separately.
 */
#include "game/screens/popups/UISettingsGroupFiller.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/render/Sprite.h"

using namespace engine;

VT_REGISTER_COMPONENT(UISettingsGroupFiller, [](FieldReader& r, UISettingsGroupFiller& c) {
    UISettingItemBase::ReadBaseFields(r, c);
    r.ReadRef("splitLine", c._splitLine);
    r.ReadRef("splitLineImg", c._splitLineImg);
    r.ReadRef("rectTransform", c.rectTransform);
})

void UISettingsGroupFiller::SetFillerRectHeight(int h) {
    rectTransform = dynamic_cast<RectTransform*>(transform());
    if (auto* rt = rectTransform.Get())
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, static_cast<float>(h));
}

void UISettingsGroupFiller::SetBackground(std::shared_ptr<Sprite> sprite) {
    if (auto* bg = _backgroundImage.Get()) bg->SetSprite(std::move(sprite));
}

void UISettingsGroupFiller::SetSplitLineImg(std::shared_ptr<Sprite> sprite) {
    if (auto* img = _splitLineImg.Get()) img->SetSprite(std::move(sprite));
}

int UISettingsGroupFiller::UpdateLayout() {
    // Takes the direction directly and does not run the base layout. At -1 the negative x scale
    // mirrors the spacer with all its children; at 1 it is shown as authored.
    const int d = Direction();
    if (_rectTransform) _rectTransform->SetLocalScale({static_cast<float>(d), 1, 1});
    return d;
}
