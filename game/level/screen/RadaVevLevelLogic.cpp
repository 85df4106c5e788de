/*
 * Runs the level screen from its entrance to its exit, between the level controller, the level's
 * model and the view. EnterLevel subscribes to the events, builds clouds, camera and cells, then
 * starts the entrance, after which the timer runs. Taps arrive from the camera handler as a
 * treasure or a miss; a find is counted in the model, flown to its cell and may end the level. The
 * asynchronous steps are static and take a shared pointer to the logic, which keeps it alive
 * across their waits, while the screen, controller or model may vanish meanwhile. OnExit undoes
 * the subscriptions and empties the pools and maps.
 */
#include "game/level/screen/RadaVevLevelLogic.h"

#include <cmath>
#include <exception>
#include <limits>
#include <stdexcept>

#include "delivery/ResKit.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Template.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/async/OperationCanceledException.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Haptics.h"
#include "engine/pool/GameObjectPool.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "framework/audio/AudioKit.h"
#include "framework/core/App.h"
#include "framework/core/EventKit.h"
#include "framework/core/LogKit.h"
#include "game/data/DebugSwitches.h"
#include "game/data/EPropId.h"
#include "game/data/GameConst.h"
#include "game/data/PlayerData.h"
#include "game/data/RemoteConfig.h"
#include "game/data/TimeUtil.h"
#include "game/data/TreasureHighlightRemoteConfig.h"
#include "game/data/UIPool.h"
#include "game/data/UIUtils.h"
#include "game/data/VibrationController.h"
#include "game/level/GamePlayBase.h"
#include "game/level/LevelCameraViewHandler.h"
#include "game/level/LevelHintItem.h"
#include "game/level/LevelLinks.h"
#include "game/level/PlayerGameModel.h"
#include "game/level/RadaVevLevelController.h"
#include "game/level/StageDisplayGamePlay.h"
#include "game/level/TreasureItem.h"
#include "game/level/hints/PropsItemWidget.h"
#include "game/level/tutorial/TutorialView.h"
#include "game/level/widgets/LevelInfoWidget.h"
#include "game/level/widgets/TreasureCollectItem.h"
#include "game/services/FirebaseUtil.h"
#include "game/services/GameAnalytics.h"
#include "game/services/OlvoSDKService.h"
#include "sdk/OlvoSDK.h"

using namespace engine;

namespace {

constexpr const char* kPauseView = "LevelPauseView";

// The level screen's templates come through the resource kit under the level's tag when a package is
// up; a bare run (tests, tools) reads them from the asset database.
std::shared_ptr<const Template> LoadLevelTemplate(const std::string& address) {
    ResKit* res = App::Res();
    if (res && res->DefaultPackage()) return res->LoadAsset<Template>(address, GameConst::ResTag_Level);
    return AssetDatabase::LoadTemplate(address);
}

// The delegate targets the logic, while `owner` is the view it is registered under. The class has
// a member function of the same name that hides this one, so the methods must write ::Subscribe to
// reach it.
template <class... A> void Subscribe(const std::string& id, const EventDelegate<A...>& d, const void* owner) {
    if (EventKit* events = App::Event()) events->AddEvent(id, d, owner);
}

// Callers build a new delegate for the removal, so a match depends on the same object and method,
// not on keeping the delegate that was added.
template <class... A> void Unsubscribe(const std::string& id, const EventDelegate<A...>& d) {
    if (EventKit* events = App::Event()) events->RemoveEvent(id, d);
}

} // namespace

bool RadaVevLevelLogic::IsShowPassLevelCheat() {
    return DebugSwitches::IsShowPassLevelCheat();
}

// Binds the logic to the mode and model that are current at this moment. Both are held weakly, so
// an open screen does not keep a finished level alive. Without a controller they stay empty, and
// the methods below have to cope with null.
RadaVevLevelLogic::RadaVevLevelLogic(RadaVevLevelView* view) : _view(view) {
    if (RadaVevLevelController::HasInstance()) {
        _levelController = &RadaVevLevelController::Instance();
        if (GamePlayBase* mode = _levelController->GamePlay()) _gamePlay = mode->weak_from_this();
        _model = _levelController->Model();
    }
}

RadaVevLevelLogic::~RadaVevLevelLogic() {
    // The delegates point at this object, not at the view they are registered under, so the event
    // kit has to be told when the logic itself goes.
    if (EventKit* events = App::Event()) events->TargetDestroyed(this);
}

// The stored pointer is raw and says nothing about whether the controller still exists, so each
// use goes through this check. Callers must expect null, above all after a wait.
RadaVevLevelController* RadaVevLevelLogic::Controller() const {
    return RadaVevLevelController::HasInstance() ? _levelController : nullptr;
}

std::shared_ptr<PlayerGameModel> RadaVevLevelLogic::Model() const {
    // The model of this opening only: a level loaded since has its own screen.
    RadaVevLevelController* c = Controller();
    // Locking alone is not enough: a running task can keep an old model alive after the controller
    // has moved on to another level. The comparison then fails and the caller gets null.
    auto model = _model.lock();
    return c && model && c->Model() == model ? model : nullptr;
}

