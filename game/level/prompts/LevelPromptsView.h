// The popup that opens over a theme or reward level as it starts: the level's prompt picture under the
// template's own title and description, with a play and a close button that both only close it (the
// level already runs behind it). It has no logic object and writes no text.
#pragma once
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ui/UIPopup.h"

class LevelPromptsView : public UIPopup {
    VT_COMPONENT(LevelPromptsView)
public:
    engine::Ref<engine::Button> btn_close;
    engine::Ref<engine::Image> img_close;
    engine::Ref<engine::Text> txt_title;
    engine::Ref<engine::Image> img_mask;
    engine::Ref<engine::Image> img_prompt;
    engine::Ref<engine::Text> txt_desc;
    engine::Ref<engine::Button> btn_play;

    // Open arguments: the level type, then the level's scene data (its prompt picture, when it has one,
    // replaces the template's).
    void DoOpenAnim() override;
    void DoCloseAnim() override;
    void OnPlayBtnClick();
    void OnCloseBtnClick();

protected:
    std::shared_ptr<BaseLogic> CreateLogic(const UIArgs&) override { return nullptr; }
    void ScriptGenerator() override;

private:
    void ClosePrompts();
};
