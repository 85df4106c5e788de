/*
 * Takes a level from its record to its end: it loads the bundle and scene, sets up the camera,
 * builds the treasure tables and the run model, opens the level view, runs the countdown and
 * settles the win or loss. A preview follows the same path as far as the camera, which it leaves
 * switched off, and a later LoadTinyLevel for the same id carries on from there. Loading steps
 * return a success flag with an error text, and a failed step leads to LoadFail or PreviewFail,
 * which unload the level. The display mode and the model work on the controller's treasure table,
 * so UnloadLevel lets go of both before clearing it.
 */
#include "game/level/RadaVevLevelController.h"

#include <stdexcept>

#include "delivery/AssetBundleMgr.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/BundleAssetProvider.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Texture.h"
#include "framework/audio/AudioKit.h"
#include "framework/core/App.h"
#include "framework/core/EventKit.h"
#include "game/data/CoroutineUtil.h"
#include "game/data/GameConst.h"
#include "game/data/LocalData.h"
#include "game/data/MainLevelDBJsonConfig.h"
#include "game/data/PlayerData.h"
#include "game/level/AcceptanceGamePlay.h"
#include "game/level/AllDisplayGamePlay.h"
#include "game/level/LevelLinks.h"
#include "game/level/LevelMapLayers.h"
#include "game/level/ReplenishDisplayGamePlay.h"
#include "game/level/SingleDisplayGamePlay.h"
#include "game/level/StageDisplayGamePlay.h"
#include "game/services/GameAnalytics.h"

namespace {

// LevelLinks resolves these names, so by default each must equal the name its view class was
// registered under; a mismatch makes the open fail.
constexpr const char* kLoadingView = "LoadingView";
constexpr const char* kHomeView = "HomeView";
constexpr const char* kLevelView = "RadaVevLevelView";
constexpr const char* kPromptsView = "LevelPromptsView";
constexpr const char* kSuccessView = "LevelSuccessView";
constexpr const char* kAcceptanceEndView = "AcceptanceLevelEndView";
constexpr const char* kAcceptanceListView = "AcceptanceListView";

std::string ExceptionText(const std::string& what) {
    return "InitLevelData occur exception:\n" + what;
}

void Progress(float value) {
    if (auto* events = App::Event())
        events->DispatchEvent(GameConst::Event_LevelLoading_ProgressChange, value);
}

// Searches the whole of every loaded scene, not just the level's, because the level is loaded
// additively beside the others. With includeInactive false, components on inactive objects are
// left out.
template <class T> std::vector<T*> InLoadedScenes(bool includeInactive) {
    std::vector<T*> out;
    for (engine::Scene* scene : engine::SceneManager::AllScenes())
        for (engine::GameObject* root : scene->GetRootGameObjects()) {
            auto found = root->GetComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), found.begin(), found.end());
        }
    return out;
}

