// The pause popup over a running level: continue, quit and the three sound, music and vibration
// switches. A full view placed on the popup layer, built anew on every opening and destroyed on
// close. It only turns taps into events; LevelPauseLogic acts on them.
#pragma once
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/ui/UIView.h"
#include "game/screens/widgets/ButtonToggle.h"

class LevelPauseView : public UIView {
    VT_COMPONENT(LevelPauseView)
public:
    engine::Ref<engine::Button> btn_close;
    engine::Ref<engine::Text> txt_title;
    engine::Ref<engine::Button> btn_quit;
    engine::Ref<engine::Text> txt_quit;
    engine::Ref<engine::Button> btn_continue;
    engine::Ref<engine::Text> txt_continue;
    // Set in the template.
    engine::Ref<ButtonToggle> soundBtnToggle;
    engine::Ref<ButtonToggle> musicBtnToggle;
    engine::Ref<ButtonToggle> vibrationBtnToggle;

protected:
    std::shared_ptr<BaseLogic> CreateLogic(const UIArgs& args) override;
    void ScriptGenerator() override;
    void OnBeforeStart() override;
};
