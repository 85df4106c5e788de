/*
 * Takes the player's level from a number to a running game: each show looks up its record, then
 * previews it from the device, or downloads the file first and previews it on arrival. Play enters
 * the level once the controller holds that level's preview; until then it shows download progress
 * or waits briefly and presses Play again itself. The record in _currentLevelItemConfig ties the
 * steps together: callbacks that finish late check it before acting. The preview callback and the
 * coroutines hold the page through a Ref and look it up again when they resume.
 */
#include "game/screens/home/MainLogicFragmentView.h"

#include <exception>

#include "delivery/DownloadTask.h"
#include "delivery/ResKit.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/async/CancellationTokenSource.h"
#include "engine/async/OperationCanceledException.h"
#include "framework/core/App.h"
#include "framework/core/EventKit.h"
#include "framework/core/LogKit.h"
#include "framework/ui/UIKit.h"
#include "game/data/GameConst.h"
#include "game/data/ILUtil.h"
#include "game/data/MainDBItemConfig.h"
#include "game/data/MainLevelDBJsonConfig.h"
#include "game/data/PlayerData.h"
#include "game/data/TipUtil.h"
#include "game/level/RadaVevLevelController.h"
#include "game/screens/home/ChestInfoWidget.h"
#include "game/screens/home/HomeView.h"
#include "game/screens/popups/DownloadProgressTipView.h"
#include "game/screens/preview/MainEnterCamera.h"
#include "game/screens/preview/ScenePreviewWidget.h"

using namespace engine;

VT_REGISTER_COMPONENT(MainLogicFragmentView, [](FieldReader& r, MainLogicFragmentView& c) {
    r.ReadRef("objLeftFuncList", c._objLeftFuncList);
    r.ReadRef("objRightFuncList", c._objRightFuncList);
    r.ReadRef("txtLevel", c._txtLevel);
    r.ReadRef("imgBtnPlay", c._imgBtnPlay);
    r.ReadRef("btnPlay", c._btnPlay);
    r.ReadRef("scenePreviewWidget", c._scenePreviewWidget);
    r.ReadRef("chestInfoWidget", c._chestInfoWidget);
})

namespace {
// The centre of `rect` relative to the centre of `screen`, in the screen rectangle's own units.
Vec2 CentreOffset(const RectTransform* rect, const RectTransform* screen) {
    if (!rect || !screen) return {};
    Rect r = rect->rect();
    // A rect's x and y are a corner measured from the pivot, so the centre is the corner plus half
    // the size: x = -200 with width 400 gives 0, while x = 0 with width 400 (pivot on the left
    // edge) gives 200.
    Vec3 world = rect->TransformPoint({r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0});
    Vec3 local = screen->InverseTransformPoint(world);
    Rect s = screen->rect();
    return {local.x - (s.x + s.width * 0.5f), local.y - (s.y + s.height * 0.5f)};
}
} // namespace

void MainLogicFragmentView::OnEnter(HomeView* parentView, Vec2 size) {
    FragmentViewLogic<HomeView>::OnEnter(parentView, size);
    if (Button* play = _btnPlay.Get()) {
        UIEvent<>::Listener listener(this, &MainLogicFragmentView::OnPlayBtnClick);
        // Removing the same listener first keeps one tap from running Play twice after a second
        // OnEnter, and leaves other listeners on the button in place.
        play->onClick.RemoveListener(listener);
        play->onClick.AddListener(listener);
    }
    if (ChestInfoWidget* chest = _chestInfoWidget.Get()) chest->InitWidget();
    if (ScenePreviewWidget* preview = _scenePreviewWidget.Get()) preview->InitRatioFitterScreen();
    EventKit* events = App::Event();
    if (events && parentView && !_subscribedCheat) {
        events->AddEvent(GameConst::Event_Cheat_LevelChange,
                         EventDelegate<>(this, &MainLogicFragmentView::OnCheatLevelChange), parentView);
        _subscribedCheat = true;
    }
}

void MainLogicFragmentView::EnterLevelSetWidgetActive(bool active) {
    if (ChestInfoWidget* chest = _chestInfoWidget.Get()) chest->gameObject()->SetActive(active);
    if (GameObject* left = _objLeftFuncList.Get()) left->SetActive(active);
    if (GameObject* right = _objRightFuncList.Get()) right->SetActive(active);
    if (Button* play = _btnPlay.Get()) play->gameObject()->SetActive(active);
    if (HomeView* parent = _parentView.Get()) parent->EnterLevelSetWidgetActive(active);
}

void MainLogicFragmentView::OnShowFragment() {
    EnterLevelSetWidgetActive(true);
    // b_level counts from zero: a value of 0 is shown as level 1. PreviewLoadCurrentLevel replaces
    // this text when the level has no record.
    if (Text* level = _txtLevel.Get())
        level->SetText(ILUtil::Translate("level") + " " + std::to_string(PlayerData::Instance().b_level + 1));
    if (ChestInfoWidget* chest = _chestInfoWidget.Get()) chest->RefreshWidget();
    if (ScenePreviewWidget* preview = _scenePreviewWidget.Get()) preview->gameObject()->SetActive(true);
    PreviewLoadCurrentLevel();
}