bool EndsWith(const std::string& s, std::string_view tail) {
    // The size test has to come first: the sizes are unsigned, so a tail longer than the string
    // would wrap the subtraction to a huge offset and make compare throw.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

// ------------------------------------------------------------------ properties and lookups

int RadaVevLevelController::Level() const {
    // b_level counts from 0 and the shown number from 1: a stored 4 is level 5.
    return PlayerData::Instance().b_level + 1;
}

std::string RadaVevLevelController::LevelName() const {
    return std::to_string(Level());
}

// Looked up by path on first use and kept. When the reference yields null the path is searched
// again, so a camera that appears later is still found. Null when the object or its camera
// component is missing.
engine::Camera* RadaVevLevelController::MainCamera() {
    if (engine::Camera* c = _mainCamera.Get()) return c;
    engine::GameObject* go = engine::GameObject::Find(GameCameraPath);
    _mainCamera = go ? go->GetComponent<engine::Camera>() : nullptr;
    return _mainCamera.Get();
}

// True in the loading state as well as after success; HasPreviewLoadLevel and
// IsPreviewLoadingLevel tell the two apart.
bool RadaVevLevelController::IsPreviewingLevel(const std::string& levelId) const {
    return levelId == _levelId && _levelPreviewState != LevelPreviewState::none;
}

bool RadaVevLevelController::HasPreviewLoadLevel(const std::string& levelId) const {
    if (_levelId.empty() || _levelId != levelId || _levelPreviewState != LevelPreviewState::success)
        return false;
    // The state alone is not enough, as the scene may have been unloaded since. The lookup goes by
    // level id, so a level's scene must be named after its id, or a finished preview is not
    // recognised and the level loads again.
    engine::Scene* scene = engine::SceneManager::GetSceneByName(levelId);
    return scene && scene->isLoaded();
}

bool RadaVevLevelController::IsPreviewLoadingLevel(const std::string& levelId) const {
    return !_levelId.empty() && _levelId == levelId && _levelPreviewState == LevelPreviewState::loading;
}

namespace {
std::shared_ptr<GamePlayBase> MakeGamePlay(LevelPlayType levelPlayType, const std::string& levelTypeParam,
                                           bool isAcceptanceLevel) {
    // A level under review uses the acceptance mode whatever display type its record gives.
    if (isAcceptanceLevel) return std::make_shared<AcceptanceGamePlay>(levelTypeParam);
    switch (levelPlayType) {
    case LevelPlayType::AllDisplay:
        return std::make_shared<AllDisplayGamePlay>(levelTypeParam);
    case LevelPlayType::StageDisplay:
        return std::make_shared<StageDisplayGamePlay>(levelTypeParam);
    case LevelPlayType::ReplenishDisplay:
        return std::make_shared<ReplenishDisplayGamePlay>(levelTypeParam);
    case LevelPlayType::SingleDisplay:
        return std::make_shared<SingleDisplayGamePlay>(levelTypeParam);
    }
    // Reached when the record holds a number outside the enum. TakeRecord catches it and turns it
    // into an ordinary load failure.
    throw std::out_of_range("levelPlayType " + std::to_string(static_cast<int>(levelPlayType)) +
                            " is not a display mode");
}
} // namespace

std::shared_ptr<GamePlayBase> RadaVevLevelController::CreateGamePlay(LevelPlayType levelPlayType,
                                                                     const std::string& levelTypeParam,
                                                                     bool isAcceptanceLevel,
                                                                     GamePlayBase::LevelTables tables) {
    std::shared_ptr<GamePlayBase> mode = MakeGamePlay(levelPlayType, levelTypeParam, isAcceptanceLevel);
    if (mode) mode->SetLevelTables(std::move(tables));
    return mode;
}

// What a display mode gets of the controller: a pointer to the treasure table and two callbacks
// that capture this. A mode must therefore not be used after the controller is gone. The callbacks
// start the end of the level without waiting for it.
GamePlayBase::LevelTables RadaVevLevelController::Tables() {
    GamePlayBase::LevelTables tables;
    tables.allTreasures = &_allTreasures;
    tables.treasureSprite = [this](const std::string& id) { return GetTreasureSprite(id); };
    tables.endLevel = [this](bool won) {
        if (won)
            LevelSuccess().Forget();
        else
            LevelFail(GameAnalytics::level_end_fail).Forget();
    };
    return tables;
}

std::shared_ptr<engine::Sprite> RadaVevLevelController::GetTreasureSprite(const std::string& id) const {
    auto it = _treasureSpritesMap.find(id);
    if (it == _treasureSpritesMap.end()) {
        engine::Debug::LogError("GetTreasureSprite: treasure " + id + " has no icon");
        return nullptr;
    }
    return it->second;
}

// Counts the instances still to be found, not those the scene holds: the model erases an instance
// from this list when it is removed as found. 0 when no level is loaded or the id is not listed.
int RadaVevLevelController::GetTreasureCount(const std::string& treasureId) const {
    if (!_model) return 0;
    TreasureListPtr list = _model->currentCanFindTreasures.Find(treasureId);
    return list ? static_cast<int>(list->size()) : 0;
}

TreasureListPtr RadaVevLevelController::GetTreasureList(const std::string& treasureId) const {
    return _model ? _model->GetTreasureList(treasureId) : nullptr;
}

bool RadaVevLevelController::IsTreasureFindComplete(const std::string& treasureId) const {
    // Without a model the answer is false, although the model itself calls an unlisted id
    // complete.
    return _model && _model->IsTreasureFindComplete(treasureId);
}

void RadaVevLevelController::CloseLevelView() {
    LevelLinks::Close(kLevelView);
}

// ------------------------------------------------------------------ loading

bool RadaVevLevelController::TakeRecord(const std::shared_ptr<MainDBItemConfig>& levelConfig,
                                        bool isAcceptanceLevel, std::string& error) {
    // The id is stored before the mode is created, so even a failed record leaves it set; the
    // UnloadLevel in the caller's failure path clears it again.
    _mainDBItemConfig = levelConfig;
    _levelId = levelConfig->id;
    _levelType = GameConst::GetRadaVevLevelType(_levelId);
    try {
        _gamePlay = CreateGamePlay(levelConfig->level_play_type, levelConfig->level_type_param,
                                   isAcceptanceLevel, Tables());
    } catch (const std::exception& e) {
        // The error goes back through the parameter because a coroutine may not co_await inside a
        // catch block, and the caller has to await its failure path.
        _gamePlay.reset();
        error = ExceptionText(e.what());
        return false;
    }
    return true;
}

// Loads a level and opens its view; true once it can be played. The steps build on each other: the
// bundle gives the scene, the scene gives the camera settings and the treasures, and the view
// opens last over finished data. If this level was already previewed, everything up to the camera
// is skipped and progress starts at 0.9.
engine::Task<bool> RadaVevLevelController::LoadTinyLevel(std::shared_ptr<MainDBItemConfig> levelConfig,
                                                         std::string levelABPath, bool isPackageLevel,
                                                         bool isShowLoading, bool isAcceptanceLevel) {
    if (!levelConfig) {
        engine::Debug::LogError("LoadTinyLevel levelItemConfig is null");
        co_return false;
    }
    if (isShowLoading) LevelLinks::OpenSync(kLoadingView);
    _isAcceptanceLevel = isAcceptanceLevel;
    if (!HasPreviewLoadLevel(levelConfig->id)) {
        std::string error;
        if (!TakeRecord(levelConfig, isAcceptanceLevel, error)) co_return co_await LoadFail(error);
        StepResult r = co_await LoadRadaVevAssetBundle(levelABPath, isPackageLevel);
        if (!r.first) co_return co_await LoadFail(r.second);
        Progress(0.4f);
        r = co_await LoadRadaVevScene();
        if (!r.first) co_return co_await LoadFail(r.second);
        Progress(0.8f);
        r = InitLevelCamera(true);
        if (!r.first) co_return co_await LoadFail(r.second);
    }
    Progress(0.9f);
    // Needed for a previewed level, whose camera was set up switched off. After a full load the
    // camera is already on.
    if (engine::Camera* cam = MainCamera()) cam->SetEnabled(true);
    StepResult r = InitLevelData();
    if (!r.first) co_return co_await LoadFail(r.second);
    // Only a load that shows the loading view waits this extra second.
    if (isShowLoading) co_await engine::Delay(1.0);
    r = co_await InitLevelView();
    if (!r.first) co_return co_await LoadFail(r.second);

    // Closed only now that the level view is open, so there is no moment without a screen.
    LevelLinks::Close(kLoadingView);
    LevelLinks::Close(kHomeView);
    if (_levelType != RadaVevLevelType::normal) {
        UIArgs promptArgs{UIArg(_levelType), UIArg(_mapSceneData)};
        // Not awaited: the load goes on and reports success whether or not the prompt has opened.
        engine::Task<void> prompt = LevelLinks::OpenAsync(std::string(kPromptsView), std::move(promptArgs));
        prompt.Forget();
    }
    // The level is already open at this point, so a failure to cache the next one is logged and
    // must not turn the load into a failure.
    try {
        MainLevelDBJsonConfig::Instance().CacheNextLevel(GameConst::Value_CacheLevelNum);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("LoadTinyLevel: CacheNextLevel: ") + e.what());
    }
    LocalData& local = LocalData::Instance();
    local.StartLevel(LevelName());
    // Read after StartLevel. A count of 2 or more is reported as a replay, anything lower as a
    // first play.
    int playCount = local.current_level_play_count;
    GameAnalytics::LevelStart(Level(), LevelName(), GameAnalytics::category_level_main,
                              playCount > 1 ? GameAnalytics::level_start_replay
                                            : GameAnalytics::level_start_play,
                              playCount, levelConfig->id);
    co_return true;
}