bool RadaVevLevelLogic::IsShowNewPlayerTutorialNow() {
    if (RadaVevLevelController::HasInstance() && RadaVevLevelController::Instance().IsAcceptanceLevel())
        return false;
    // Both conditions are needed: a player still on level 0 who has completed the tutorial does
    // not get it again.
    const PlayerData& player = PlayerData::Instance();
    return player.b_level == 0 && !player.is_complete_new_user_tutorial;
}

// ------------------------------------------------------------------ entrance

void RadaVevLevelLogic::OnEnter() {
    EnterLevel();
}

void RadaVevLevelLogic::Subscribe() {
    RadaVevLevelView* view = _view.Get();
    // During the tutorial, returning to the application must not open the pause view.
    // FinishTutorial adds this subscription later, so adding it here too would ask for it twice.
    if (!_isShowNewPlayerTutorial)
        ::Subscribe(GameConst::Event_AppPaused, EventDelegate<bool>(this, &RadaVevLevelLogic::OnAppPaused),
                    view);
    ::Subscribe(GameConst::Event_ShowADSwitch2Background,
                EventDelegate<>(this, &RadaVevLevelLogic::OnShowADSwitch2Background), view);
    ::Subscribe(GameConst::Event_ShowADSwitch2BackgroundCancel,
                EventDelegate<>(this, &RadaVevLevelLogic::OnShowADSwitch2BackgroundCancel), view);
    ::Subscribe(GameConst::Event_Cheat_PassLevel,
                EventDelegate<bool>(this, &RadaVevLevelLogic::OnShowPassLevelBtn), view);
    ::Subscribe(GameConst::Event_RadaVevLevelView_PauseBtnClick,
                EventDelegate<>(this, &RadaVevLevelLogic::OnBackBtnClick), view);
    ::Subscribe(GameConst::Event_RadaVevLevelView_PassLevelBtnClick,
                EventDelegate<>(this, &RadaVevLevelLogic::OnPassLevelBtnClick), view);
    ::Subscribe(GameConst::Event_RadaVevLevelView_HintPropClick,
                EventDelegate<>(this, &RadaVevLevelLogic::OnHintPropClick), view);
    ::Subscribe(GameConst::Event_RadaVevLevelView_StageComplete,
                EventDelegate<>(this, &RadaVevLevelLogic::OnStageComplete), view);
    ::Subscribe(GameConst::Event_Level_PauseQuitLevel,
                EventDelegate<>(this, &RadaVevLevelLogic::OnPauseQuitLevel), view);
    // Checking the cells against the camera at each movement is work, so these two events are
    // taken up only where the highlight is on. EnterLevel must therefore set the flag before it
    // calls Subscribe.
    if (_isHighlightEnabled) {
        ::Subscribe(GameConst::Event_CheckTreasureHighlight,
                    EventDelegate<TreasureItem*>(this, &RadaVevLevelLogic::OnCheckTreasureHighlight), view);
        ::Subscribe(GameConst::Event_LevelCameraViewChange,
                    EventDelegate<Vec2, Vec2>(this, &RadaVevLevelLogic::OnCameraViewChange), view);
    }
}

// The order matters: Subscribe reads the tutorial and highlight flags, so they are set first, and
// the entrance starts last, when the pools, cells and camera are in place. The events are
// subscribed even if the view turns out to be gone.
void RadaVevLevelLogic::EnterLevel() {
    _isShowADSwitch2Background = false;
    _isShowNewPlayerTutorial = IsShowNewPlayerTutorialNow();
    _isTutorialRunning = _isShowNewPlayerTutorial;
    _isEnterComplete = false;
    RadaVevLevelController* controller = Controller();
    // Stays empty on an acceptance level or when there is no level configuration; the highlight
    // configuration then decides without a play type.
    std::optional<LevelPlayType> mode;
    if (controller && !controller->IsAcceptanceLevel() && controller->LevelConfig())
        mode = controller->LevelConfig()->level_play_type;
    _isHighlightEnabled =
        RemoteConfig::GetConfig<TreasureHighlightRemoteConfig>()->IsCanTreasureHighlight(mode);
    Subscribe();
    RadaVevLevelView* view = _view.Get();
    if (!view) return;
    if (PropsItemWidget* hint = view->HintPropWidget()) {
        // The widget stores both functions, so a shared pointer in them would keep the logic alive
        // as long as the widget. Once the logic is gone, the check answers false and the action
        // does nothing.
        std::weak_ptr<RadaVevLevelLogic> self = weak_from_this();
        hint->InitWidget(
            EPropId::Hint,
            [self] {
                auto s = self.lock();
                return s && s->OnCheckCanUseHintProp();
            },
            [self] {
                if (auto s = self.lock()) s->OnHintPropClick();
            });
    }
    // The hint check and the collect flight later look up their pools in this dictionary by name,
    // so it is filled before the camera callbacks are installed.
    view->InitLevelPool(_levelPoolDict);
    InitRadaVevView();
    InitLevelCheat();
    // Needs the logic to be owned by a shared pointer already. The task is not awaited, so OnEnter
    // returns while the entrance is still playing.
    PlayEnterAnim(shared_from_this()).Forget();
}

