// The "leave the game?" popup the home screen opens on the back key: quit ends the application,
// close (or the back key again) dismisses it. It has no logic object and writes no text; its words
// come from the template's localised labels.
#pragma once
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ui/UIPopup.h"
#include "game/screens/widgets/BgTextLayout.h"

class GameQuitView : public UIPopup {
    VT_COMPONENT(GameQuitView)
public:
    engine::Ref<engine::Button> btn_close;
    engine::Ref<engine::Text> txt_title;
    engine::Ref<engine::Image> img_bg;
    engine::Ref<engine::Text> txt_desc;
    engine::Ref<engine::Button> btn_quit;
    engine::Ref<engine::Text> txt_quit;
    // Set in the template: sizes the description's background to its text.
    engine::Ref<BgTextLayout> txtLayoutContent;

    void OnDeviceBack() override;

protected:
    std::shared_ptr<BaseLogic> CreateLogic(const UIArgs&) override { return nullptr; }
    void ScriptGenerator() override;
    void OnBeforeStart() override;
    void OnEnter() override;
};
