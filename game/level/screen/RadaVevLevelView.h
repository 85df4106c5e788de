// The level screen: the full-screen UI over the map while a level is played (top bar with pause, time
// and misses left; bottom panel with the banner space, the treasure list panel and the hint button; the
// stage panel of stage levels; the hidden pass-level cheat button; the holder of the screen's pools).
// It finds its widgets, lays them out, animates the bars and turns presses and the application's pause
// into events. What a tap on the map means is RadaVevLevelLogic's business.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/pool/GameObjectPool.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ui/UIView.h"
#include "game/level/hints/PropsItemWidget.h"
#include "game/level/widgets/FullScreenStageNode.h"
#include "game/level/widgets/LevelInfoWidget.h"
#include "game/level/widgets/StageWidget.h"

class GamePlayBase;
class RadaVevLevelLogic;
class GameLifeModel;
class GameTimeModel;
class PlayerGameModel;

class RadaVevLevelView : public UIView {
    VT_COMPONENT(RadaVevLevelView)
public:
    // The screen's pools, by the name of their template.
    using LevelPoolDict = std::map<std::string, engine::Ref<engine::GameObjectPool>>;

    static constexpr float SlideDuration = 0.25f;
    static constexpr float EntranceWait = 0.45f;
    // Where a fresh miss mark waits before it is placed.
    static constexpr engine::Vec3 ErrorItemParkPos{1000, 1000, 0};

    RadaVevLevelView() = default;
    RadaVevLevelView(const RadaVevLevelView&) = default;

    engine::Ref<engine::RectTransform> rect_top;
    engine::Ref<engine::Button> btn_pause;
    engine::Ref<engine::RectTransform> rect_time_info;
    engine::Ref<engine::Text> txt_time;
    engine::Ref<engine::RectTransform> rect_life_info;
    engine::Ref<engine::Text> txt_life;
    engine::Ref<engine::RectTransform> rect_bom;
    engine::Ref<engine::RectTransform> rect_banner;
    engine::Ref<engine::RectTransform> rect_level_infos;
    engine::Ref<engine::RectTransform> rect_props_list;
    engine::Ref<engine::Transform> trans_level_pool;
    engine::Ref<engine::RectTransform> rect_fullscreen_stage_mask;
    engine::Ref<engine::RectTransform> rect_fullscreen_stage_panel;
    engine::Ref<engine::Text> txt_stage_part;
    engine::Ref<engine::Transform> trans_fly_start_pos;

    // Set in the template.
    engine::Ref<PropsItemWidget> _hintPropWidget;
    engine::Ref<LevelInfoWidget> _levelInfoWidget;
    engine::Ref<engine::CanvasGroup> _viewCanvasGroup;
    engine::Ref<StageWidget> _fullScreenStageWidget;
    engine::Ref<FullScreenStageNode> _flyStageNode;
    engine::Ref<engine::Button> _btnPassLevel;

    // The logic this view made.
    RadaVevLevelLogic* LevelLogic() const;
    // The level info panel's list content: the parent of the treasure cells.
    engine::RectTransform* TreasureItemParent() const;
    LevelInfoWidget* GetLevelInfoWidget() const { return _levelInfoWidget.Get(); }
    PropsItemWidget* HintPropWidget() const { return _hintPropWidget.Get(); }
    // Cancelled when the view is destroyed.
    engine::CancellationToken CancellationToken();
    // The view's own rectangle.
    engine::RectTransform* Rect();

    // Every pool on trans_level_pool under its template's name; a later one replaces an earlier one.
    void InitLevelPool(LevelPoolDict& levelPoolDict);
    // Both bars out of the screen by their own heights.
    void InitHideTopBottomWidget();
    // Both bars slide back to anchored y 0; ends EntranceWait after it started.
    engine::Task<void> MoveShowTopBottomWidget();
    void InitLevelInfoWidget(GamePlayBase* gamePlay);
    void SetLevelProgress(int findNum, int totalNum);
    void InitLevelTimeLabel(const GameTimeModel* timeModel);
    void UpdateTime(const std::string& timeStr);
    void InitLevelLifeLabel(const GameLifeModel* lifeModel);
    // The misses left, redrawn after each miss.
    void UpdateLifeLabel(const GameLifeModel* lifeModel);
    // A miss mark at the tap (screen pixels).
    void OnClickError(engine::Vec3 screenPos);
    void SetViewClickable(bool clickable);
    void SetPassLevelBtnActive(bool isShow);
    bool IsPassLevelBtnActive() const;
    // The share of the view's height the banner space and the info panel cover.
    float BottomUIHeightRatio();
    // The stage animation: the full-screen panel with the new stage, its row, the node's flight.
    engine::Task<void> ShowStageComplete(std::shared_ptr<PlayerGameModel> model);
    void ShowFullScreenStagePanel(int stage);
    void HideFullScreenStagePanel();
    engine::Vec3 GetTreasureFlyStartPos() const;
    engine::Transform* GetTreasureCollectTargetTransform() const;
    engine::Vec3 GetBottomPanelTopUIPos() const;
    // The tap's screen point as a point of the view's rectangle, through the UI camera.
    engine::Vec2 ScreenToViewPoint(engine::Vec2 screenPoint);

    void OnApplicationPause(bool paused) override;

protected:
    std::shared_ptr<BaseLogic> CreateLogic(const UIArgs& args) override;
    void ScriptGenerator() override;
    void OnEnter() override;
    void OnExit() override;

private:
    static engine::Task<void> RunStageComplete(engine::Ref<RadaVevLevelView> view,
                                               std::shared_ptr<PlayerGameModel> model,
                                               engine::CancellationToken token);
    engine::CanvasGroup* FullScreenStagePanelGroup();

    engine::Ref<engine::RectTransform> _rect;
    engine::Ref<engine::CanvasGroup> _cgFullScreenStagePanel;
    engine::CancellationToken _cancellationToken;
    bool _hasToken = false;
    engine::Vec2 _stagePanelRestPos;
    bool _hasStagePanelRestPos = false;
};