// Lays a row of clouds along the map's lower edge and returns the camera's lower left limit, which
// lies BelowMapView under the map so that the clouds can come into view. It also sets the
// handler's largest size, so InitRadaVevView calls it before InitLevelCamera.
Vec2 RadaVevLevelLogic::InitLevelCloud() {
    RadaVevLevelController* controller = Controller();
    RadaVevSceneData* data = controller ? controller->MapSceneData() : nullptr;
    Vec2 lb = data ? data->mapLeftBottom : Vec2{};
    Vec2 rt = data ? data->mapRightTop : Vec2{};
    // A second call would otherwise leave the earlier row standing under the new one.
    DestroyClouds();
    auto cloud = LoadLevelTemplate(GameConst::ResPrefab_BottomCloud);
    // The division is cut to a whole number with a minimum of 1: a map 3.7 cloud widths wide gets
    // 3 clouds, and one narrower than a cloud still gets 1.
    int count = std::max(1, static_cast<int>((rt.x - lb.x) / BottomCloudWidth));
    if (cloud)
        for (int i = 0; i < count; ++i) {
            GameObject* go = TemplateLoader::Instantiate(*cloud);
            if (!go) break;
            go->transform()->SetPosition({lb.x + i * BottomCloudWidth, lb.y, 0});
            _objBottomClouds.emplace_back(go);
        }
    else
        Debug::LogError("RadaVevLevelLogic: no bottom cloud template " + GameConst::ResPrefab_BottomCloud);
    // Half the height from the lowered bottom to the map's top, less 1. With the map from y -10 to
    // 10 and BelowMapView at 4, the height is 24 and the limit 11.
    LevelCameraViewHandler::maxScaleSize = (rt.y - (lb.y - BelowMapView)) * 0.5f - 1.f;
    return {lb.x, lb.y - BelowMapView};
}

void RadaVevLevelLogic::DestroyClouds() {
    for (auto& c : _objBottomClouds)
        if (GameObject* go = c.Get()) Object::Destroy(go);
    _objBottomClouds.clear();
}

std::vector<GameObject*> RadaVevLevelLogic::BottomClouds() const {
    std::vector<GameObject*> out;
    for (auto& c : _objBottomClouds)
        if (GameObject* go = c.Get(); go && !go->IsDestroyPending()) out.push_back(go);
    return out;
}

void RadaVevLevelLogic::InitRadaVevView() {
    RadaVevLevelController* controller = Controller();
    RadaVevLevelView* view = _view.Get();
    // Runs even without a controller or handler; the corner it returns is then simply not used.
    Vec2 leftBottom = InitLevelCloud();
    if (controller) {
        LevelCameraViewHandler* handler = controller->GetLevelCameraViewHandler();
        RadaVevSceneData* data = controller->MapSceneData();
        if (handler && data) {
            // The camera handler keeps these callbacks, and a tap can arrive after the screen has
            // closed. The weak pointer turns such a tap into nothing.
            std::weak_ptr<RadaVevLevelLogic> self = weak_from_this();
            handler->InitLevelCamera(
                controller->MainCamera(), leftBottom, data->mapRightTop,
                [self](Vec3 pos, const std::string& id, Map::InteractionItem* item) {
                    if (auto s = self.lock()) s->OnClickTreasure(pos, id, item);
                },
                [self](Vec3 pos) {
                    if (auto s = self.lock()) s->OnClickError(pos);
                });
        }
        // This flag is static and outlives the level, so it is written at each opening; otherwise
        // an acceptance level would leave it off for the next one.
        LevelCameraViewHandler::IsCanCheckClickHint = !controller->IsAcceptanceLevel();
    }
    if (!view) return;
    // Puts the top and bottom bars away first, since the entrance begins by moving them in.
    view->InitHideTopBottomWidget();
    auto mode = GamePlay();
    auto model = Model();
    // The mode fills the cell map here. The entrance, the finds and the highlight all read it, and
    // an empty map later marks a mode without a list.
    if (mode) mode->InitTreasureItemList(view->TreasureItemParent(), _treasureItemMap);
    view->InitLevelInfoWidget(mode.get());
    view->InitLevelTimeLabel(model ? model->time_model.get() : nullptr);
    view->InitLevelLifeLabel(model ? model->life_model.get() : nullptr);
    if (model && model->progress_model)
        view->SetLevelProgress(model->progress_model->treasure_find_num,
                               model->progress_model->treasure_total_num);
}

void RadaVevLevelLogic::InitLevelCheat() {
    if (RadaVevLevelView* view = _view.Get()) view->SetPassLevelBtnActive(IsShowPassLevelCheat());
}

