/*
 * Drives the screen as a chain: OnEnter fixes the bar's numbers and builds the queue,
 * PlayNextQueueAction starts one step, and the step's end starts the next. Plain steps do this
 * through MoveOn, while an opened popup holds the chain until the play-next event arrives. The
 * steps are static coroutines that hold the view by Ref and look it up again after a wait, so the
 * screen may go at any time. Beside the chain, PreviewLoadCurrentLevel picks the record that Next
 * will load or download, and _leaving lets only one way out run.
 */
#include "game/screens/success/LevelSuccessLogic.h"

#include <exception>
#include <string>
#include <vector>

#include "delivery/DownloadTask.h"
#include "engine/async/CancellationToken.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "framework/audio/AudioKit.h"
#include "framework/core/App.h"
#include "framework/core/EventKit.h"
#include "framework/core/LogKit.h"
#include "framework/ui/UIKit.h"
#include "game/data/GameConst.h"
#include "game/data/ILUtil.h"
#include "game/data/MainDBItemConfig.h"
#include "game/data/MainDailyChestData.h"
#include "game/data/MainDailyChestRemoteConfig.h"
#include "game/data/MainLevelDBJsonConfig.h"
#include "game/data/PlayerData.h"
#include "game/data/RateRemoteConfig.h"
#include "game/data/RemoteConfig.h"
#include "game/level/LevelLinks.h"
#include "game/level/RadaVevLevelController.h"
#include "game/screens/chest/ChestRewardView.h"
#include "game/screens/home/HomeView.h"
#include "game/screens/popups/DownloadProgressTipView.h"
#include "game/screens/preview/ScenePreviewWidget.h"
#include "game/screens/success/LevelSuccessView.h"

using namespace engine;

namespace {
// The rate prompt is opened by its registered name, so this screen does not depend on its class.
constexpr const char* kRateView = "RateView";

// The view while it is there and not about to go.
LevelSuccessView* Alive(const Ref<LevelSuccessView>& view) {
    LevelSuccessView* v = view.Get();
    return v && !v->IsDestroyPending() ? v : nullptr;
}

std::string Fraction(int count, int target) {
    return std::to_string(count) + "/" + std::to_string(target);
}

float BarValue(int count, int target) {
    // A target of zero or less counts as full, which also avoids dividing by zero. The casts keep
    // the fraction: 3 of 5 gives 0.6, where integer division would give 0. The result is not
    // clamped here.
    return target > 0 ? static_cast<float>(count) / static_cast<float>(target) : 1.f;
}

std::shared_ptr<MainDailyChestRemoteConfig> ChestConfig() {
    return RemoteConfig::GetConfig<MainDailyChestRemoteConfig>();
}
} // namespace

LevelSuccessLogic::LevelSuccessLogic(LevelSuccessView* view) : _view(view) {}

LevelSuccessLogic::~LevelSuccessLogic() {
    // The event delegates are built on this object's plain pointer, so the event kit is told
    // before the object goes, whether or not the exit step ran.
    if (EventKit* events = App::Event()) events->TargetDestroyed(this);
}

// ------------------------------------------------------------------ enter and exit

void LevelSuccessLogic::OnEnter() {
    _entered = true;
    SubscribeEvents();
    PreviewLoadCurrentLevel();
    LevelSuccessView* view = _view.Get();
    if (ScenePreviewWidget* preview = view ? view->scenePreviewWidget.Get() : nullptr)
        preview->InitRatioFitterScreen();

    const MainDailyChestData& chest = MainDailyChestData::Instance();
    const int target = ChestConfig()->GetChestTargetPassLevel(chest.main_daily_chest_task_index);
    const bool complete = chest.IsCompleteCurrentChestTask();
    // The passed level is already counted: the bar starts one level short and fills by one.
    const int shown = (complete ? target : chest.pass_level_count) - 1;
    // Example: with a target of 5 and 3 levels passed, shown is 2 and the bar later fills from 2/5
    // to 3/5. With the chest complete, shown is 4 whatever the count says, so the fill ends
    // exactly at 5/5.
    _targetPassLevel = target;
    _currentShowLevel = shown;
    SetBar(shown, target);

    const bool canRate = RateRemoteConfig::IsCanShowRate();
    // Must follow the two assignments above, because the queue copies both numbers into its bar
    // step.
    InitQueue(complete, canRate);
    PlayNextQueueAction();
}