// The common end of a failed load, always false. The unload runs first and clears whatever the
// steps had set up. The home view then opens before the loading and level views close, so
// something stays on screen. The error is taken by value because the text must outlive the
// suspension.
engine::Task<bool> RadaVevLevelController::LoadFail(std::string error) {
    engine::Debug::LogError(error);
    co_await UnloadLevel(true);
    LevelLinks::OpenSync(kHomeView);
    LevelLinks::Close(kLoadingView);
    LevelLinks::Close(kLevelView);
    co_return false;
}

engine::Task<bool> RadaVevLevelController::PreviewLoadTinyLevel(std::shared_ptr<MainDBItemConfig> levelConfig,
                                                                std::string levelABPath, bool isPackageLevel,
                                                                std::function<void()> onSuccessCallback) {
    if (!levelConfig) {
        engine::Debug::LogError("LoadTinyLevel levelItemConfig is null");
        co_return false;
    }
    // Refuses a second request while the same level is still loading, which would otherwise load
    // its bundle and scene twice.
    if (IsPreviewLoadingLevel(levelConfig->id)) {
        engine::Debug::LogError("正在预加载相同关卡，不重复加载");
        co_return false;
    }
    // Already previewed: the callback runs at once and nothing is loaded.
    if (HasPreviewLoadLevel(levelConfig->id)) {
        PreviewSuccess(onSuccessCallback);
        co_return true;
    }
    // This state and the id set by TakeRecord are both in place before the first wait, so a
    // repeated call made during the load is recognised by the check above.
    _levelPreviewState = LevelPreviewState::loading;
    std::string error;
    if (!TakeRecord(levelConfig, false, error)) co_return co_await PreviewFail(error);
    StepResult r = co_await LoadRadaVevAssetBundle(levelABPath, isPackageLevel);
    if (!r.first) co_return co_await PreviewFail(r.second);
    r = co_await LoadRadaVevScene();
    if (!r.first) co_return co_await PreviewFail(r.second);
    // The camera is prepared but left off; LoadTinyLevel switches it on when the level is really
    // entered.
    r = InitLevelCamera(false);
    if (!r.first) co_return co_await PreviewFail(r.second);
    _levelPreviewState = LevelPreviewState::success;
    PreviewSuccess(onSuccessCallback);
    co_return true;
}