// Plays the entrance in sequence: the bars move in, the cells fly to their places, and then the
// camera is asked to refresh its viewport.
Task<void> RadaVevLevelLogic::PlayEnterAnim(std::shared_ptr<RadaVevLevelLogic> self) {
    try {
        if (RadaVevLevelView* view = self->_view.Get()) co_await view->MoveShowTopBottomWidget();
        co_await TreasureFlyIn(self);
        if (EventKit* events = App::Event())
            events->DispatchEvent(GameConst::Event_Level_RefreshCameraViewport);
    } catch (const OperationCanceledException&) {
        // The screen closed during its entrance.
    } catch (const std::exception& e) {
        FirebaseUtil::LogException(e, "RadaVevLevelLogic.PlayEnterAnim");
    }
    // Stands after the try block so that a failed animation is logged but still lets the level
    // start. Only a view that is gone stops it, as there is then nothing left to start.
    if (self->_view) LevelEnterComplete(self).Forget();
}

Task<void> RadaVevLevelLogic::TreasureFlyIn(std::shared_ptr<RadaVevLevelLogic> self) {
    RadaVevLevelView* view = self->_view.Get();
    if (!view) co_return;
    std::vector<TreasureItem*> flyIn;
    float halfWidth = 0;
    bool first = true;
    const float screenWidth = static_cast<float>(UIUtils::GetScreenWidth());
    for (const auto& [id, ref] : self->_treasureItemMap) {
        TreasureItem* cell = ref.Get();
        if (!cell) continue;
        auto* rect = dynamic_cast<RectTransform*>(cell->transform());
        // The first live cell's half width serves for the whole list, which takes the cells to be
        // equally wide.
        if (first) {
            halfWidth = rect ? rect->rect().width * 0.5f : 0.f;
            first = false;
        }
        // A cell beyond the right edge is switched on at once, since its flight would not be seen.
        // With a screen 1080 wide and a half width of 100, a cell at x 1200 has its left edge at
        // 1100 and is skipped, while one at 1150 starts at 1050 and flies.
        if (rect && rect->anchoredPosition().x - halfWidth > screenWidth)
            cell->SetTreasureActive();
        else
            flyIn.push_back(cell);
    }
    Vec3 start = view->GetTreasureFlyStartPos();
    for (size_t i = 0; i < flyIn.size(); ++i)
        flyIn[i]->TreasureFlyIn(start, FlyInDuration, static_cast<float>(i) * FlyInStep);
    // The last cell starts (n - 1) steps after the first, and the tail covers its flight: five
    // cells wait four steps plus the tail. The cast comes before the subtraction because with no
    // cells an unsigned 0 - 1 would wrap to a huge number.
    double wait = (static_cast<double>(flyIn.size()) - 1) * FlyInStep + FlyInTail;
    co_await Delay(wait, view->CancellationToken());
}

// Second half of the entrance: shows the stage banner in stage mode, starts the tutorial or the
// acceptance helpers, and then sets the timer going.
Task<void> RadaVevLevelLogic::LevelEnterComplete(std::shared_ptr<RadaVevLevelLogic> self) {
    RadaVevLevelController* controller = self->Controller();
    RadaVevLevelView* view = self->_view.Get();
    if (!controller || !view) co_return;
    auto model = self->Model();
    if (model && dynamic_cast<StageDisplayGamePlay*>(self->GamePlay().get())) {
        try {
            co_await view->ShowStageComplete(model);
        } catch (const OperationCanceledException&) {
            co_return;
        }
        // The screen may have closed while the banner was up, even if the wait was not cancelled.
        if (!self->_view) co_return;
    }
    // Subscribed before the tutorial opens, so that a request it makes while opening already finds
    // its listener.
    if (self->_isShowNewPlayerTutorial) {
        ::Subscribe(
            GameConst::Event_TutorialView_FindTreasureTutorial,
            EventDelegate<FindTreasureCallback>(self.get(), &RadaVevLevelLogic::TutorialTipFindTreasure),
            view);
        if (!TutorialView::Open(self.get())) {
            // Without its tutorial the level must still be playable and pausable.
            Debug::LogError("RadaVevLevelLogic: the tutorial did not open");
            self->FinishTutorial();
        }
    } else if (controller->IsAcceptanceLevel()) {
        ::Subscribe(GameConst::Event_Cheat_HintAllTreasures,
                    EventDelegate<bool>(self.get(), &RadaVevLevelLogic::OnCheatHintAllTreasures), view);
        // The switch may have been turned on before this level opened. No event will announce
        // that, so the circles are put up here.
        if (IsHintAllTreasures) self->OnCheatHintAllTreasures(true);
    }
    std::weak_ptr<RadaVevLevelLogic> weak = self;
    // Started only now, so the entrance and the stage banner do not run on the player's clock. The
    // callback holds the logic weakly because the controller can outlive the screen.
    controller->StartTimer(
        [weak](int seconds) {
            if (auto s = weak.lock()) s->SetTime(seconds);
        },
        nullptr);
    self->_isEnterComplete = true;
    Olvo::OlvoSDK::ShowBanner("");
    OlvoSDKService::TryShowInterAD(GameAnalytics::category_iads_main_start);
}

void RadaVevLevelLogic::SetTime(int seconds) {
    if (RadaVevLevelView* view = _view.Get()) view->UpdateTime(TimeUtil::GetTimeLabel_MinSec(seconds));
}

