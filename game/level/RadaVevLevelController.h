// The owner of the level run: the one level loaded at a time, from its load (or its preview load for
// the home screen) through the countdown to its end (won, lost, quit) and its unload. It loads the
// level's bundle, its map scene beside the game root, frames the level camera on the map, gathers the
// treasures and lets the display mode thin them out, builds the in-level model and opens the level
// screen; a failed step is logged and tears the level down. Screens of the layers above are opened
// through LevelLinks. Main thread only.
//
// Sound behaviour where the plain steps would go wrong: a level with nothing to find after thinning
// fails its load; a display mode that cannot be made fails the load through the fail routine; a won
// level (or one whose last find of the last stage is made) can no longer fail, and a lost one cannot
// be won.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/async/Task.h"
#include "engine/bundle/AssetBundle.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "framework/core/Singleton.h"
#include "game/data/EPropId.h"
#include "game/data/LevelPlayType.h"
#include "game/data/MainDBItemConfig.h"
#include "game/level/GamePlayBase.h"
#include "game/level/LevelCameraViewHandler.h"
#include "game/level/PlayerGameModel.h"
#include "game/level/RadaVevSceneData.h"
#include "game/level/TreasureMap.h"

enum class LevelPreviewState { none = 0, loading = 1, success = 2 };

class RadaVevLevelController : public Singleton<RadaVevLevelController> {
public:
    using StepResult = std::pair<bool, std::string>;

    // --- loading and unloading
    engine::Task<bool> LoadTinyLevel(std::shared_ptr<MainDBItemConfig> levelConfig, std::string levelABPath,
                                     bool isPackageLevel, bool isShowLoading, bool isAcceptanceLevel);
    engine::Task<bool> PreviewLoadTinyLevel(std::shared_ptr<MainDBItemConfig> levelConfig,
                                            std::string levelABPath, bool isPackageLevel,
                                            std::function<void()> onSuccessCallback);
    engine::Task<void> UnloadLevel(bool isUnloadAB);
    bool IsPreviewingLevel(const std::string& levelId) const;
    bool HasPreviewLoadLevel(const std::string& levelId) const;
    bool IsPreviewLoadingLevel(const std::string& levelId) const;
    // A review level gets the review mode whatever its play type; otherwise throws std::out_of_range
    // for a play type other than 1 to 4, and a mode may throw on its parameter.
    // The mode made reads the level through `tables`.
    static std::shared_ptr<GamePlayBase> CreateGamePlay(LevelPlayType levelPlayType,
                                                        const std::string& levelTypeParam,
                                                        bool isAcceptanceLevel,
                                                        GamePlayBase::LevelTables tables);
    // Null (logged) for an id without an icon.
    std::shared_ptr<engine::Sprite> GetTreasureSprite(const std::string& id) const;
    int GetTreasureCount(const std::string& treasureId) const;
    TreasureListPtr GetTreasureList(const std::string& treasureId) const;
    bool IsTreasureFindComplete(const std::string& treasureId) const;
    void CloseLevelView();

    // --- run and result
    void StartTimer(std::function<void(int)> secondUpdateCallback,
                    std::function<void(float)> frameUpdateCallback);
    void StopTimer();
    void PauseTimer();
    void ResumeTimer();
    void UpdatePerFrame();
    engine::Task<void> LevelSuccess();
    engine::Task<void> LevelFail(std::string failCategory);
    void LevelTimeOutFail();
    engine::Task<void> LevelLifeOutFail();
    void LevelQuitFail();
    bool IsLevelEnd() const;
    bool IsLevelComplete() const;
    bool IsLifeOut() const;

    // --- properties
    TreasureMap& AllTreasures() { return _allTreasures; }
    bool IsAcceptanceLevel() const { return _isAcceptanceLevel; }
    LevelCameraViewHandler* GetLevelCameraViewHandler() const { return _levelCameraViewHandler.Get(); }
    const std::shared_ptr<PlayerGameModel>& Model() const { return _model; }
    GamePlayBase* GamePlay() const { return _gamePlay.get(); }
    RadaVevSceneData* MapSceneData() const { return _mapSceneData.Get(); }
    int Level() const;
    std::string LevelName() const;
    engine::Camera* MainCamera();
    const std::string& LevelId() const { return _levelId; }
    LevelPreviewState PreviewState() const { return _levelPreviewState; }
    RadaVevLevelType LevelType() const { return _levelType; }
    const std::string& LevelScenePath() const { return _levelScenePath; }
    const std::shared_ptr<engine::AssetBundle>& LevelAB() const { return _levelAB; }
    const std::shared_ptr<MainDBItemConfig>& LevelConfig() const { return _mainDBItemConfig; }
    bool IsTimerStarted() const { return _isStartTimer; }
    bool IsTimerEnabled() const { return _isEnableTimer; }

    // Where the level camera lives in the game root.
    static constexpr const char* GameCameraPath = "GameRoot/GameCamera";

private:
    friend class Singleton<RadaVevLevelController>;
    RadaVevLevelController() = default;

    engine::Task<StepResult> LoadRadaVevAssetBundle(std::string levelABPath, bool isPackageLevel);
    engine::Task<StepResult> LoadRadaVevScene();
    StepResult InitLevelCamera(bool isEnableCamera);
    StepResult InitLevelData();
    engine::Task<StepResult> InitLevelView();
    engine::Task<bool> LoadFail(std::string error);
    engine::Task<bool> PreviewFail(std::string error);
    void PreviewSuccess(const std::function<void()>& onSuccessCallback);
    // Sets the record, id, mode and type; false (logged) when the mode cannot be made.
    bool TakeRecord(const std::shared_ptr<MainDBItemConfig>& levelConfig, bool isAcceptanceLevel,
                    std::string& error);
    // What a mode made for this controller reads of the level.
    GamePlayBase::LevelTables Tables();
    // The one place a run ends: the timer stops and the result is set, unless no level is loaded or
    // the outcome is already settled the other way (then false, logged under `caller`).
    bool SettleResult(EGameResult result, const char* caller);
    int ProgressStep() const;

    bool _isAcceptanceLevel = false;
    LevelPreviewState _levelPreviewState = LevelPreviewState::none;
    std::shared_ptr<GamePlayBase> _gamePlay;
    std::shared_ptr<MainDBItemConfig> _mainDBItemConfig;
    std::string _levelId;
    RadaVevLevelType _levelType = RadaVevLevelType::none;
    std::shared_ptr<engine::AssetBundle> _levelAB;
    std::string _levelScenePath;
    engine::Ref<RadaVevSceneData> _mapSceneData;
    engine::Ref<engine::Camera> _mainCamera;
    engine::Ref<LevelCameraViewHandler> _levelCameraViewHandler;
    std::shared_ptr<PlayerGameModel> _model;
    TreasureMap _allTreasures;
    std::map<std::string, std::shared_ptr<engine::Sprite>> _treasureSpritesMap;
    bool _isStartTimer = false;
    bool _isEnableTimer = false;
    std::function<void(float)> _frameUpdateCallback;
    std::function<void(int)> _secondUpdateCallback;
    float _timer = 0;
};
