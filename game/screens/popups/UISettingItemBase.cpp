/*
 * Records where a settings row's children stand and places them again, mirrored if asked, along
 * with the label's insets. Awake calls the virtual Init, which takes the record; ResortChildren
 * later computes from that record and not from the current positions. The direction, 1 or -1,
 * links child placement, text alignment and the result of UpdateLayout. The remaining setters
 * change one widget each and do nothing when it is absent.
 */
#include "game/screens/popups/UISettingItemBase.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/LayoutRebuilder.h"

using namespace engine;

// Called from a derived row's registration, since the base registers no component of its own here.
void UISettingItemBase::ReadBaseFields(FieldReader& r, UISettingItemBase& c) {
    r.ReadRef("iconTrans", c._iconTrans);
    r.ReadRef("txtDesc", c._txtDesc);
    r.ReadRef("backgroundImage", c._backgroundImage);
    r.ReadRef("backgroundRectTransform", c._backgroundRectTransform);
    // Only the field is filled; the icon object is switched on or off in SetIsShowIcon.
    r.Read("isShowIcon", c._isShowIcon);
}

void UISettingItemBase::Awake() {
    // Set before Init, which is virtual, so a derived row's Init can already use it. It is null
    // when the row's transform is not a RectTransform.
    _rectTransform = dynamic_cast<RectTransform*>(transform());
    Init();
}

void UISettingItemBase::Init() {
    InitChildrenPosList();
}

void UISettingItemBase::InitChildrenPosList() {
    // Clearing first lets the record be taken again without duplicates. It takes the positions as
    // they are now, so taking it while the row is mirrored would make the mirrored places the new
    // starting point. Only direct children are recorded.
    _childrenPosDict.clear();
    _childrenRectTransformDict.clear();
    Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i) {
        Transform* child = t->GetChild(i);
        _childrenPosDict.emplace_back(child, child->localPosition());
        _childrenRectTransformDict.emplace_back(child, dynamic_cast<RectTransform*>(child));
    }
}

void UISettingItemBase::ResortChildren(int dir, int offset) {
    if (dir == 0) dir = Direction();
    // Starting from the recorded position means repeated calls do not add up. With offset 0 and
    // direction -1, a child recorded at x = -120 goes to 120, and stays there on a second call.
    for (auto& [child, p] : _childrenPosDict) {
        Transform* c = child.Get();
        // A child destroyed since the record was taken is skipped.
        if (!c) continue;
        // Children left of the centre move the other way; the changed sign carries on.
        if (p.x < 0) offset = -offset;
        c->SetLocalPosition({(p.x + static_cast<float>(offset)) * static_cast<float>(dir), p.y, p.z});
    }
}

void UISettingItemBase::OnResortTxtDesc() {
    Text* text = _txtDesc.Get();
    if (!text) return;
    auto* rt = dynamic_cast<RectTransform*>(text->transform());
    if (!rt) return;
    const bool icon = IsShowIcon();
    float left, right;
    if (!IsRTLLayout) {
        // The wider inset leaves room for the icon. With an icon the label runs from 152 to -198;
        // mirrored, the two sides swap and change sign, giving 198 and -152.
        left = icon ? 152.f : 69.f;
        right = -198.f;
        text->SetAlignment(TextAnchor::MiddleLeft);
    } else {
        left = 198.f;
        right = icon ? -152.f : -69.f;
        text->SetAlignment(TextAnchor::MiddleRight);
    }
    // Only the x parts change; the vertical offsets are passed back as they were.
    rt->SetOffsetMin({left, rt->offsetMin().y});
    rt->SetOffsetMax({right, rt->offsetMax().y});
}

int UISettingItemBase::UpdateLayout(int offset) {
    const int d = Direction();
    ResortChildren(d, offset);
    OnResortTxtDesc();
    return d;
}

// Unlike the overload with an offset, this one moves nothing and only reports the direction; a row
// that needs a layout overrides it.
int UISettingItemBase::UpdateLayout() {
    return Direction();
}

bool UISettingItemBase::Active() const {
    return gameObject()->activeSelf();
}

void UISettingItemBase::SetActive(bool active) {
    gameObject()->SetActive(active);
}

void UISettingItemBase::SetIsShowIcon(bool v) {
    RectTransform* icon = _iconTrans.Get();
    // A row without an icon always ends up with false, whatever was asked, so the label keeps the
    // narrow inset.
    if (!icon) {
        _isShowIcon = false;
        return;
    }
    // The label's inset is not updated here; it follows at the next OnResortTxtDesc.
    _isShowIcon = v;
    icon->gameObject()->SetActive(v);
}

void UISettingItemBase::SetTxtDesc(const std::string& text) {
    if (auto* t = _txtDesc.Get()) t->SetText(text);
}

void UISettingItemBase::SetTxtDescColor(Color color) {
    if (auto* t = _txtDesc.Get()) t->SetColor(color);
}

// Returns null for a row without a label, so callers have to check.
GameObject* UISettingItemBase::GetTextDescObj() const {
    auto* t = _txtDesc.Get();
    return t ? t->gameObject() : nullptr;
}

void UISettingItemBase::SetIconImage(std::shared_ptr<Sprite> sprite) {
    if (auto* icon = _iconTrans.Get())
        if (auto* img = icon->gameObject()->GetComponent<Image>()) img->SetSprite(std::move(sprite));
}

void UISettingItemBase::SetIconImageColor(Color color) {
    if (auto* icon = _iconTrans.Get())
        if (auto* img = icon->gameObject()->GetComponent<Image>()) img->SetColor(color);
}

// Sets the vertical size only; the width has its own setter below.
void UISettingItemBase::SetBackGroundRectTransformHeight(float h) {
    if (auto* bg = _backgroundRectTransform.Get())
        bg->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, h);
}

void UISettingItemBase::SetBackGroundRectTransformWidth(float w) {
    if (auto* bg = _backgroundRectTransform.Get())
        bg->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, w);
}