void LevelSuccessLogic::OnEnable() {
    // An enable that comes before the enter step is ignored, as OnEnter does this work itself.
    // Later ones look the level up again, since the player's level or the catalogue may have
    // changed.
    if (_entered) PreviewLoadCurrentLevel();
}

void LevelSuccessLogic::OnExit() {
    // This can run twice for one screen, once on exit and again from OnDestroy, so whatever is
    // added here must bear being repeated.
    UnsubscribeEvents();
    _download.Stop();
}

void LevelSuccessLogic::OnDestroy() {
    // Destroyed by a path that skips the exit (all views closed at once): nothing may outlive it.
    OnExit();
    BaseLogic::OnDestroy();
}

void LevelSuccessLogic::SubscribeEvents() {
    EventKit* events = App::Event();
    LevelSuccessView* view = _view.Get();
    if (!events || !view) return;
    // This event is how a popup step hands the queue back. Each subscription in this method needs
    // its twin in UnsubscribeEvents, built from the same event, object and method.
    events->AddEvent(GameConst::Event_LevelSuccessView_PlayNextAction,
                     EventDelegate<>(this, &LevelSuccessLogic::PlayNextQueueAction), view);
    events->AddEvent(GameConst::Event_LevelSuccessView_NextBtnClick,
                     EventDelegate<>(this, &LevelSuccessLogic::OnNextBtnClick), view);
    events->AddEvent(GameConst::Event_LevelSuccessView_HomeBtnClick,
                     EventDelegate<>(this, &LevelSuccessLogic::OnHomeBtnClick), view);
    events->AddEvent(GameConst::Event_ChestView_ReceiveChest,
                     EventDelegate<>(this, &LevelSuccessLogic::OnReceiveChest), view);
}

void LevelSuccessLogic::UnsubscribeEvents() {
    // Unlike subscribing, this does not ask for the view, so the events are removed even when the
    // view has already gone.
    EventKit* events = App::Event();
    if (!events) return;
    events->RemoveEvent(GameConst::Event_LevelSuccessView_PlayNextAction,
                        EventDelegate<>(this, &LevelSuccessLogic::PlayNextQueueAction));
    events->RemoveEvent(GameConst::Event_LevelSuccessView_NextBtnClick,
                        EventDelegate<>(this, &LevelSuccessLogic::OnNextBtnClick));
    events->RemoveEvent(GameConst::Event_LevelSuccessView_HomeBtnClick,
                        EventDelegate<>(this, &LevelSuccessLogic::OnHomeBtnClick));
    events->RemoveEvent(GameConst::Event_ChestView_ReceiveChest,
                        EventDelegate<>(this, &LevelSuccessLogic::OnReceiveChest));
}

// Sets the bar and its text at once, without animation; BarFill is the animated way.
void LevelSuccessLogic::SetBar(int count, int target) {
    LevelSuccessView* view = _view.Get();
    if (!view) return;
    if (Slider* bar = view->sld_chest.Get()) bar->SetValue(BarValue(count, target));
    if (Text* text = view->txt_slider_progress.Get()) text->SetText(Fraction(count, target));
}

void LevelSuccessLogic::OnReceiveChest() {
    // The chest record heard the event first and moved on to its next task.
    const MainDailyChestData& chest = MainDailyChestData::Instance();
    // Reads the index afresh, so the bar shows the new task: a record now at 0 with a target of 7
    // gives "0/7" and an empty bar. The numbers stored by OnEnter stay as they were.
    SetBar(chest.pass_level_count, ChestConfig()->GetChestTargetPassLevel(chest.main_daily_chest_task_index));
}

// ------------------------------------------------------------------ the queue