void RadaVevLevelController::PreviewSuccess(const std::function<void()>& onSuccessCallback) {
    if (!onSuccessCallback) return;
    // An exception from the callback is logged and goes no further: the level stays previewed and
    // the preview still returns true.
    try {
        onSuccessCallback();
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("PreviewLoadTinyLevel: the success callback failed: ") +
                                e.what());
    }
}

// Unlike LoadFail it opens no screen and leaves the loading view alone, since a preview opened
// neither.
engine::Task<bool> RadaVevLevelController::PreviewFail(std::string error) {
    engine::Debug::LogError(error);
    co_await UnloadLevel(true);
    LevelLinks::Close(kLevelView);
    co_return false;
}

engine::Task<RadaVevLevelController::StepResult>
RadaVevLevelController::LoadRadaVevAssetBundle(std::string levelABPath, bool isPackageLevel) {
    std::shared_ptr<engine::AssetBundle> bundle =
        co_await AssetBundleMgr::LoadAssetBundle(levelABPath, isPackageLevel);
    if (!bundle) co_return StepResult{false, std::string("Failed to load AssetBundle!")};
    // Kept for the scene step, which reads the bundle's paths, and for UnloadLevel, which gives
    // the bundle back.
    _levelAB = bundle;
    // Its scene and sprites resolve by address while it is loaded.
    engine::BundleAssetProvider::Mount(bundle);
    co_return StepResult{true, std::string("")};
}

