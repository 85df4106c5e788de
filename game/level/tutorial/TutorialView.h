// The first level's three-step tutorial, laid over the level screen: find (the screen darkens around
// the highlight frame, the camera flies to a treasure, an arrow and a pulsing hand point at it, a find
// ends the step), treasure list (a guide points at the list until its button is pressed) and zoom (a
// hand shows a pinch until the player pinches once). It marks the tutorial done as soon as it opens,
// restricts the level camera per step and reports each step to analytics. It plays no level rules:
// finds, misses and the pinch come from the level logic and the level camera.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ui/UIView.h"
#include "game/level/tutorial/ITutorialLevelLogic.h"
#include "game/level/tutorial/TipShaderController.h"

class TutorialView : public UIView {
    VT_COMPONENT(TutorialView)
public:
    // Where the tutorial stands; Done once the zoom step has ended.
    enum class Step { None, Find, TreasureList, Zoom, Done };

    static constexpr float StartWait = 0.5f;
    static constexpr float ArrowMove = 50.f;
    static constexpr float LoopDuration = 0.4f;
    static constexpr float HandPictureTime = 0.5f;

    TutorialView() = default;
    TutorialView(const TutorialView& o);

    // Opens the tutorial over the level screen with the level logic as its one argument.
    static TutorialView* Open(ITutorialLevelLogic* levelLogic);

    // Set in the template. Each text background is a bubble whose layout fits it to its text; they
    // are fitted again whenever a step shows new ones.
    std::vector<engine::Ref<engine::RectTransform>> bgTextLayouts;
    engine::Ref<TipShaderController> _tipItemFindGuide;
    engine::Ref<engine::RectTransform> _rectItemFindGuideArrow;
    engine::Ref<engine::RectTransform> _hand;
    engine::Ref<engine::Transform> _transCollectUIGuide;
    engine::Ref<engine::Button> _btnCollectUIGuide;
    engine::Ref<engine::RectTransform> _rectCollectUIGuideArrow;
    engine::Ref<engine::Transform> _transScaleGuide;
    engine::Ref<engine::Image> _imgHand;
    std::shared_ptr<engine::Sprite> _spriteHandSuo;
    // The tutorial's labels and the localisation term each one shows.
    std::vector<engine::Ref<engine::Text>> labels;
    std::vector<std::string> labelTerms;

    Step CurrentStep() const { return _step; }
    // The level logic of the open arguments while it lives, else null.
    ITutorialLevelLogic* LevelLogic() const;

    // Closes the tutorial once its level logic has gone (the level ended under it: all found during
    // the pinch step, or the pass-level cheat), so it neither covers the next screen nor keeps the
    // level camera locked.
    void Update() override;
    void OnDestroy() override;

protected:
    std::shared_ptr<BaseLogic> CreateLogic(const UIArgs&) override { return nullptr; }
    void OnEnter() override;

private:
    engine::Task<void> StartFindTreasureTutorial();
    void OnFindTreasure();
    void StartTreasureListTutorial();
    void CloseTreasureListTutorial();
    void StartScaleTutorial();
    engine::Task<void> HandPictureLoop();
    void OnFinishScaleTutorial();
    void OnCameraAtTreasure();

    void ArrowMoveUp(engine::RectTransform* arrow);
    void ArrowMoveDown(engine::RectTransform* arrow);
    void HandScale();
    void RefreshBgTextLayouts();
    void ShowLabels();

    ITutorialLevelLogic* _levelLogic = nullptr;
    std::weak_ptr<void> _levelLogicLife;
    Step _step = Step::None;
    bool _closing = false;
};