void LevelSuccessLogic::InitQueue(bool complete, bool canRate) {
    // The steps capture the view's Ref and copies of the numbers, never this object, because a
    // started step can still be waiting when the logic is gone.
    Ref<LevelSuccessView> view = _view;
    const int shown = _currentShowLevel;
    const int target = _targetPassLevel;
    _queueHandlerActions.clear();
    _queueHandlerActions.push_back([view] { return PreviewPop(view); });
    _queueHandlerActions.push_back([view, shown, target] { return BarFill(view, shown, target); });
    // The queue has three to five steps. A full chest without a rate prompt gives four: pop, bar,
    // chest, buttons. The buttons come last, so they grow only after the popups have let the queue
    // go on.
    if (complete) _queueHandlerActions.push_back([view] { return ChestPopup(view); });
    if (canRate) _queueHandlerActions.push_back([view] { return RatePrompt(view); });
    _queueHandlerActions.push_back([view] { return ShowButtons(view); });
}

void LevelSuccessLogic::PlayNextQueueAction() {
    // The normal end: the button step moves on like any other and finds nothing left. A play-next
    // event that comes later also ends here.
    if (_queueHandlerActions.empty()) {
        LogKit::I(QueueDoneLog);
        return;
    }
    // The step leaves the queue before it starts. One that finishes without waiting calls back
    // into this method at once, and would be started again if it were still at the front. The
    // local copy may go while the task runs, as the static coroutines keep their arguments in
    // their own frames.
    QueueAction action = std::move(_queueHandlerActions.front());
    _queueHandlerActions.pop_front();
    try {
        Task<void> step = action();
        // A step that failed before its first wait failed while starting: the queue stops there.
        if (step.IsCompleted() && step.IsFaulted()) step.GetResult();
        // From here the task is detached: a failure after its first wait does not reach the
        // handler below.
        step.Forget();
    } catch (const std::exception& e) {
        LogKit::E(std::string("PlayNextQueueAction: ") + e.what());
    }
}

// Finds the logic through the view, since the steps have no object of their own. A step must call
// this at most once, or two later steps would run side by side.
void LevelSuccessLogic::MoveOn(const Ref<LevelSuccessView>& view) {
    if (LevelSuccessView* v = Alive(view))
        if (LevelSuccessLogic* logic = v->Logic()) logic->PlayNextQueueAction();
}

Task<void> LevelSuccessLogic::PreviewPop(Ref<LevelSuccessView> view) {
    LevelSuccessView* v = Alive(view);
    if (!v) co_return;
    // The token ties the wait to the view's life, so a destroyed screen does not leave the step
    // waiting for an animation.
    CancellationToken token = GetCancellationTokenOnDestroy(v);
    if (ScenePreviewWidget* preview = v->scenePreviewWidget.Get()) {
        Transform* frame = preview->transform();
        // Stops animations already running on the frame, so they do not pull at the same scale.
        // The pop then takes 0.15 s: 0.07 up to full size, 0.04 slightly beyond it and 0.04 back.
        DOKill(frame);
        Sequence pop = DOTween::Sequence()
                           .Append(DOScale(frame, 1.f, 0.07f))
                           .Append(DOScale(frame, 1.02f, 0.04f))
                           .Append(DOScale(frame, 1.f, 0.04f))
                           .SetTarget(v);
        co_await pop.AsTask(token);
    }
    // The plain pointer from before the wait may be stale by now, so the view is looked up again
    // through its Ref.
    v = Alive(view);
    if (!v) co_return;
    if (GameObject* light = v->obj_guang01.Get()) light->SetActive(true);
    MoveOn(view);
}

// Takes about 1.24 s: 0.5 for the bar to grow in and 0.744 for it to fill by one level. The text
// changes only when the fill has arrived, from "2/5" to "3/5" for instance. Without a bar, the
// sound and the text are skipped too and the queue goes straight on.
Task<void> LevelSuccessLogic::BarFill(Ref<LevelSuccessView> view, int shown, int target) {
    LevelSuccessView* v = Alive(view);
    if (!v) co_return;
    CancellationToken token = GetCancellationTokenOnDestroy(v);
    if (Slider* bar = v->sld_chest.Get()) {
        co_await DOScale(bar->transform(), 1.f, 0.5f).AsTask(token);
        v = Alive(view);
        if (!v) co_return;
        if (AudioKit* audio = App::Audio()) audio->PlaySound(GameConst::Audio_ProgressBar, SoundType::UI);
        co_await DOValue(bar, BarValue(shown + 1, target), 0.744f).AsTask(token);
        v = Alive(view);
        if (!v) co_return;
        if (Text* text = v->txt_slider_progress.Get()) text->SetText(Fraction(shown + 1, target));
    }
    MoveOn(view);
}