// Loads the first scene in the bundle whose path has the loader's extension, beside the scenes
// already open. The path is stored only on success, so after a failure UnloadLevel finds no scene
// to unload.
engine::Task<RadaVevLevelController::StepResult> RadaVevLevelController::LoadRadaVevScene() {
    const std::string ext(engine::SceneLoader::Extension);
    std::string scenePath;
    if (_levelAB)
        for (const auto& p : _levelAB->GetAllScenePaths())
            if (EndsWith(p, ext)) {
                scenePath = p;
                break;
            }
    if (scenePath.empty()) co_return StepResult{false, std::string("Scene not found in the asset bundle!")};
    // Keeps what follows the last slash. Without a slash rfind gives npos, and adding 1 wraps to
    // 0, so the whole path is kept. With an extension of ".x", "maps/7.x" becomes "7.x" here and
    // "7" after the loop.
    std::string name = scenePath.substr(scenePath.rfind('/') + 1);
    for (size_t at; (at = name.find(ext)) != std::string::npos;)
        name.erase(at, ext.size());
    engine::Scene* existing = engine::SceneManager::GetSceneByName(name);
    // The path must match as well as the name, so a different scene that happens to share the name
    // is not taken for this one. A match returns early, without decoding pictures or merging
    // layers.
    if (existing && existing->path() == scenePath) {
        _levelScenePath = scenePath;
        co_return StepResult{true, std::string("")};
    }
    // The level's pictures decode side by side on worker threads first; the scene then finds them
    // decoded. They are held only until the scene holds what it draws.
    std::vector<std::string> pictures;
    for (const auto& a : _levelAB->GetAllAssetNames())
        if (EndsWith(a, ".png")) pictures.push_back(a);
    std::vector<std::shared_ptr<engine::Texture>> decoded = engine::AssetDatabase::LoadTextures(pictures);
    engine::Scene* scene =
        co_await engine::SceneLoader::LoadSceneAsync(scenePath, engine::LoadSceneMode::Additive);
    // The place of this line matters in both directions. Before the load it would throw away the
    // decoded pictures the scene is about to use; after Prepare it would still be holding the
    // background's pixels, so merging would have to copy them instead of taking them over.
    decoded.clear();
    if (!scene) co_return StepResult{false, std::string("Scene loading failed!")};
    LevelMapLayers::Prepare(scene);
    _levelScenePath = scenePath;
    co_return StepResult{true, std::string("")};
}

// Places the camera over the middle of the map and makes sure it carries a view handler. It also
// sets _mapSceneData, which InitLevelData needs for the treasure icons, so it must run before that
// step. The handler is only attached here; its own InitLevelCamera, which takes the pan bounds and
// tap callbacks, is not called.
RadaVevLevelController::StepResult RadaVevLevelController::InitLevelCamera(bool isEnableCamera) {
    auto datas = InLoadedScenes<RadaVevSceneData>(false);
    if (datas.empty()) return {false, "RadaVevSceneData not found!"};
    _mapSceneData = datas.front();
    engine::Camera* cam = MainCamera();
    if (!cam) return {false, "MainCamera not found!"};
    RadaVevSceneData* data = datas.front();
    // Corners (-10, -6) and (14, 8) give the centre (2, 1). The camera goes to z -10, off the z 0
    // plane.
    engine::Vec2 centre = (data->mapLeftBottom + data->mapRightTop) / 2.f;
    cam->transform()->SetPosition({centre.x, centre.y, -10.f});
    cam->orthographic = true;
    cam->orthographicSize = data->cameraSize;
    cam->SetEnabled(isEnableCamera);
    // A handler from an earlier level is reused, so loading again does not put a second one on the
    // same camera.
    LevelCameraViewHandler* handler = cam->gameObject()->GetComponent<LevelCameraViewHandler>();
    if (!handler) handler = cam->gameObject()->AddComponent<LevelCameraViewHandler>();
    _levelCameraViewHandler = handler;
    LevelLinks::SetPreviewCamera(cam);
    return {true, ""};
}

