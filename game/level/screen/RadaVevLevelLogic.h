// The level screen's behaviour: the entrance, finds and misses, hints, the list's highlight, stage
// changes, the pause popup and the debug cheats; it owns the list cells, the cloud strip and the
// screen's pools. The level itself (model, mode, camera, countdown, its end) stays the controller's.
//
// Where the plain rules would go wrong: a miss during the first level's tutorial costs nothing (its
// countdown runs as in any level), the miss
// label follows every miss, a tap on a hint circle finds its instance, and a mode that lists no cells
// (the single mode) still counts its finds, each flying into the info panel.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/ui/BaseLogic.h"
#include "game/level/InteractionItem.h"
#include "game/level/TreasureItemMap.h"
#include "game/level/screen/RadaVevLevelView.h"
#include "game/level/tutorial/ITutorialLevelLogic.h"

class GamePlayBase;
class PlayerGameModel;
class RadaVevLevelController;
class TreasureItem;

class RadaVevLevelLogic : public BaseLogic,
                          public ITutorialLevelLogic,
                          public std::enable_shared_from_this<RadaVevLevelLogic> {
public:
    // One bottom cloud's width and how far below the map the camera may look (world units).
    static constexpr float BottomCloudWidth = 21.6f;
    static constexpr float BelowMapView = 5.f;
    static constexpr float ExplosionLife = 0.6f;
    static constexpr float ScrollToCellDuration = 0.2f;
    static constexpr float FlyInDuration = 0.3f;
    static constexpr float FlyInStep = 0.05f;
    static constexpr float FlyInTail = 0.4f;
    static constexpr float TutorialCameraSize = 4.f;
    static constexpr float HintCameraSize = 8.f;
    static inline const std::string HintPoolName = "LevelHintItem";
    static inline const std::string CollectPoolName = "TreasureCollectItem";
    // The debug option that puts a hint circle on every treasure of a level under review; the debug
    // panel writes it.
    static inline bool IsHintAllTreasures = false;
    // The stored debug switch "IsShowPassLevelCheat" (1 on, game/data/DebugSwitches).
    static bool IsShowPassLevelCheat();

    explicit RadaVevLevelLogic(RadaVevLevelView* view);
    ~RadaVevLevelLogic() override;

    void OnBeforeStart() override {}
    void OnEnter() override;
    void OnRefresh() override {}
    void OnDeviceBack() override { OnBackBtnClick(); }
    void OnExit() override;

    // The level camera's tap results.
    void OnClickTreasure(engine::Vec3 pos, const std::string& treasureId, Map::InteractionItem* item);
    void OnClickError(engine::Vec3 pos);
    // The hint button: may a hint be used now, and using one.
    bool OnCheckCanUseHintProp();
    void OnHintPropClick();
    // The tutorial's hooks.
    void TutorialTipFindTreasure(FindTreasureCallback callback) override;
    void SetViewClickable(bool clickable) override;
    void FinishTutorial() override;

    void OnShowADSwitch2Background() { _isShowADSwitch2Background = true; }
    void OnShowADSwitch2BackgroundCancel() { _isShowADSwitch2Background = false; }
    void OnShowPassLevelBtn(bool isShow);
    void OnPassLevelBtnClick();
    void OnCheatHintAllTreasures(bool isHint);
    void OnBackBtnClick();
    void OnAppPaused(bool paused);
    void OnPauseQuitLevel();
    void OnStageComplete();
    void OnCheckTreasureHighlight(TreasureItem* cell);
    void OnCameraViewChange(engine::Vec2 leftBottom, engine::Vec2 rightTop);
    // The remaining seconds into the time label.
    void SetTime(int seconds);

    // A new player's first level, not under review, tutorial not done (read when the screen enters).
    static bool IsShowNewPlayerTutorialNow();
    bool IsShowNewPlayerTutorial() const { return _isShowNewPlayerTutorial; }
    // From the tutorial's opening to its end.
    bool IsTutorialRunning() const { return _isTutorialRunning; }
    // The entrance has run to the countdown's start.
    bool IsEnterComplete() const { return _isEnterComplete; }
    // Whether the treasure list's highlight events are followed in this level.
    bool IsHighlightEnabled() const { return _isHighlightEnabled; }
    TreasureItemMap& TreasureItems() { return _treasureItemMap; }
    const RadaVevLevelView::LevelPoolDict& LevelPools() const { return _levelPoolDict; }
    std::vector<engine::GameObject*> BottomClouds() const;
    RadaVevLevelView* View() const { return _view.Get(); }
    // The instance nearest the map's centre, which the tutorial shows first.
    Map::InteractionItem* TutorialTreasure() const;
    // Whether a world point lies in the part of the rectangle above the bottom panel.
    static bool IsInView(engine::Vec2 pos, engine::Vec2 leftBottom, engine::Vec2 rightTop, float bottomRatio);

private:
    RadaVevLevelController* Controller() const;
    std::shared_ptr<PlayerGameModel> Model() const;
    std::shared_ptr<GamePlayBase> GamePlay() const { return _gamePlay.lock(); }
    void Subscribe();
    void EnterLevel();
    engine::Vec2 InitLevelCloud();
    void InitRadaVevView();
    void InitLevelCheat();
    void DestroyClouds();
    bool HasInstanceInView(TreasureItem* cell, engine::Vec2 leftBottom, engine::Vec2 rightTop);
    // A cell's remaining instances are all found or its list is gone.
    bool SkipHighlight(TreasureItem* cell) const;
    engine::Vec2 WorldToViewPoint(engine::Vec3 world) const;

    static engine::Task<void> PlayEnterAnim(std::shared_ptr<RadaVevLevelLogic> self);
    static engine::Task<void> TreasureFlyIn(std::shared_ptr<RadaVevLevelLogic> self);
    static engine::Task<void> LevelEnterComplete(std::shared_ptr<RadaVevLevelLogic> self);
    static engine::Task<void> PlayFindTreasureAnim(std::shared_ptr<RadaVevLevelLogic> self,
                                                   std::string treasureId,
                                                   engine::Ref<Map::InteractionItem> item,
                                                   engine::Ref<engine::GameObject> collectItem,
                                                   engine::Ref<TreasureItem> cell);
    static engine::Task<void> OnTreasureItemCollectTreasure(std::shared_ptr<RadaVevLevelLogic> self,
                                                            std::string treasureId,
                                                            engine::Ref<Map::InteractionItem> item,
                                                            engine::Ref<TreasureItem> cell,
                                                            engine::CancellationToken token);

    RadaVevLevelController* _levelController = nullptr;
    std::weak_ptr<GamePlayBase> _gamePlay;
    std::weak_ptr<PlayerGameModel> _model;
    engine::Ref<RadaVevLevelView> _view;
    TreasureItemMap _treasureItemMap;
    RadaVevLevelView::LevelPoolDict _levelPoolDict;
    std::vector<engine::Ref<engine::GameObject>> _objBottomClouds;
    bool _isShowADSwitch2Background = false;
    bool _isShowNewPlayerTutorial = false;
    bool _isTutorialRunning = false;
    bool _isEnterComplete = false;
    bool _isHighlightEnabled = false;
};