void MainLogicFragmentView::PreviewLoadCurrentLevel() {
    _currentLevel = PlayerData::Instance().b_level;
    auto record = MainLevelDBJsonConfig::Instance().GetLevelData(_currentLevel);
    ScenePreviewWidget* preview = _scenePreviewWidget.Get();
    if (!record) {
        _currentLevelItemConfig = nullptr;
        if (preview) preview->SetNoMoreLevelState();
        if (Text* level = _txtLevel.Get()) level->SetText(ILUtil::Translate("come_soon"));
        if (Image* play = _imgBtnPlay.Get()) {
            ResKit* res = App::Res();
            play->SetOverrideSprite(
                res && res->DefaultPackage()
                    ? res->LoadAsset<Sprite>(GameConst::ResSprite_ComingSoonBtnBg, GameConst::ResTag_Sprites)
                    : AssetDatabase::LoadSprite(GameConst::ResSprite_ComingSoonBtnBg));
        }
        return;
    }
    // Takes off the coming-soon picture that an earlier call may have set.
    if (Image* play = _imgBtnPlay.Get()) play->SetOverrideSprite(nullptr);
    auto& controller = RadaVevLevelController::Instance();
    // Both tests are needed: the record may be unchanged while the controller no longer previews
    // it, and then the preview has to be loaded again.
    if (record == _currentLevelItemConfig && controller.IsPreviewingLevel(record->id)) return;
    // Set before either path below, since DownloadCurrentLevel and StartPreviewLoad both read it.
    _currentLevelItemConfig = record;
    if (!LevelFile::IsOnDevice(_currentLevel, *record)) {
        if (preview) preview->SetDownloadStateShow();
        DownloadCurrentLevel();
        return;
    }
    StartPreviewLoad(LevelFile::PathOf(_currentLevel, *record), LevelFile::IsPackaged(_currentLevel));
}

void MainLogicFragmentView::StartPreviewLoad(const std::string& path, bool isPackage) {
    Ref<MainLogicFragmentView> self(this);
    // The id is copied at the start, so the callback can tell whether the page's record has
    // changed in the meantime; the Ref gives null once the page is destroyed.
    std::string levelId = _currentLevelItemConfig ? _currentLevelItemConfig->id : std::string();
    RadaVevLevelController::Instance()
        .PreviewLoadTinyLevel(_currentLevelItemConfig, path, isPackage,
                              [self, levelId] {
                                  MainLogicFragmentView* page = self.Get();
                                  // A preview that finishes after the page moved on to another level is not
                                  // this page's picture.
                                  if (!page || !page->_currentLevelItemConfig ||
                                      page->_currentLevelItemConfig->id != levelId)
                                      return;
                                  if (ScenePreviewWidget* w = page->_scenePreviewWidget.Get())
                                      w->SetPreviewStateShow();
                              })
        .Forget();
}

void MainLogicFragmentView::DownloadCurrentLevel() {
    _download.Start(_currentLevelItemConfig, [this](DownloadTask& task) { OnDownloadSuccess(task); });
}

void MainLogicFragmentView::OnDownloadSuccess(DownloadTask& task) {
    // OnExit clears the record, so a download reported after it starts no preview. The saved file
    // is loaded as a non-package one.
    if (!_currentLevelItemConfig) return;
    StartPreviewLoad(task.SavePath(), false);
}

bool MainLogicFragmentView::IsCurrentPreviewReady() const {
    ScenePreviewWidget* preview = _scenePreviewWidget.Get();
    if (!preview || !preview->IsPreviewSuccess() || !_currentLevelItemConfig) return false;
    // The frame may still show the picture of an earlier level: the controller must hold this one.
    return RadaVevLevelController::Instance().HasPreviewLoadLevel(_currentLevelItemConfig->id);
}

