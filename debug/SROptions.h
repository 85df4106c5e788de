// The options container the game gives the debug console: player level, coins and hints, the debug
// clock, daily-chest progress, re-fetches of the remote configuration and of the level catalogue,
// the data reset, the interstitial timer overlay, the SDK's debug pages and the entry to the level
// review. Every property is a row (editable or read-only) and every action a button; the rows are
// grouped by category in the order of the categories' sort priorities.
//
// The container is created once a run (OnStartup) and registered with the console whether or not the
// console is enabled; the console itself starts only when the stored switch "IsOpenCheat" is 1.
// Writes come only from the console (or tests); each edit raises its change notice.
#pragma once
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "debug/DebugOption.h"
#include "engine/platform/Haptics.h"
#include "game/data/ILLanguage.h"

class SROptions : public IOptionContainer {
public:
    // Categories (caption, then sort priority; every row takes its category's priority).
    static inline const std::string CAT_Info = "基础信息";
    static constexpr int CAT_Info_Sort = INT_MAX;
    static inline const std::string CAT_Params = "玩家参数";
    static constexpr int CAT_Params_Sort = INT_MAX - 1;
    static inline const std::string CAT_Acceptance = "验收";
    static constexpr int CAT_Acceptance_Sort = INT_MAX - 2;
    static inline const std::string CAT_AD = "广告";
    static constexpr int CAT_AD_Sort = INT_MAX - 70;
    static inline const std::string CAT_Config = "配置";
    static constexpr int CAT_Config_Sort = INT_MAX - 75;
    static inline const std::string CAT_LevelCheat = "关卡";
    static constexpr int CAT_LevelCheat_Sort = INT_MAX - 80;
    static inline const std::string CAT_Time = "本地时间";
    static constexpr int CAT_Time_Sort = INT_MAX - 90;
    static inline const std::string CAT_CommonCheat = "功能菜单";
    static constexpr int CAT_CommonCheat_Sort = INT_MAX - 100;

    // Reason of every wallet change the panel makes (analytics drops it).
    static constexpr const char* CheatCategory = "cheat";

    // ---- statics other parts use
    // Stored "IsOpenCheat" is 1; writing stores 1 or 0.
    static bool IsOpenCheat();
    static void SetIsOpenCheat(bool on);
    // Initialises the debug console when IsOpenCheat holds (the game root's module start-up).
    static void SROptionsCheatInit();
    static bool IsShowPassLevelCheat();
    static void SetIsShowPassLevelCheat(bool on);
    // Once a run after the first scene: creates the container and registers it with the console.
    static void OnStartup();
    static SROptions* Current() { return _current.get(); }
    // The settings popup's version taps: the switch is stored; start the console and show it.
    static void OpenPanel();

    // ---- rows
    std::string QZT_UID() const;
    void OlvoCheat_ShowDebugger();
    void OlvoCheat_ShowADStatus();
    ILLanguage CurrentLanguage() const;
    void SetCurrentLanguage(ILLanguage language);
    void UpdateRemoteConfig();
    // Deletes every stored setting and the persistent data folder, then asks the app to quit.
    void ClearGameData();

    int BLevel() const;
    // Clamped to 0 ... the number of catalogue levels (that number itself is the end position).
    void SetBLevel(int value);
    int Coin() const;
    // A negative value spends everything.
    void SetCoin(int value);
    int Hint() const;
    void SetHint(int value);

    void EnterAcceptanceView();
    bool IsHintAllTreasures() const;
    void SetIsHintAllTreasures(bool on);
    // Orthographic size of the level camera; 0 without a level.
    float CamSize() const;

    bool IsShowLevelADCheat() const;
    void SetIsShowLevelADCheat(bool on);

    void FetchDebugConfig();
    void FetchReleaseConfig();

    bool IsShowPassLevelCheatToggle() const { return IsShowPassLevelCheat(); }
    void SetIsShowPassLevelCheatToggle(bool on);
    int MainDailyChestTaskIndex() const;
    void SetMainDailyChestTaskIndex(int value);
    int MainDailyPassLevelCount() const;
    // Clamped to 0 ... the current task's target - 1.
    void SetMainDailyPassLevelCount(int value);

    // The debug clock offset in seconds (the first read on a container sets it to 0 once).
    int64_t TimeOffset();
    void SetTimeOffset(int64_t seconds);
    // "Monday 9:5": day of the week, hour and minute of the game clock, unpadded.
    const std::string& GameTime() const { return _gameTime; }
    int Offset() const { return offset; }
    void SetOffset(int step) { offset = step; }
    void RefreshGameTime();
    void AddOffset();
    void MinusOffset();
    void ResetOffset();

    void ShowChestView();
    void ShowRate();
    engine::HapticType Haptic() const { return _haptic; }
    void SetHaptic(engine::HapticType kind);
    void PlayVibration();

    // ---- change notices
    PropertyChangedEvent PropertyChanged;         // the container's own (sender, name)
    PropertyChangedEvent StandardPropertyChanged; // the notification interface's, which the console hears
    void OnPropertyChanged(const std::string& propertyName);

    // IOptionContainer
    std::vector<DebugOption> Options() override;
    PropertyChangedEvent& PropertyChangedNotice() override { return StandardPropertyChanged; }

    // The text of a game-clock moment (Unix seconds) as GameTime shows it.
    static std::string GameTimeText(int64_t stamp);

    // Forgets the container (tests, a new run in the same process).
    static void ResetForTests();

    int offset = 0;
    bool _initTimeOffset = false;

private:
    std::string _gameTime;
    engine::HapticType _haptic = engine::HapticType::MediumImpact;
    static inline std::unique_ptr<SROptions> _current;
    void ChangeProp(int itemId, int current, int value, const std::string& notice);
    void FetchLevelConfig(bool debug);
};