// Builds the tables and the model from the loaded scene. The order is fixed: the mode hides its
// surplus treasures, the rest of the pass groups the instances by name, and only then is the model
// made, because its set-up has the mode read the finished table.
RadaVevLevelController::StepResult RadaVevLevelController::InitLevelData() {
    auto failed = [](const std::string& what) -> StepResult {
        engine::Debug::LogException("InitLevelData: " + what);
        return {false, ExceptionText(what)};
    };
    try {
        // Inactive treasures are included, since a treasure may be hidden in the scene and still
        // belong to the level.
        std::vector<Map::InteractionItem*> items = InLoadedScenes<Map::InteractionItem>(true);
        if (items.empty()) return {false, "not found Treasures in scene!"};
        if (!_gamePlay) return failed("the level has no display mode");
        _gamePlay->HideSurplusTreasures(items);
        RadaVevSceneData* data = _mapSceneData.Get();
        for (Map::InteractionItem* item : items) {
            // The object's name is the treasure id. Three objects named "shell" become one entry
            // with a list of three instances.
            const std::string& id = item->gameObject()->name;
            TreasureListPtr list = _allTreasures.Find(id);
            if (!list) {
                list = std::make_shared<TreasureList>();
                _allTreasures.Add(id, list);
            }
            list->emplace_back(item);
            // The icon is the first sprite in the scene data with the same name as the treasure.
            // An id without one stays out of the map, and GetTreasureSprite then logs and returns
            // null.
            if (!_treasureSpritesMap.count(id) && data)
                for (const auto& sprite : data->treasureSprites)
                    if (sprite && sprite->name == id) {
                        _treasureSpritesMap[id] = sprite;
                        break;
                    }
        }
        // The model keeps a pointer to _allTreasures, not a copy, so the table must stay in place
        // as long as the model is used.
        _model = std::make_shared<PlayerGameModel>(_allTreasures);
        // The mode gets the model before InitGameModel, which calls back into the mode to fill the
        // can-find map.
        _gamePlay->SetModel(_model);
        _model->InitGameModel(*_gamePlay, _mainDBItemConfig ? _mainDBItemConfig->time : 0,
                              _mainDBItemConfig ? _mainDBItemConfig->life : 0, _isAcceptanceLevel);
        // With a total of 0 there would be no find to complete the level, so it is refused here
        // instead of opening with no way to win.
        if (!_model->progress_model || _model->progress_model->treasure_total_num <= 0)
            return failed("nothing is left to find after level_type_param \"" +
                          (_mainDBItemConfig ? _mainDBItemConfig->level_type_param : std::string()) +
                          "\" thinned the scene");
    } catch (const std::exception& e) {
        // A display mode that cannot meet its parameter.
        return failed(e.what());
    }
    return {true, ""};
}

engine::Task<RadaVevLevelController::StepResult> RadaVevLevelController::InitLevelView() {
    std::string error;
    UIArgs args{UIArg(_levelType)};
    try {
        // An error raised while the view opens arrives here as an exception and becomes a failed
        // step, so the load unloads the level again.
        co_await LevelLinks::OpenAsync(std::string(kLevelView), std::move(args));
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!error.empty()) co_return StepResult{false, ExceptionText(error)};
    co_return StepResult{true, std::string("")};
}

// Takes the level apart, and also copes with one that was only partly loaded. The state that marks
// a level as current is cleared before the wait, so queries made meanwhile see no level. The scene
// path, bundle and tables are cleared after it, so a new load must not begin until this task has
// finished, or its data would be cleared too.
engine::Task<void> RadaVevLevelController::UnloadLevel(bool isUnloadAB) {
    if (auto* handler = _levelCameraViewHandler.Get()) handler->DisableLevelCamera();
    // Mode and model go before _allTreasures is cleared at the end, because both point into it.
    if (_gamePlay) {
        _gamePlay->Dispose();
        _gamePlay.reset();
    }
    _levelId.clear();
    _mapSceneData = nullptr;
    _levelPreviewState = LevelPreviewState::none;
    _levelType = RadaVevLevelType::none;
    _model.reset();
    if (!_levelScenePath.empty()) {
        std::string path = _levelScenePath;
        std::string error;
        try {
            bool unloaded = co_await engine::SceneLoader::UnloadSceneAsync(path);
            if (!unloaded) error = "the scene " + path + " was not loaded";
        } catch (const std::exception& e) {
            error = e.what();
        }
        // A scene that fails to unload is only logged, so the bundle and the tables are still
        // released below.
        if (!error.empty()) engine::Debug::LogError("UnloadLevel: " + error);
        _levelScenePath.clear();
    }
    // Comes after the scene, whose pictures are taken from this bundle. With isUnloadAB false the
    // bundle stays loaded and _levelAB keeps holding it.
    if (isUnloadAB && _levelAB) {
        AssetBundleMgr::UnloadAssetBundle(_levelAB);
        _levelAB.reset();
    }
    _treasureSpritesMap.clear();
    _allTreasures.Clear();
}

