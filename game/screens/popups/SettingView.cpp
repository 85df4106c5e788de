/*
 * Wires the settings rows to the event bus and fills them from the stored settings. Callbacks go
 * from each row to an On...Click method here, which sends one event for SettingLogic to handle.
 * OnBeforeStart does the wiring, shows the values, lays out the list and writes the version label;
 * a later reopening only refreshes the switches. Two footers exist, one fixed and one inside the
 * list, and the list's range check picks which is shown.
 */
#include "game/screens/popups/SettingView.h"

#include "engine/assets/ComponentRegistry.h"
#include "framework/core/App.h"
#include "framework/core/EventKit.h"
#include "game/data/GameConst.h"
#include "game/data/SettingData.h"
#include "game/screens/popups/SettingLogic.h"
#include "sdk/OlvoAppVersion.h"
#include "sdk/QZTConfig.h"

// The template's field names lack the leading underscore of the members they fill.
VT_REGISTER_COMPONENT(SettingView, [](engine::FieldReader& r, SettingView& c) {
    r.ReadRef("uiSettingScroll", c._uiSettingScroll);
    r.ReadRef("uiSettingTitle", c._uiSettingTitle);
    r.ReadRef("uiSettingVersion", c._uiSettingVersion);
    r.ReadRef("uiScrollSettingVersion", c._uiScrollSettingVersion);
    r.ReadRef("uiSoundToggle", c._uiSoundToggle);
    r.ReadRef("uiMusicToggle", c._uiMusicToggle);
    r.ReadRef("uiVibrationToggle", c._uiVibrationToggle);
    r.ReadRef("uiInformationSpliter", c._uiInformationSpliter);
    r.ReadRef("uiContactUsItem", c._uiContactUsItem);
})
VT_UI_VIEW_ATTRIBUTE(SettingView, UILayer::PopupLayer, true)

namespace {
void Dispatch(const std::string& id) {
    if (EventKit* bus = App::Event()) bus->DispatchEvent(id);
}
// The bool payload must agree with the EventDelegate<bool> that SettingLogic subscribes for the
// three switch events.
void DispatchBool(const std::string& id, bool value) {
    if (EventKit* bus = App::Event()) bus->DispatchEvent<bool>(id, value);
}
} // namespace

std::shared_ptr<BaseLogic> SettingView::CreateLogic(const UIArgs&) {
    return std::make_shared<SettingLogic>(this);
}

// Both footers get the same callbacks, since either may be the visible one. A footer the template
// leaves unset is skipped.
void SettingView::WireFooter(UISettingVersion* footer) {
    if (!footer) return;
    footer->OnClickVersion = [this] { OnVersionClick(); };
    footer->OnClickPrivacy = [this] { OnPrivacyClick(); };
    footer->OnClickTerms = [this] { OnTermsClick(); };
}

void SettingView::OnBeforeStart() {
    UIPopup::OnBeforeStart();
    // Set before InitLayout and SetBottomInfo below, so that a range check made during the layout
    // already reaches the footers.
    if (auto* list = _uiSettingScroll.Get())
        list->OnCheckRange = [this](bool fits) { OnContentCheckRangeInScroll(fits); };
    if (auto* title = _uiSettingTitle.Get()) title->OnClickBack = [this] { OnBackBtnClick(); };
    WireFooter(_uiSettingVersion.Get());
    WireFooter(_uiScrollSettingVersion.Get());
    if (auto* t = _uiSoundToggle.Get()) t->OnClickToggle = [this](bool v) { OnSoundToggleClick(v); };
    if (auto* t = _uiMusicToggle.Get()) t->OnClickToggle = [this](bool v) { OnMusicToggleClick(v); };
    if (auto* t = _uiVibrationToggle.Get()) t->OnClickToggle = [this](bool v) { OnVibrationToggleClick(v); };
    if (auto* item = _uiContactUsItem.Get()) item->OnClickItem = [this] { OnContactUsItemClick(); };
    // SetValue changes only the look and does not call OnClickToggle, so showing the stored values
    // sends no event and plays no click.
    ShowSwitches();
    if (auto* list = _uiSettingScroll.Get()) {
        list->InitLayout();
        list->SetBottomInfo();
    }
    // The user id comes first: id "42" and version "1.0" give "42", eight spaces, "1.0".
    const std::string version =
        Olvo::QZTConfig::QZT_UID() + VersionSeparator + Olvo::OlvoAppVersion::Load().raw;
    // Both footers receive the text, because a change of range only toggles their visibility and
    // does not write the label again.
    if (auto* f = _uiSettingVersion.Get()) f->SetVersion(version);
    if (auto* f = _uiScrollSettingVersion.Get()) f->SetVersion(version);
}

void SettingView::OnRefresh() {
    UIPopup::OnRefresh();
    // The popup is reused between openings, and the pause popup stores the same three settings, so
    // the switches may be out of date by now.
    ShowSwitches();
}

void SettingView::ShowSwitches() {
    const SettingData& s = SettingData::Instance();
    if (auto* t = _uiSoundToggle.Get()) t->SetValue(s.enable_sound);
    if (auto* t = _uiMusicToggle.Get()) t->SetValue(s.enable_music);
    if (auto* t = _uiVibrationToggle.Get()) t->SetValue(s.enable_vibration);
}

// There is no opening animation; completion is reported at once so that the opening sequence still
// runs to its end.
void SettingView::DoOpenAnim() {
    OnOpenAnimComplete();
}

// Closing likewise completes at once, without an animation.
void SettingView::DoCloseAnim() {
    OnCloseAnimComplete();
}

void SettingView::OnContentCheckRangeInScroll(bool isInRange) {
    // Opposite values go to the two footers, so with both present exactly one is visible: for a
    // list too long to fit, the fixed one hides and the one in the list appears.
    if (auto* f = _uiSettingVersion.Get()) f->SetActive(isInRange);
    if (auto* f = _uiScrollSettingVersion.Get()) f->SetActive(!isInRange);
}

void SettingView::OnBackBtnClick() {
    Dispatch(GameConst::Event_SettingView_BackBtnClick);
}
void SettingView::OnTermsClick() {
    Dispatch(GameConst::Event_SettingView_TermsServiceBtnClick);
}
void SettingView::OnPrivacyClick() {
    Dispatch(GameConst::Event_SettingView_PrivacyPolicyBtnClick);
}
void SettingView::OnVersionClick() {
    Dispatch(GameConst::Event_SettingView_VersionBtnClick);
}
// The value is the one after the flip, as the row changes its look before it reports the tap.
void SettingView::OnSoundToggleClick(bool enable) {
    DispatchBool(GameConst::Event_SettingView_SoundToggleClick, enable);
}
void SettingView::OnMusicToggleClick(bool enable) {
    DispatchBool(GameConst::Event_SettingView_MusicToggleClick, enable);
}
void SettingView::OnVibrationToggleClick(bool enable) {
    DispatchBool(GameConst::Event_SettingView_VibrationToggleClick, enable);
}
void SettingView::OnContactUsItemClick() {
    Dispatch(GameConst::Event_SettingView_ContactUsItemClick);
}