// Handles a press in order: no record gives a tip; a ready preview starts the zoom; a wait already
// running swallows the press; a download under way opens the progress popup; anything else waits
// for the preview. The last two come back here through WaitPreviewSuccessEnterLevel once the
// preview is ready.
void MainLogicFragmentView::OnPlayBtnClick() {
    if (!_currentLevelItemConfig) {
        TipUtil::ShowTip(ILUtil::Translate("tip/no_more_level"));
        return;
    }
    if (IsCurrentPreviewReady()) {
        // Sent before the zoom so that HomeLogic ignores the back key while the screen is leaving.
        if (EventKit* events = App::Event()) events->DispatchEvent(GameConst::Event_HomeView_ShieldBackClick);
        EnterLevelSetWidgetActive(false);
        ScenePreviewWidget* preview = _scenePreviewWidget.Get();
        HomeView* parent = _parentView.Get();
        auto* screen = parent ? dynamic_cast<RectTransform*>(parent->transform()) : nullptr;
        Vec2 screenSize = screen ? Vec2{screen->rect().width, screen->rect().height} : Vec2{};
        Vec2 centre = preview ? CentreOffset(preview->Rect(), screen) : Vec2{};
        // Copied because the callback runs later, when OnExit may already have reset both fields.
        auto record = _currentLevelItemConfig;
        int level = _currentLevel;
        MainEnterCamera::Instance()->StartEnterGame(
            preview ? preview->GetSize() : Vec2{}, screenSize,
            [record, level] {
                if (UIKit* kit = App::UI()) kit->Close<HomeView>();
                RadaVevLevelController::Instance()
                    .LoadTinyLevel(record, LevelFile::PathOf(level, *record), LevelFile::IsPackaged(level),
                                   false, false)
                    .Forget();
            },
            centre);
        return;
    }
    if (_waitingForPreview) return;
    // The progress popup is for a download still on its way; a finished one only needs its preview.
    const std::shared_ptr<DownloadTask>& task = _download.Task();
    auto onItsWay = [this, &task] {
        return task && task->ID() == _currentLevelItemConfig->id && _download.IsOnItsWay();
    };
    // One that ended without its file failed and waits for its retry: the player asked now, so it goes
    // now, under the popup, which says so if it fails again (a wait for its preview would show nothing).
    if (task && task->ID() == _currentLevelItemConfig->id && !onItsWay() &&
        !LevelFile::IsOnDevice(_currentLevel, *_currentLevelItemConfig))
        DownloadCurrentLevel();
    const bool downloading = onItsWay();
    Ref<MainLogicFragmentView> self(this);
    if (downloading) {
        std::function<void(std::string)> onSuccess = [self](std::string) {
            if (MainLogicFragmentView* page = self.Get())
                WaitPreviewSuccessEnterLevel(self, GetCancellationTokenOnDestroy(page)).Forget();
        };
        if (UIKit* kit = App::UI()) kit->OpenSync<DownloadProgressTipView>({task, onSuccess});
        return;
    }
    WaitPreviewSuccessEnterLevel(self, GetCancellationTokenOnDestroy(this)).Forget();
}

// Polls until the preview is ready, the time runs out or the page is gone, then presses Play on
// the page's behalf. It is static and takes a Ref, so the coroutine does not rely on a `this` that
// may be destroyed while it is suspended.
Task<void> MainLogicFragmentView::WaitPreviewSuccessEnterLevel(Ref<MainLogicFragmentView> page,
                                                               CancellationToken owner) {
    if (MainLogicFragmentView* p = page.Get()) p->_waitingForPreview = true;
    CancellationTokenSource timeout;
    timeout.CancelAfter(PreviewWaitSeconds);
    CancellationToken token = timeout.Token();
    bool ready = false;
    // Named, not a temporary of the co_await: GCC 12 destroys such a temporary twice, which released
    // the owner token's state early.
    auto previewReady = [page, owner] {
        MainLogicFragmentView* p = page.Get();
        // Leaves the wait as soon as the page is gone, instead of polling until the timeout.
        if (!p || owner.IsCancellationRequested()) throw OperationCanceledException();
        return p->IsCurrentPreviewReady();
    };
    try {
        co_await WaitUntil(previewReady, token);
        ready = true;
    } catch (const std::exception& e) {
        LogKit::E(std::string("WaitPreviewSuccessEnterLevel: ") + e.what());
    }
    // Looked up afresh: the page may have been destroyed during the co_await.
    MainLogicFragmentView* p = page.Get();
    if (!p) co_return;
    // Lowered after success and timeout alike, or later presses would stop at the guard in
    // OnPlayBtnClick.
    p->_waitingForPreview = false;
    if (ready) p->OnPlayBtnClick();
}

void MainLogicFragmentView::OnCheatLevelChange() {
    CheatLevelChange(Ref<MainLogicFragmentView>(this)).Forget();
}

Task<void> MainLogicFragmentView::CheatLevelChange(Ref<MainLogicFragmentView> page) {
    MainLogicFragmentView* p = page.Get();
    HomeView* parent = p ? p->_parentView.Get() : nullptr;
    // With the home screen hidden nothing is unloaded here; the next show looks up the new level.
    if (!parent || !parent->gameObject()->activeInHierarchy()) co_return;
    // The unload is awaited before the new preview starts, so that it cannot take that preview
    // away.
    co_await RadaVevLevelController::Instance().UnloadLevel(true);
    if (MainLogicFragmentView* again = page.Get()) again->PreviewLoadCurrentLevel();
}

void MainLogicFragmentView::OnExit() {
    _download.Reset();
    // A null record turns away late download and preview callbacks, and makes the next show load
    // afresh, since the early return in PreviewLoadCurrentLevel no longer matches.
    _currentLevelItemConfig = nullptr;
    _currentLevel = 0;
    if (EventKit* events = App::Event())
        events->RemoveEvent(GameConst::Event_Cheat_LevelChange,
                            EventDelegate<>(this, &MainLogicFragmentView::OnCheatLevelChange));
    _subscribedCheat = false;
}

void MainLogicFragmentView::OnDestroy() {
    // Covers a page destroyed without an earlier OnExit, so that the cheat event keeps no delegate
    // to it; after one, the fields are simply reset again.
    OnExit();
}
