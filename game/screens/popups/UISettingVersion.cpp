/*
 * Connects the footer's three buttons to the owner's callbacks and gives the owner access to its
 * texts, colours and background. Awake runs Init, which adds the listeners, and later taps go
 * straight to whichever callback is set at that moment. References are tested before use, so a
 * footer that lacks a part still works with the others.
 */
#include "game/screens/popups/UISettingVersion.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"

using namespace engine;

VT_REGISTER_COMPONENT(UISettingVersion, [](FieldReader& r, UISettingVersion& c) {
    r.ReadRef("btnCheating", c._btnCheating);
    r.ReadRef("btnPrivacy", c._btnPrivacy);
    r.ReadRef("btnTerms", c._btnTerms);
    r.ReadRef("txtVersion", c._txtVersion);
    r.ReadRef("txtPrivacy", c._txtPrivacy);
    r.ReadRef("txtTerms", c._txtTerms);
    r.ReadRef("txtCenterLine", c._txtCenterLine);
    r.ReadRef("backgroundImg", c._backgroundImg);
})

namespace {
// Lets the object getters pass on a missing label as null, which their callers must expect.
GameObject* ObjOf(const Text* t) {
    return t ? t->gameObject() : nullptr;
}
} // namespace

void UISettingVersion::Init() {
    // One flag covers all three buttons, so a second Init, by Awake or by the owner, adds no
    // duplicate listeners. It is set even when a button reference is empty, so a button assigned
    // afterwards is not hooked by a repeated call.
    if (_listening) return;
    _listening = true;
    if (auto* b = _btnCheating.Get())
        b->onClick.AddListener([this] {
            // The callback is tested on the tap, not when the listener is added, so the owner can
            // set or replace it after Awake.
            if (OnClickVersion) OnClickVersion();
        });
    if (auto* b = _btnPrivacy.Get())
        b->onClick.AddListener([this] {
            if (OnClickPrivacy) OnClickPrivacy();
        });
    if (auto* b = _btnTerms.Get())
        b->onClick.AddListener([this] {
            if (OnClickTerms) OnClickTerms();
        });
}

std::string UISettingVersion::Version() const {
    auto* t = _txtVersion.Get();
    // The label itself is the only store of the version text; without a label this gives an empty
    // string and SetVersion has no effect.
    return t ? t->text() : std::string();
}

void UISettingVersion::SetVersion(const std::string& text) {
    if (auto* t = _txtVersion.Get()) t->SetText(text);
}

bool UISettingVersion::Active() const {
    return gameObject()->activeSelf();
}

void UISettingVersion::SetActive(bool active) {
    gameObject()->SetActive(active);
}

void UISettingVersion::SetBackground(std::shared_ptr<Sprite> sprite) {
    if (auto* bg = _backgroundImg.Get()) bg->SetSprite(std::move(sprite));
}

void UISettingVersion::SetPrivacyContent(const std::string& text) {
    if (auto* t = _txtPrivacy.Get()) t->SetText(text);
}

void UISettingVersion::SetTermsContent(const std::string& text) {
    if (auto* t = _txtTerms.Get()) t->SetText(text);
}

void UISettingVersion::SetPrivacyContentColor(Color color) {
    if (auto* t = _txtPrivacy.Get()) t->SetColor(color);
}

void UISettingVersion::SetTermsContentColor(Color color) {
    if (auto* t = _txtTerms.Get()) t->SetColor(color);
}

void UISettingVersion::SetVersionContentColor(Color color) {
    if (auto* t = _txtVersion.Get()) t->SetColor(color);
}

void UISettingVersion::SetCenterLineColor(Color color) {
    if (auto* t = _txtCenterLine.Get()) t->SetColor(color);
}

GameObject* UISettingVersion::GetPrivacyContentObj() const {
    return ObjOf(_txtPrivacy.Get());
}

GameObject* UISettingVersion::GetTermsContentObj() const {
    return ObjOf(_txtTerms.Get());
}

GameObject* UISettingVersion::GetCenterLineObj() const {
    return ObjOf(_txtCenterLine.Get());
}

void UISettingVersion::UpdateLayout() {
    // The two labels align towards opposite sides of their own rectangles, and no layout direction
    // is consulted, so the result is the same for either reading direction.
    if (auto* t = _txtPrivacy.Get()) t->SetAlignment(TextAnchor::MiddleRight);
    if (auto* t = _txtTerms.Get()) t->SetAlignment(TextAnchor::MiddleLeft);
}