// ------------------------------------------------------------------ finds and misses

Vec2 RadaVevLevelLogic::WorldToViewPoint(Vec3 world) const {
    RadaVevLevelController* controller = Controller();
    RadaVevLevelView* view = _view.Get();
    Camera* cam = controller ? controller->MainCamera() : nullptr;
    // Without a camera or a view the result is the zero point, which a caller cannot tell from a
    // real position.
    if (!cam || !view) return {};
    return view->ScreenToViewPoint(cam->WorldToScreenPoint(world).xy());
}

// Takes a tap on a treasure: checks it, plays the feedback, swaps the map instance for a flying
// collect item and hands over to PlayFindTreasureAnim, which does the counting.
void RadaVevLevelLogic::OnClickTreasure(Vec3 pos, const std::string& clickedId, Map::InteractionItem* item) {
    // A copy: the id may belong to the hint circle on the instance, which the click hook clears.
    const std::string treasureId = clickedId;
    auto model = Model();
    if (!model) return;
    try {
        // A treasure that is not to be found at present counts as a wrong tap, with the full
        // effect of OnClickError.
        if (!item || !model->IsCanFindTreasure(treasureId)) {
            OnClickError(pos);
            return;
        }
        // Taken while the instance is still untouched: OnClicked and the hiding come later.
        Vec2 start = WorldToViewPoint(item->transform()->position());
        if (AudioKit* audio = App::Audio()) audio->PlaySound(GameConst::Audio_TreasureClick, SoundType::UI);
        VibrationController::Instance().Vibration(HapticType::MediumImpact);
        if (EventKit* events = App::Event()) events->DispatchEvent(GameConst::Event_FindTreasure);
        item->OnClicked();

        TreasureItem* cell = _treasureItemMap.Find(treasureId);
        // The single mode lists no cells: its finds fly into the info panel instead.
        bool listless = _treasureItemMap.Count() == 0;
        if (!cell && !listless) {
            LogKit::E("TreasureItemView not found! id:" + treasureId);
            return;
        }

        RadaVevLevelView* view = _view.Get();
        GameObject* collect = nullptr;
        LoadLevelTemplate(GameConst::ResPrefab_TreasureCollectItem);
        auto it = _levelPoolDict.find(CollectPoolName);
        if (GameObjectPool* pool = it != _levelPoolDict.end() ? it->second.Get() : nullptr; pool && view)
            collect = pool->Spawn({100, 100, 0}, view->transform());
        if (TreasureCollectItem* c = collect ? collect->GetComponent<TreasureCollectItem>() : nullptr)
            c->SetFlyStartPos(Controller()->GetTreasureSprite(treasureId), start);
        else
            Debug::LogError("RadaVevLevelLogic: no collect item for " + treasureId);

        item->gameObject()->SetActive(false);
        // Read after SetFlyStartPos, so the burst follows the collect item to its start. If none
        // was spawned, the map instance's own position is used.
        Vec3 burstAt = collect ? collect->transform()->position() : item->transform()->position();
        // The burst has its own try block because the instance is already hidden: if a failed
        // effect left the method here, the find would not be counted and could not be tapped
        // again.
        try {
            UIPool::Instance()->ShowExplosion03(burstAt, ExplosionLife);
        } catch (const std::exception& e) {
            Debug::LogWarning(std::string("RadaVevLevelLogic: ") + e.what());
        }
        // The task outlasts this call, so it receives Refs that can turn null instead of raw
        // pointers.
        PlayFindTreasureAnim(shared_from_this(), treasureId, Ref<Map::InteractionItem>(item),
                             Ref<GameObject>(collect), Ref<TreasureItem>(cell))
            .Forget();
    } catch (const std::exception& e) {
        LogKit::E(e.what());
    }
}

// Counts the find first and animates afterwards: the list scrolls to the cell, the item flies
// there, the cell collects it. The parameters are taken by value because the coroutine resumes
// after the caller's variables are gone.
Task<void> RadaVevLevelLogic::PlayFindTreasureAnim(std::shared_ptr<RadaVevLevelLogic> self,
                                                   std::string treasureId, Ref<Map::InteractionItem> item,
                                                   Ref<GameObject> collectItem, Ref<TreasureItem> cell) {
    // Declared outside the try block so that an error or a cancelled flight does not lose the win:
    // the level still ends below if this find completed it.
    bool isSuccess = false;
    try {
        if (auto model = self->Model()) {
            model->FindTreasure(treasureId, item.Get());
            RadaVevLevelController* controller = self->Controller();
            // Asked directly after this find is counted, before the first wait. If the last two of
            // ten treasures are tapped in quick succession, the ninth reads false and the tenth
            // true, so LevelSuccess is called once, whichever flight lands first.
            isSuccess = controller && controller->IsLevelComplete();
        }
        RadaVevLevelView* view = self->_view.Get();
        engine::CancellationToken token = view ? view->CancellationToken() : engine::CancellationToken();
        LevelInfoWidget* info = view ? view->GetLevelInfoWidget() : nullptr;
        if (info && cell) {
            try {
                // A cancelled scroll has its own catch, so the flight and the collecting below
                // still take place.
                co_await info->ScrollMoveToTargetItem(cell.Get(), ScrollToCellDuration, token);
            } catch (const OperationCanceledException&) {
            }
        }
        TreasureCollectItem* collect =
            collectItem ? collectItem->GetComponent<TreasureCollectItem>() : nullptr;
        // Without a cell the item flies to the info panel; without either there is no flight, but
        // the find is still collected.
        Transform* target = cell ? cell->transform() : (info ? info->transform() : nullptr);
        if (collect && target) co_await collect->ClickCollectFlyAnim(target);
        co_await OnTreasureItemCollectTreasure(self, treasureId, item, cell, token);
    } catch (const OperationCanceledException&) {
        // The screen closed while the item was flying.
    } catch (const std::exception& e) {
        LogKit::E(e.what());
    }
    // Only the find that completed the level ends it, once its own flight is over.
    if (isSuccess)
        if (RadaVevLevelController* controller = self->Controller()) controller->LevelSuccess().Forget();
}

