// The settings popup opened from the home screen: sound, music and vibration switches, a contact
// row, and a footer with the version label and the privacy and terms links, all on the settings-list
// kit. Kept hidden on close and reused for the whole run. It turns every tap into an event;
// SettingLogic acts on them.
#pragma once
#include "framework/ui/UIPopup.h"
#include "game/screens/popups/UISettingItem.h"
#include "game/screens/popups/UISettingTitle.h"
#include "game/screens/popups/UISettingToggle.h"
#include "game/screens/popups/UISettingVersion.h"
#include "game/screens/popups/UISettingsScrollView.h"
#include "game/screens/popups/UISettingsSpliter.h"

class SettingView : public UIPopup {
    VT_COMPONENT(SettingView)
public:
    // Eight spaces between the user id and the version on the version label.
    static constexpr const char* VersionSeparator = "        ";

    engine::Ref<UISettingsScrollView> _uiSettingScroll;
    engine::Ref<UISettingTitle> _uiSettingTitle;
    engine::Ref<UISettingVersion> _uiSettingVersion;
    engine::Ref<UISettingVersion> _uiScrollSettingVersion;
    engine::Ref<UISettingToggle> _uiSoundToggle;
    engine::Ref<UISettingToggle> _uiMusicToggle;
    engine::Ref<UISettingToggle> _uiVibrationToggle;
    engine::Ref<UISettingsSpliter> _uiInformationSpliter;
    engine::Ref<UISettingItem> _uiContactUsItem;

    void OnRefresh() override;
    void DoOpenAnim() override;
    void DoCloseAnim() override;

    void OnBackBtnClick();
    void OnTermsClick();
    void OnPrivacyClick();
    void OnVersionClick();
    void OnSoundToggleClick(bool enable);
    void OnMusicToggleClick(bool enable);
    void OnVibrationToggleClick(bool enable);
    void OnContactUsItemClick();
    // True: the list fits, the fixed footer shows; false: the footer at the end of the list shows.
    void OnContentCheckRangeInScroll(bool isInRange);

protected:
    std::shared_ptr<BaseLogic> CreateLogic(const UIArgs& args) override;
    void OnBeforeStart() override;

private:
    void ShowSwitches();
    void WireFooter(UISettingVersion* footer);
};