Task<void> LevelSuccessLogic::ChestPopup(Ref<LevelSuccessView> view) {
    LevelSuccessView* v = Alive(view);
    if (!v) co_return;
    const MainDailyChestTask& task =
        ChestConfig()->GetChestTask(MainDailyChestData::Instance().main_daily_chest_task_index);
    // The picture's place and size are read before the popup opens, while the view is known to be
    // there. Without a picture both keep their default values.
    Vec3 chestPos;
    Vec2 chestSize;
    if (Image* chest = v->imgChest.Get()) {
        chestPos = chest->transform()->position();
        Rect r = chest->rectTransform()->rect();
        chestSize = {r.width, r.height};
    }
    // The popup receives these by position, so the order is part of the agreement with it:
    // multipliers, coins, place, size.
    UIArgs args;
    args.emplace_back(task.mul_arr);
    args.emplace_back(task.coin);
    args.emplace_back(chestPos);
    args.emplace_back(chestSize);
    UIKit* kit = App::UI();
    // Stays null both without a UI kit and when the opening yields no view, so one test below
    // covers the two cases.
    ChestRewardView* popup = nullptr;
    if (kit) popup = co_await kit->OpenAsync<ChestRewardView>(std::move(args));
    // The popup moves the queue on when it is done; one that never opened never will, and the
    // player would be left without buttons.
    if (!popup) {
        LogKit::E("LevelSuccessLogic: the chest popup did not open; the queue goes on without it");
        MoveOn(view);
    }
}

Task<void> LevelSuccessLogic::RatePrompt(Ref<LevelSuccessView> view) {
    bool opened = false;
    try {
        co_await LevelLinks::OpenAsync(kRateView);
        // Success is judged by the absence of an exception, unlike the chest step, which looks at
        // the returned view. Once this is set, the step ends without moving on and the prompt's
        // own event must do it.
        opened = true;
    } catch (const std::exception& e) {
        LogKit::E(std::string("LevelSuccessLogic: the rate prompt did not open (") + e.what() +
                  "); the queue goes on without it");
    }
    if (!opened) MoveOn(view);
}

Task<void> LevelSuccessLogic::ShowButtons(Ref<LevelSuccessView> view) {
    LevelSuccessView* v = Alive(view);
    if (!v) co_return;
    CancellationToken token = GetCancellationTokenOnDestroy(v);
    Sequence buttons = DOTween::Sequence();
    if (Button* next = v->btn_next.Get()) buttons.Append(DOScale(next->transform(), 1.f, 0.5f));
    // With both buttons the sequence lasts 1.5 s and Home starts growing after 1 s, half a second
    // after Next is full size. The pause stays even if Next is missing.
    buttons.AppendInterval(0.5f);
    if (Button* home = v->btn_home.Get()) buttons.Append(DOScale(home->transform(), 1.f, 0.5f));
    buttons.SetTarget(v);
    co_await buttons.AsTask(token);
    MoveOn(view);
}

// ------------------------------------------------------------------ the next level

void LevelSuccessLogic::PreviewLoadCurrentLevel() {
    LevelSuccessView* view = _view.Get();
    if (!view) return;
    ScenePreviewWidget* preview = view->scenePreviewWidget.Get();
    // The passed level is still loaded behind this screen: that is the picture.
    if (preview) preview->SetPreviewStateShow();
    _currentLevel = PlayerData::Instance().b_level;
    auto record = MainLevelDBJsonConfig::Instance().GetLevelData(_currentLevel);
    Text* nextLabel = view->txt_btn_next.Get();
    Button* home = view->btn_home.Get();
    // No record means there is no further level. Next then takes over the home label, and the
    // separate home button is hidden because both would do the same. OnNextBtnClick relies on the
    // cleared record to tell this case.
    if (!record) {
        _currentLevelItemConfig = nullptr;
        if (preview) preview->SetNoMoreLevelState();
        if (nextLabel) nextLabel->SetText(ILUtil::Translate("home"));
        if (home) home->gameObject()->SetActive(false);
        return;
    }
    // Undoes the no-more-levels state, which an earlier call may have left on the buttons.
    if (nextLabel) nextLabel->SetText(ILUtil::Translate("next"));
    if (home) home->gameObject()->SetActive(true);
    // Compares the record objects, not their contents. Being enabled again with the same record
    // stops here and does not start its download a second time.
    if (record == _currentLevelItemConfig) return;
    // Stored before the download starts, because DownloadCurrentLevel takes its record from this
    // member.
    _currentLevelItemConfig = record;
    if (!LevelFile::IsOnDevice(_currentLevel, *record)) DownloadCurrentLevel();
}

