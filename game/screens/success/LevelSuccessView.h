// The level-success screen over the finished level: the picture of the passed level, the daily-chest
// bar, and the Next and Home buttons that appear at the end of the success queue. The view finds its
// widgets, hides what the queue reveals and turns the two buttons into events; LevelSuccessLogic runs
// the queue, the download of the next level and the way out. Built anew on every opening.
#pragma once
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/ui/UIView.h"

class ScenePreviewWidget;
class LevelSuccessLogic;

class LevelSuccessView : public UIView {
    VT_COMPONENT(LevelSuccessView)
public:
    // The preview frame's scale before its pop.
    static constexpr float PreviewStartScale = 1.63f;

    LevelSuccessView() = default;
    LevelSuccessView(const LevelSuccessView&) = default;

    engine::Ref<engine::GameObject> obj_guang01;
    engine::Ref<engine::Slider> sld_chest;
    engine::Ref<engine::Text> txt_slider_progress;
    engine::Ref<engine::GameObject> obj_btns;
    engine::Ref<engine::Button> btn_next;
    engine::Ref<engine::Text> txt_btn_next;
    engine::Ref<engine::Button> btn_home;
    // Set in the template.
    engine::Ref<ScenePreviewWidget> scenePreviewWidget;
    engine::Ref<engine::Image> imgChest;

    // The logic while the view has one.
    LevelSuccessLogic* Logic() const;

protected:
    std::shared_ptr<BaseLogic> CreateLogic(const UIArgs& args) override;
    void ScriptGenerator() override;
    void OnEnter() override;
};