// ------------------------------------------------------------------ countdown and end of the level

void RadaVevLevelController::StartTimer(std::function<void(int)> secondUpdateCallback,
                                        std::function<void(float)> frameUpdateCallback) {
    // Only the half-second accumulator restarts here. The time left belongs to the model's
    // time_model and is not reset.
    _timer = 0;
    _secondUpdateCallback = std::move(secondUpdateCallback);
    _frameUpdateCallback = std::move(frameUpdateCallback);
    if (CoroutineUtil* hub = CoroutineUtil::Instance())
        hub->AddUpdateFunction(CoroutineUtil::Action(this, &RadaVevLevelController::UpdatePerFrame));
    _isStartTimer = true;
    _isEnableTimer = true;
}

void RadaVevLevelController::StopTimer() {
    // With _isStartTimer false, PauseTimer and ResumeTimer have no effect, so a popup that closes
    // late cannot set a stopped countdown going again.
    _isStartTimer = false;
    _isEnableTimer = false;
    if (CoroutineUtil* hub = CoroutineUtil::Instance())
        hub->RemoveUpdateFunction(CoroutineUtil::Action(this, &RadaVevLevelController::UpdatePerFrame));
}

void RadaVevLevelController::PauseTimer() {
    if (_isStartTimer) _isEnableTimer = false;
}

void RadaVevLevelController::ResumeTimer() {
    if (_isStartTimer) _isEnableTimer = true;
}

// One frame of the running level. It stands still while paused, in a level under review, and once
// the outcome is settled; IsAllFound matters for a stage level, where the last find comes before
// the result and time must not run out in between.
void RadaVevLevelController::UpdatePerFrame() {
    if (!_isEnableTimer || _isAcceptanceLevel || !_model || _model->IsEnd() || _model->IsAllFound()) return;
    float dt = engine::Time::deltaTime;
    // Play time is counted for levels without a time limit too, because the end-of-level analytics
    // report it.
    _model->duration += dt;
    if (!_model->time_model) return;
    float remaining = _model->time_model->remain_time - dt;
    // Clamped so that the callbacks never see a negative time: 0.01 s left and a frame of 0.02 s
    // gives 0.
    _model->time_model->remain_time = std::max(remaining, 0.f);
    if (_frameUpdateCallback) _frameUpdateCallback(_model->time_model->remain_time);
    _timer += dt;
    // Despite its name, the second callback runs about every half second. Frames of 0.2 s bring
    // the accumulator to 0.6 on the third, which calls it and carries 0.1 over. The value passed
    // is cut to whole seconds, so 12.9 is given as 12.
    if (_timer > 0.5f) {
        _timer -= 0.5f;
        if (_secondUpdateCallback) _secondUpdateCallback(static_cast<int>(_model->time_model->remain_time));
    }
    // Last in the frame, so the callbacks have already received 0 when the level is lost.
    if (remaining <= 0) LevelTimeOutFail();
}

int RadaVevLevelController::ProgressStep() const {
    return _model && _model->progress_model ? _model->progress_model->treasure_find_num : 0;
}

// The gate both endings pass through. The countdown stops first, even if the result is then
// refused. The opposite of a settled outcome is refused, but the same result is let through,
// because the model may have set it already: its last find or last miss does so before the
// controller is told. That is also why the field is written directly and not through SetResult.
bool RadaVevLevelController::SettleResult(EGameResult result, const char* caller) {
    StopTimer();
    const char* refused = nullptr;
    if (!_model)
        refused = "no level is loaded";
    else if (result == EGameResult::success && _model->result == EGameResult::fail)
        refused = "the level was already lost";
    else if (result == EGameResult::fail && (_model->result == EGameResult::success || _model->IsAllFound()))
        refused = "the level is already won";
    if (refused) {
        engine::Debug::LogError(std::string(caller) + ": " + refused);
        return false;
    }
    _model->result = result;
    // The end goes on to another screen; nothing the level screen had over it stays behind.
    LevelLinks::CloseViewsAbove(kLevelView);
    return true;
}