// Runs when the item has landed: updates the progress shown, removes the instance from the model's
// found treasures and lets the mode react through the cell. The caller waits for it, so the mode's
// reaction is over before the level can be ended.
Task<void> RadaVevLevelLogic::OnTreasureItemCollectTreasure(std::shared_ptr<RadaVevLevelLogic> self,
                                                            std::string treasureId,
                                                            Ref<Map::InteractionItem> item,
                                                            Ref<TreasureItem> cell,
                                                            engine::CancellationToken token) {
    auto model = self->Model();
    if (!model) {
        LogKit::E("PlayerGameModel is null!");
        co_return;
    }
    // Writes the model's current numbers instead of adding one, so when two flights overlap, the
    // first landing may already show both finds.
    if (RadaVevLevelView* view = self->_view.Get(); view && model->progress_model)
        view->SetLevelProgress(model->progress_model->treasure_find_num,
                               model->progress_model->treasure_total_num);
    model->RemoveTreasureFromFindTreasures(treasureId, item.Get());
    auto mode = self->GamePlay();
    if (!mode) co_return;
    try {
        co_await mode->OnTreasureItemCollectTreasure(cell.Get(), self->_treasureItemMap, token);
    } catch (const OperationCanceledException&) {
    }
}

void RadaVevLevelLogic::OnClickError(Vec3 pos) {
    if (AudioKit* audio = App::Audio()) audio->PlaySound(GameConst::Audio_ClickError, SoundType::UI);
    RadaVevLevelController* controller = Controller();
    auto model = Model();
    // Only the miss that uses up the allowance fails the level, and never during the tutorial.
    bool wasOut = controller && controller->IsLifeOut();
    // During the tutorial a wrong tap still sounds and leaves its mark, but it is not counted.
    if (model && !_isTutorialRunning) model->OnClickError();
    if (RadaVevLevelView* view = _view.Get()) {
        view->OnClickError(pos);
        if (model) view->UpdateLifeLabel(model->life_model.get());
    }
    // With three misses allowed, the third finds wasOut false and the life now out, and fails the
    // level. A fourth tap during the failure finds wasOut true and does not start it again.
    if (controller && model && !_isTutorialRunning && !wasOut && controller->IsLifeOut())
        controller->LevelLifeOutFail().Forget();
}

// ------------------------------------------------------------------ hints

bool RadaVevLevelLogic::OnCheckCanUseHintProp() {
    auto model = Model();
    if (!model || model->IsEnd() || !model->GetHintTreasure()) return false;
    auto it = _levelPoolDict.find(HintPoolName);
    GameObjectPool* pool = it != _levelPoolDict.end() ? it->second.Get() : nullptr;
    // A circle still on the map blocks the next hint, so a quick second press does not spend
    // another one. The button asks this before it touches the wallet. A missing pool does not
    // block.
    return !pool || pool->SpawnedCount() == 0;
}

// Shows the hint but takes nothing from the wallet; PropsItemWidget has already done that when it
// calls here. The hint event leads here too, so the treasure is looked up again and may be
// missing.
void RadaVevLevelLogic::OnHintPropClick() {
    auto model = Model();
    RadaVevLevelController* controller = Controller();
    Map::InteractionItem* item = model ? model->GetHintTreasure() : nullptr;
    if (!item || !controller) return;
    LevelHintItem::ShowHintItem(item);
    if (LevelCameraViewHandler* handler = controller->GetLevelCameraViewHandler())
        handler->MoveCameraToTreasure(item->transform()->position(), HintCameraSize, nullptr);
}

