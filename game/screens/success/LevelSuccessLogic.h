// What the level-success screen does: a queue of steps run one after another (the preview pop, the
// daily-chest bar fill, the chest popup when the chest is full, the rate prompt when it is due, the
// buttons), the download of the next level when it is not on the device (retried while the screen
// lives), and the two ways out: Next unloads the passed level and loads the next one, Home goes back
// to the home screen. A popup step holds the queue until its popup reports that it is done.
//
// Everything the screen started (download handlers, the retry, its steps) ends with the screen.
#pragma once
#include <functional>
#include <list>
#include <memory>
#include <string>

#include "engine/async/Task.h"
#include "engine/core/Object.h"
#include "framework/ui/BaseLogic.h"
#include "game/data/LevelFile.h"

class LevelSuccessView;
class MainDBItemConfig;
class DownloadTask;

class LevelSuccessLogic : public BaseLogic {
public:
    // One step: starts its work and returns the task doing it.
    using QueueAction = std::function<engine::Task<void>()>;

    // The information line written when the queue has run out.
    static constexpr const char* QueueDoneLog = "结算行为链播放完成！！";

    explicit LevelSuccessLogic(LevelSuccessView* view);
    ~LevelSuccessLogic() override;

    void OnBeforeStart() override {}
    void OnEnter() override;
    void OnRefresh() override {}
    void OnEnable() override;
    void OnExit() override;
    void OnDestroy() override;

    // Starts the next step, or logs that the queue is done.
    void PlayNextQueueAction();
    void PreviewLoadCurrentLevel();
    void OnNextBtnClick();
    void OnHomeBtnClick();
    void OnReceiveChest();
    // Back to the home screen: unloads the level, opens home, closes the level and success screens.
    static engine::Task<bool> BackHomeView();

    int CurrentLevel() const { return _currentLevel; }
    const std::shared_ptr<MainDBItemConfig>& CurrentLevelItemConfig() const {
        return _currentLevelItemConfig;
    }
    const std::shared_ptr<DownloadTask>& CurrentLevelDownloadTask() const { return _download.Task(); }
    size_t QueueCount() const { return _queueHandlerActions.size(); }
    // The bar's numbers as the enter step computed them.
    int TargetPassLevel() const { return _targetPassLevel; }
    int CurrentShowLevel() const { return _currentShowLevel; }

private:
    void SubscribeEvents();
    void UnsubscribeEvents();
    void InitQueue(bool complete, bool canRate);
    // The download queue itself puts the file in place; Next finds it there.
    void DownloadCurrentLevel();
    void LoadNextLevel(const std::string& path, bool isPackage);
    void SetBar(int count, int target);

    static engine::Task<void> PreviewPop(engine::Ref<LevelSuccessView> view);
    static engine::Task<void> BarFill(engine::Ref<LevelSuccessView> view, int shown, int target);
    static engine::Task<void> ChestPopup(engine::Ref<LevelSuccessView> view);
    static engine::Task<void> RatePrompt(engine::Ref<LevelSuccessView> view);
    static engine::Task<void> ShowButtons(engine::Ref<LevelSuccessView> view);
    static engine::Task<void> LoadNextLevelTask(std::shared_ptr<MainDBItemConfig> record, std::string path,
                                                bool isPackage);
    // After a step's own work: the queue goes on when the screen is still there.
    static void MoveOn(const engine::Ref<LevelSuccessView>& view);

    engine::Ref<LevelSuccessView> _view;
    int _currentLevel = 0;
    std::shared_ptr<MainDBItemConfig> _currentLevelItemConfig;
    std::list<QueueAction> _queueHandlerActions;
    int _targetPassLevel = 0;
    int _currentShowLevel = 0;
    LevelDownload _download;
    bool _entered = false;
    // Set by the first Next or Home that leaves: a second tap while the first one runs does nothing.
    bool _leaving = false;
};
