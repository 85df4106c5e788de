// The end of a won review level: pass reports the level accepted to the review server (the buttons
// give way to a busy text and spinner until it answers; a failure brings them back so the tester can
// try again), not pass closes at once. Either way, once closed the opener's callback runs (the level
// controller's unloads the level with its bundle). Arguments: [level id (text, required), close
// callback (optional)]; without an id the popup does not open.
#pragma once
#include <functional>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/ui/UIPopup.h"

class AcceptanceLevelEndView : public UIPopup {
    VT_COMPONENT(AcceptanceLevelEndView)
public:
    static constexpr const char* MissingIdError = "AcceptanceLevelEndView没有传入参数关卡ID _levelId";

    engine::Ref<engine::Button> btn_pass;
    engine::Ref<engine::Button> btn_unpass;
    engine::Ref<engine::Text> txt_desc;
    engine::Ref<engine::GameObject> obj_rotate;

    void DoOpenAnim() override;
    void SetBtnShow(bool isShow);
    void OnPass();
    void OnUnpass();
    void Update() override;
    const std::string& LevelId() const { return _levelId; }

protected:
    std::shared_ptr<BaseLogic> CreateLogic(const UIArgs&) override { return nullptr; }
    void ScriptGenerator() override;

private:
    // Closes the popup, then runs the opener's callback.
    void CloseAndCallBack();

    std::string _levelId;
    std::function<void()> _closeCallback;
};
