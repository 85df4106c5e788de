/*
 * Feeds a settings row from its serialized fields, passes its taps on, and sizes its pieces. Init
 * hooks the button, while UpdateLayout measures the label and hands the remaining width to one
 * spacer. The widths are read at that moment, so UpdateLayout has to run again after the text, the
 * icon or the row changes size. CreateLayoutItem takes nothing from this row but its parent.
 */
#include "game/screens/popups/UISettingsLayout.h"

#include <memory>

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutUtility.h"

using namespace engine;

VT_REGISTER_COMPONENT(UISettingsLayout, [](FieldReader& r, UISettingsLayout& c) {
    UISettingItemBase::ReadBaseFields(r, c);
    r.ReadRef("arrowTrans", c._arrowTrans);
    r.ReadRef("btnItem", c._btnItem);
    r.ReadRef("splitLeft", c._splitLeft);
    r.ReadRef("splitLeftMiddle", c._splitLeftMiddle);
    r.ReadRef("splitRight", c._splitRight);
    r.ReadRef("splitRighrMiddle", c._splitRighrMiddle);
})

void UISettingsLayout::Init() {
    UISettingItemBase::Init();
    // The flag keeps a repeated Init from adding a second listener, which would make one tap call
    // OnClickItem twice. It stays false while there is no button, so a later Init can still hook
    // one.
    if (auto* b = _btnItem.Get(); b && !_listening) {
        _listening = true;
        // OnClickItem is looked up at the tap, not here, so the owner may set or replace it after
        // Init.
        b->onClick.AddListener([this] {
            if (OnClickItem) OnClickItem();
        });
    }
}

namespace {
// An unset piece counts as zero width, so a row without an icon or arrow still adds up.
float Width(const Ref<RectTransform>& r) {
    const RectTransform* rt = r.Get();
    return rt ? rt->rect().width : 0.f;
}
} // namespace

int UISettingsLayout::UpdateLayout() {
    const int d = Direction();
    if (auto* a = _arrowTrans.Get()) a->SetLocalScale({static_cast<float>(d), 1, 1});
    Ref<RectTransform> label;
    if (Text* text = _txtDesc.Get()) {
        label = dynamic_cast<RectTransform*>(text->transform());
        // The label takes its preferred size before the sum below, which would otherwise use the
        // width of the previous text.
        if (RectTransform* rt = label.Get())
            rt->SetSizeDelta({LayoutUtility::GetPreferredWidth(rt), LayoutUtility::GetPreferredHeight(rt)});
    }
    if (RectTransform* middle = _splitRighrMiddle.Get()) {
        const RectTransform* row = _rectTransform.Get();
        // With a row of 1000 and pieces of 40, 80, 20, 300, 30 and 40, the spacer gets 490, which
        // pushes the arrow to the far end.
        float rest = (row ? row->rect().width : 0.f) - Width(_splitLeft) - Width(_iconTrans) -
                     Width(_splitLeftMiddle) - Width(label) - Width(_arrowTrans) - Width(_splitRight);
        middle->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, rest);
    }
    return d;
}

UISettingsLayout* UISettingsLayout::CreateLayoutItem(const std::string& itemName, const std::string&,
                                                     const std::string&, const std::string&,
                                                     const std::string&) {
    GameObject* item = GameObject::Create(itemName, transform()->parent(), std::make_unique<RectTransform>());
    auto* group = item->AddComponent<HorizontalLayoutGroup>();
    group->SetChildAlignment(TextAnchor::MiddleLeft);
    group->SetChildControlWidth(false);
    group->SetChildControlHeight(false);
    group->SetChildScaleWidth(false);
    group->SetChildScaleHeight(false);
    group->SetChildForceExpandWidth(true);
    group->SetChildForceExpandHeight(true);
    for (const char* name : {"LGO", "icon", "LMGO", "content", "RMGO", "toggle", "RGO"}) {
        GameObject* child = GameObject::Create(name, item->transform(), std::make_unique<RectTransform>());
        // Wrapping the name in std::string compares the characters; == on two char pointers would
        // compare addresses.
        if (std::string(name) == "icon") child->AddComponent<Image>();
        if (std::string(name) == "content" || std::string(name) == "toggle") child->AddComponent<Text>();
    }
    return this;
}