void LevelSuccessLogic::DownloadCurrentLevel() {
    _download.Start(_currentLevelItemConfig);
}

void LevelSuccessLogic::OnNextBtnClick() {
    if (_leaving) return;
    if (!_currentLevelItemConfig) {
        // _leaving is still unset at this point, as OnHomeBtnClick has its own guard and would
        // otherwise ignore the call.
        OnHomeBtnClick();
        return;
    }
    // Asks the device on each tap, so a download that finished since the last look is used at
    // once.
    if (LevelFile::IsOnDevice(_currentLevel, *_currentLevelItemConfig)) {
        LoadNextLevel(LevelFile::PathOf(_currentLevel, *_currentLevelItemConfig),
                      LevelFile::IsPackaged(_currentLevel));
        return;
    }
    // A record that is not on its way (none yet, or one that failed and waits for its retry) would
    // leave the popup waiting on nothing: the download is queued again now.
    const std::shared_ptr<DownloadTask>& task = _download.Task();
    if (!_download.IsOnItsWay()) DownloadCurrentLevel();
    // The reference reads the download's current task, so after a restart this tests the new one.
    // If there is still none, the tap has no further effect.
    if (!task) return;
    Ref<LevelSuccessView> view = _view;
    // When the download succeeds, the tap is played again and now finds the file on the device.
    // _leaving stays unset during the wait, so the player can still go home; the replayed tap then
    // stops at the guard.
    std::function<void(std::string)> onSuccess = [view](std::string) {
        if (LevelSuccessView* v = Alive(view))
            if (LevelSuccessLogic* logic = v->Logic()) logic->OnNextBtnClick();
    };
    if (UIKit* kit = App::UI()) kit->OpenSync<DownloadProgressTipView>({task, onSuccess});
}

void LevelSuccessLogic::OnHomeBtnClick() {
    if (_leaving) return;
    _leaving = true;
    BackHomeView().Forget();
}

void LevelSuccessLogic::LoadNextLevel(const std::string& path, bool isPackage) {
    // Set before the task starts, so a second tap during the unload cannot begin another load.
    // Nothing here resets it, because the screen is closed at the end.
    _leaving = true;
    LoadNextLevelTask(_currentLevelItemConfig, path, isPackage).Forget();
}

// The record and path are taken by value: the task is detached and outlives its caller, so
// references could dangle after the first wait.
Task<void> LevelSuccessLogic::LoadNextLevelTask(std::shared_ptr<MainDBItemConfig> record, std::string path,
                                                bool isPackage) {
    auto& controller = RadaVevLevelController::Instance();
    co_await controller.UnloadLevel(true);
    controller.CloseLevelView();
    // The old level is unloaded and its view closed before the new one loads. The success screen
    // closes last, so it stays open through both waits.
    co_await controller.LoadTinyLevel(record, path, isPackage, true, false);
    if (UIKit* kit = App::UI()) kit->Close<LevelSuccessView>();
}

Task<bool> LevelSuccessLogic::BackHomeView() {
    auto& controller = RadaVevLevelController::Instance();
    co_await controller.UnloadLevel(true);
    // Home opens before the level and success screens close, so there is a screen behind them when
    // they go. The kit is asked for again afterwards because a wait lies between.
    if (UIKit* kit = App::UI()) co_await kit->OpenAsync<HomeView>();
    controller.CloseLevelView();
    if (UIKit* kit = App::UI()) kit->Close<LevelSuccessView>();
    // True says that the task ran to its end, not that the home screen opened.
    co_return true;
}