void RadaVevLevelLogic::OnCheatHintAllTreasures(bool isHint) {
    auto model = Model();
    if (!model) return;
    if (!isHint) {
        // Turned off during a review: the circles come off again.
        if (GameObject* root = GameObject::Find(LevelHintItem::RootName))
            for (LevelHintItem* circle : root->GetComponentsInChildren<LevelHintItem>(false))
                if (circle->IsShowing) circle->CloseHint();
        return;
    }
    // On a level that has ended there is nothing left to find, so no circles go up.
    if (model->IsEnd()) return;
    for (const auto& id : model->currentCanFindTreasures.Keys())
        if (TreasureListPtr list = model->currentCanFindTreasures.Find(id))
            for (auto& ref : *list)
                if (Map::InteractionItem* item = ref.Get()) LevelHintItem::ShowHintItem(item);
}

// ------------------------------------------------------------------ highlight

bool RadaVevLevelLogic::IsInView(Vec2 pos, Vec2 leftBottom, Vec2 rightTop, float bottomRatio) {
    // The bottom bar covers part of the view, so that share is cut off below. From (0, 0) to (10,
    // 20) with a ratio of 0.25 the lower limit is 5: a point at y 4 is out, one at y 5 is in, as
    // the edges count.
    float bottom = leftBottom.y + std::fabs(rightTop.y - leftBottom.y) * bottomRatio;
    return pos.x >= leftBottom.x && pos.x <= rightTop.x && pos.y >= bottom && pos.y <= rightTop.y;
}

// Also serves as the guard for HasInstanceInView, which uses the controller and the treasure list
// without checking them. Call this first, with no wait between the two.
bool RadaVevLevelLogic::SkipHighlight(TreasureItem* cell) const {
    RadaVevLevelController* controller = Controller();
    if (!cell || !controller || controller->IsTreasureFindComplete(cell->id)) return true;
    TreasureListPtr list = controller->GetTreasureList(cell->id);
    return !list || list->empty();
}

// One visible instance is enough, and the search stops there. Instances that no longer exist are
// passed over.
bool RadaVevLevelLogic::HasInstanceInView(TreasureItem* cell, Vec2 leftBottom, Vec2 rightTop) {
    RadaVevLevelView* view = _view.Get();
    float ratio = view ? view->BottomUIHeightRatio() : 0.f;
    TreasureListPtr list = Controller()->GetTreasureList(cell->id);
    for (auto& ref : *list)
        if (Map::InteractionItem* item = ref.Get())
            if (IsInView(item->transform()->position().xy(), leftBottom, rightTop, ratio)) return true;
    return false;
}

void RadaVevLevelLogic::OnCheckTreasureHighlight(TreasureItem* cell) {
    if (SkipHighlight(cell)) return;
    LevelCameraViewHandler* handler = Controller()->GetLevelCameraViewHandler();
    if (!handler) return;
    auto [leftBottom, rightTop] = handler->GetCameraEdge();
    // The result is passed on in both cases, so a cell also learns that its treasure has left the
    // view.
    cell->UpdateInCameraShow(HasInstanceInView(cell, leftBottom, rightTop));
}

// Does the same check for the whole list, with the corners the event brings. A cell that is
// already complete is skipped before its instances are searched.
void RadaVevLevelLogic::OnCameraViewChange(Vec2 leftBottom, Vec2 rightTop) {
    for (const auto& [id, ref] : _treasureItemMap) {
        TreasureItem* cell = ref.Get();
        if (SkipHighlight(cell)) continue;
        cell->UpdateInCameraShow(HasInstanceInView(cell, leftBottom, rightTop));
    }
}

// ------------------------------------------------------------------ stages, tutorial, pause, cheats

void RadaVevLevelLogic::OnStageComplete() {
    auto model = Model();
    RadaVevLevelView* view = _view.Get();
    if (!model || !view) return;
    if (model->progress_model)
        view->SetLevelProgress(model->progress_model->treasure_find_num,
                               model->progress_model->treasure_total_num);
    // Not awaited, unlike the banner at the entrance, because nothing here has to follow it.
    view->ShowStageComplete(model).Forget();
}

// Picks the findable instance nearest the middle of the map, or null if there is none. Squared
// distances are enough for comparing: from a centre at (0, 0), an item at (3, 4) gives 25 and
// beats one at (0, 6) with 36. On a tie the first one met stays.
Map::InteractionItem* RadaVevLevelLogic::TutorialTreasure() const {
    auto model = Model();
    RadaVevLevelController* controller = Controller();
    RadaVevSceneData* data = controller ? controller->MapSceneData() : nullptr;
    if (!model || !data) return nullptr;
    Vec2 centre = (data->mapLeftBottom + data->mapRightTop) / 2.f;
    Map::InteractionItem* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const auto& id : model->currentCanFindTreasures.Keys())
        if (TreasureListPtr list = model->currentCanFindTreasures.Find(id))
            for (auto& ref : *list) {
                Map::InteractionItem* item = ref.Get();
                if (!item) continue;
                Vec2 d = item->transform()->position().xy() - centre;
                float distance = d.x * d.x + d.y * d.y;
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best = item;
                }
            }
    return best;
}

