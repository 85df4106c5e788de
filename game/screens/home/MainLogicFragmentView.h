// The main page of the home screen: the player's level number, the daily-chest progress, the preview
// of the level to play (loaded in preview mode, or downloaded first when its bundle is not on the
// device) and Play, which zooms from the preview into the level. It follows the player's level each
// time it is shown; a download it started is retried until it succeeds while the page lives.
#pragma once
#include <memory>
#include <string>

#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/LevelFile.h"
#include "game/screens/home/FragmentViewLogic.h"

class HomeView;
class ChestInfoWidget;
class ScenePreviewWidget;
class MainDBItemConfig;
class DownloadTask;

class MainLogicFragmentView : public FragmentViewLogic<HomeView> {
    VT_COMPONENT(MainLogicFragmentView)
public:
    // The longest the page waits for a preview to become ready before Play gives up.
    static constexpr double PreviewWaitSeconds = 2.0;

    engine::Ref<engine::GameObject> _objLeftFuncList;
    engine::Ref<engine::GameObject> _objRightFuncList;
    engine::Ref<engine::Text> _txtLevel;
    engine::Ref<engine::Image> _imgBtnPlay;
    engine::Ref<engine::Button> _btnPlay;
    engine::Ref<ScenePreviewWidget> _scenePreviewWidget;
    engine::Ref<ChestInfoWidget> _chestInfoWidget;

    std::string ScreenName() const override { return "main"; }
    void OnEnter(HomeView* parentView, engine::Vec2 size) override;
    void OnShowFragment() override;
    void OnHideFragment() override {}
    void OnExit() override;

    void PreviewLoadCurrentLevel();
    void OnPlayBtnClick();
    // Shows or hides the page's widgets with the parent's top bar (hidden while the zoom runs).
    void EnterLevelSetWidgetActive(bool active);

    int CurrentLevel() const { return _currentLevel; }
    const std::shared_ptr<MainDBItemConfig>& CurrentLevelItemConfig() const {
        return _currentLevelItemConfig;
    }
    const std::shared_ptr<DownloadTask>& CurrentLevelDownloadTask() const { return _download.Task(); }
    // True while Play waits for the preview (after a download, or while it still loads).
    bool IsWaitingForPreview() const { return _waitingForPreview; }

    void OnDestroy() override;

private:
    void DownloadCurrentLevel();
    void OnDownloadSuccess(DownloadTask& task);
    void OnCheatLevelChange();
    // The level on show is loaded in preview mode (loading ones do not count).
    bool IsCurrentPreviewReady() const;
    void StartPreviewLoad(const std::string& path, bool isPackage);
    static engine::Task<void> WaitPreviewSuccessEnterLevel(engine::Ref<MainLogicFragmentView> page,
                                                           engine::CancellationToken owner);
    static engine::Task<void> CheatLevelChange(engine::Ref<MainLogicFragmentView> page);

    int _currentLevel = 0;
    std::shared_ptr<MainDBItemConfig> _currentLevelItemConfig;
    LevelDownload _download;
    bool _waitingForPreview = false;
    bool _subscribedCheat = false;
};