// Ends a won level without unloading it: the scene stays loaded behind the success screen. Errors
// are logged here because the mode's endLevel callback starts this task without awaiting it.
engine::Task<void> RadaVevLevelController::LevelSuccess() {
    if (!SettleResult(EGameResult::success, "LevelSuccess")) co_return;
    try {
        if (_isAcceptanceLevel) {
            // The acceptance end screen receives the unload as a function, so the level stays
            // loaded until that is called. It captures this, so the controller must outlive the
            // screen.
            std::function<void()> unload = [this] { UnloadLevel(true).Forget(); };
            LevelLinks::OpenSync(kAcceptanceEndView, {_levelId, unload});
            LevelLinks::Close(kLevelView);
            co_return;
        }
        // Taken before PlayerData records the win, so the event carries the number of the level
        // just played even if that call moves b_level on.
        int level = Level();
        PlayerData::Instance().LevelSuccess();
        // Seconds to whole milliseconds: 83.25 s is reported as 83250.
        int ms = static_cast<int>(_model->duration * 1000);
        GameAnalytics::LevelEnd(level, std::to_string(level), GameAnalytics::category_level_main,
                                GameAnalytics::level_end_success, true, ms, ms, _model->revive, _levelId,
                                ProgressStep());
        LevelLinks::TryShowInterAD(GameAnalytics::category_iads_main_end);
        if (AudioKit* audio = App::Audio())
            audio->PlaySound(GameConst::Audio_LevelSuccess, SoundType::UI, false);
        LevelLinks::OpenSync(kSuccessView);
        LevelLinks::Close(kLevelView);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("LevelSuccess: ") + e.what());
    }
}

// Ends a lost or abandoned level and, unlike LevelSuccess, unloads it before the next screen
// opens. The category only changes what analytics report. It is taken by value, so it stays valid
// across the wait.
engine::Task<void> RadaVevLevelController::LevelFail(std::string failCategory) {
    if (!SettleResult(EGameResult::fail, "LevelFail")) co_return;
    std::string error;
    try {
        // A level under review costs no life and sends no analytics; it goes back to the
        // acceptance list.
        if (_isAcceptanceLevel) {
            co_await UnloadLevel(true);
            LevelLinks::OpenSync(kAcceptanceListView);
            LevelLinks::Close(kLevelView);
            co_return;
        }
        PlayerData::Instance().CostProp("level", EPropId::Life, 1);
        int ms = static_cast<int>(_model->duration * 1000);
        // Has to be sent before the unload, which clears the id and drops the model that the
        // duration, revive count and progress are read from.
        GameAnalytics::LevelEnd(Level(), LevelName(), GameAnalytics::category_level_main, failCategory, false,
                                ms, ms, _model->revive, _levelId, ProgressStep());
        co_await UnloadLevel(true);
        LevelLinks::OpenSync(kHomeView, {true});
        LevelLinks::Close(kLevelView);
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!error.empty()) engine::Debug::LogError("LevelFail: " + error);
}

void RadaVevLevelController::LevelTimeOutFail() {
    LevelFail(GameAnalytics::level_end_fail).Forget();
}

engine::Task<void> RadaVevLevelController::LevelLifeOutFail() {
    // The failure is started but not awaited, so the returned task finishing does not mean that
    // the level is unloaded.
    LevelFail(GameAnalytics::level_end_fail).Forget();
    co_return;
}

void RadaVevLevelController::LevelQuitFail() {
    // Leaving a level is a loss like the others, life cost included; only the reported category
    // differs.
    LevelFail(GameAnalytics::level_end_exit).Forget();
}

bool RadaVevLevelController::IsLevelEnd() const {
    return _model && _model->IsEnd();
}

bool RadaVevLevelController::IsLevelComplete() const {
    return _model && _model->result == EGameResult::success;
}

bool RadaVevLevelController::IsLifeOut() const {
    // False for a level without a miss limit, which has no life model.
    return _model && _model->life_model && _model->life_model->remain_life <= 0;
}