void RadaVevLevelLogic::TutorialTipFindTreasure(FindTreasureCallback callback) {
    Map::InteractionItem* item = TutorialTreasure();
    RadaVevLevelController* controller = Controller();
    LevelCameraViewHandler* handler = controller ? controller->GetLevelCameraViewHandler() : nullptr;
    if (!item || !handler) {
        // The tutorial waits for this callback, so it is called at once when there is nothing to
        // move to. Otherwise it is handed to the camera handler.
        if (callback) callback();
        return;
    }
    handler->MoveCameraToTreasure(item->transform()->position(), TutorialCameraSize, std::move(callback));
}

void RadaVevLevelLogic::SetViewClickable(bool clickable) {
    if (RadaVevLevelView* view = _view.Get()) view->SetViewClickable(clickable);
}

// Ends the special treatment: misses count again, returning to the application opens the pause
// view, and the screen takes taps. Call it once, as each call asks for the pause subscription
// again.
void RadaVevLevelLogic::FinishTutorial() {
    _isTutorialRunning = false;
    ::Subscribe(GameConst::Event_AppPaused, EventDelegate<bool>(this, &RadaVevLevelLogic::OnAppPaused),
                _view.Get());
    SetViewClickable(true);
}

void RadaVevLevelLogic::OnBackBtnClick() {
    RadaVevLevelController* controller = Controller();
    if (controller && controller->IsLevelEnd()) return;
    // A stage level is won only once its last cell is done, seconds after the last find: a pause
    // opened meanwhile would stay hidden under the success screen.
    if (auto model = Model(); model && model->IsAllFound()) return;
    LevelLinks::OpenSync(kPauseView);
}

void RadaVevLevelLogic::OnAppPaused(bool paused) {
    // Going to the background does nothing; the pause view opens on the way back.
    if (paused) return;
    // The flag excuses a single return. If it is set, the first return clears it and the game goes
    // on; the next one opens the pause view.
    if (_isShowADSwitch2Background) {
        _isShowADSwitch2Background = false;
        return;
    }
    OnBackBtnClick();
}

void RadaVevLevelLogic::OnPauseQuitLevel() {
    if (RadaVevLevelController* controller = Controller()) controller->LevelQuitFail();
}

void RadaVevLevelLogic::OnShowPassLevelBtn(bool isShow) {
    if (RadaVevLevelView* view = _view.Get()) view->SetPassLevelBtnActive(isShow);
}

// Goes straight to success without finding the remaining treasures, so the model's counts stay as
// they are.
void RadaVevLevelLogic::OnPassLevelBtnClick() {
    if (RadaVevLevelController* controller = Controller()) controller->LevelSuccess().Forget();
}

// ------------------------------------------------------------------ leaving

void RadaVevLevelLogic::OnExit() {
    // The tutorial, cheat and highlight events are removed without asking whether this level added
    // them, so the exit does not depend on flags that may have changed since.
    Unsubscribe(GameConst::Event_ShowADSwitch2Background,
                EventDelegate<>(this, &RadaVevLevelLogic::OnShowADSwitch2Background));
    Unsubscribe(GameConst::Event_ShowADSwitch2BackgroundCancel,
                EventDelegate<>(this, &RadaVevLevelLogic::OnShowADSwitch2BackgroundCancel));
    Unsubscribe(GameConst::Event_AppPaused, EventDelegate<bool>(this, &RadaVevLevelLogic::OnAppPaused));
    Unsubscribe(GameConst::Event_RadaVevLevelView_PauseBtnClick,
                EventDelegate<>(this, &RadaVevLevelLogic::OnBackBtnClick));
    Unsubscribe(GameConst::Event_RadaVevLevelView_HintPropClick,
                EventDelegate<>(this, &RadaVevLevelLogic::OnHintPropClick));
    Unsubscribe(GameConst::Event_RadaVevLevelView_StageComplete,
                EventDelegate<>(this, &RadaVevLevelLogic::OnStageComplete));
    Unsubscribe(GameConst::Event_TutorialView_FindTreasureTutorial,
                EventDelegate<FindTreasureCallback>(this, &RadaVevLevelLogic::TutorialTipFindTreasure));
    Unsubscribe(GameConst::Event_Cheat_HintAllTreasures,
                EventDelegate<bool>(this, &RadaVevLevelLogic::OnCheatHintAllTreasures));
    Unsubscribe(GameConst::Event_CheckTreasureHighlight,
                EventDelegate<TreasureItem*>(this, &RadaVevLevelLogic::OnCheckTreasureHighlight));
    Unsubscribe(GameConst::Event_LevelCameraViewChange,
                EventDelegate<Vec2, Vec2>(this, &RadaVevLevelLogic::OnCameraViewChange));
    Unsubscribe(GameConst::Event_Level_PauseQuitLevel,
                EventDelegate<>(this, &RadaVevLevelLogic::OnPauseQuitLevel));
    // The clouds were created without a parent in the view, so closing the screen would not take
    // them along.
    DestroyClouds();
    // Items still out, such as a hint circle or a treasure in flight, go back before the
    // dictionary is cleared, because it is how this class reaches the pools.
    for (auto& [name, pool] : _levelPoolDict)
        if (GameObjectPool* p = pool.Get()) p->DespawnAll();
    _levelPoolDict.clear();
    _treasureItemMap.Clear();
}
