// The game's one table of shared names and numbers: event-bus ids, storage keys, asset addresses,
// resource tags, pool names and tuning values, plus a few lookups over them. Nothing here changes at
// run time; the CDN origin is a setting ("cdn.origin") read when asked, never a compiled-in host.
#pragma once
#include <string>
#include <string_view>

#include "game/data/EPropId.h"

// Every event id's value is its member's name; the macro keeps the two from drifting apart.
#define VT_GAME_EVENT(name) static inline const std::string name = #name

// Holds only static members and is used without an instance. The strings are inline objects that
// live as long as the program, so passing one as a const std::string& copies nothing, and the
// constexpr numbers can be used where the compiler needs a constant.
class GameConst {
public:
    // Audio files.
    static inline const std::string Bgm = "Assets/VantorelleGame/Bundles/Audio/Music/bgm.mp3";
    // These are full asset addresses, extension included. The sounds mix wav, ogg and mp3, so an
    // extension cannot be worked out from the member name and has to be changed here when a file
    // changes format.
    static inline const std::string Audio_BoxOpen =
        "Assets/VantorelleGame/Bundles/Audio/Sound/audio_box_open.wav";
    static inline const std::string Audio_BoxPopup =
        "Assets/VantorelleGame/Bundles/Audio/Sound/audio_box_popup.wav";
    static inline const std::string Audio_BtnClick =
        "Assets/VantorelleGame/Bundles/Audio/Sound/audio_btn_click.ogg";
    static inline const std::string Audio_ClickError =
        "Assets/VantorelleGame/Bundles/Audio/Sound/audio_click_error.wav";
    static inline const std::string Audio_CoinCollect =
        "Assets/VantorelleGame/Bundles/Audio/Sound/audio_coin_collect.wav";
    // The file is named after the sound and the member after its use, so a search for the file
    // name will not lead to the code that plays it. The same holds for Audio_StageNodeHit below.
    static inline const std::string Audio_StageNodeStartFly =
        "Assets/VantorelleGame/Bundles/Audio/Sound/audio_digital_flight_sfx.wav";
    static inline const std::string Audio_StageNodeHit =
        "Assets/VantorelleGame/Bundles/Audio/Sound/audio_digital_hit_sfx.wav";
    static inline const std::string Audio_GetProp =
        "Assets/VantorelleGame/Bundles/Audio/Sound/audio_get_prop.mp3";
    static inline const std::string Audio_Hint = "Assets/VantorelleGame/Bundles/Audio/Sound/audio_hint.ogg";
    static inline const std::string Audio_LevelFail =
        "Assets/VantorelleGame/Bundles/Audio/Sound/audio_level_fail.mp3";
    static inline const std::string Audio_LevelSuccess =
        "Assets/VantorelleGame/Bundles/Audio/Sound/audio_level_success.wav";
    static inline const std::string Audio_PeriodSuccess =
        "Assets/VantorelleGame/Bundles/Audio/Sound/audio_period_success.wav";
    static inline const std::string Audio_ProgressBar =
        "Assets/VantorelleGame/Bundles/Audio/Sound/audio_progress_bar.wav";
    static inline const std::string Audio_TreasureClick =
        "Assets/VantorelleGame/Bundles/Audio/Sound/audio_treasure_click.ogg";
    static inline const std::string Audio_TreasureCollect =
        "Assets/VantorelleGame/Bundles/Audio/Sound/audio_treasure_collect.ogg";

    // Resource tags.
    static inline const std::string ResTag_Sprites = "Sprites";
    // A tag is a bare word, not a path, and cannot stand in for one of the addresses.
    static inline const std::string ResTag_Level = "Level";
    static inline const std::string ResTag_Config = "Config";
    static inline const std::string ResTag_Props = "Props";
    static inline const std::string ResTag_Effects = "Effects";

    // Other asset addresses.
    static inline const std::string ResPrefab_TreasureItem =
        "Assets/VantorelleGame/Bundles/Prefab/ViewWidgets/Level/TreasureItem.prefab";
    static inline const std::string ResPrefab_TreasureCollectItem =
        "Assets/VantorelleGame/Bundles/Prefab/ViewWidgets/Level/TreasureCollectItem.prefab";
    static inline const std::string ResPrefab_LevelHintItem =
        "Assets/VantorelleGame/Bundles/Prefab/ViewWidgets/Level/LevelHintItem.prefab";
    static inline const std::string ResPrefab_LevelErrorItem =
        "Assets/VantorelleGame/Bundles/Prefab/ViewWidgets/Level/LevelErrorItem.prefab";
    static inline const std::string ResPrefab_BottomCloud =
        "Assets/VantorelleGame/Bundles/Prefab/ViewWidgets/Level/BottomCloud.prefab";
    // The picture's file name does not mention its use: this address ends in
    // MainUI_btn_green_ashes.png.
    static inline const std::string ResSprite_ComingSoonBtnBg =
        "Assets/VantorelleGame/Bundles/UI/home/MainUI_btn_green_ashes.png";
    static inline const std::string ResIcon_PropCoin =
        "Assets/VantorelleGame/Bundles/UI/props/props_coin.png";
    static inline const std::string ResIcon_PropHint =
        "Assets/VantorelleGame/Bundles/UI/props/props_hint.png";

    // Storage keys of the records.
    static inline const std::string StorageKey_Player_Coin = "PlayerData_coin";
    // Saved values are found by this exact text. Changing a key leaves the value saved under the
    // old text unread, so the player would start again from the default. Unlike the event ids, the
    // text is written by hand and differs from the member name, so a member can be renamed without
    // touching saved data.
    static inline const std::string StorageKey_Player_Hint = "PlayerData_hint";
    // The storage text is "blevel", while Event_PlayerCounterChange names its counter "b_level";
    // the two spellings are not interchangeable. The same goes for "bplay" and "b_play" in the
    // next key.
    static inline const std::string StorageKey_Player_BLevel = "PlayerData_blevel";
    static inline const std::string StorageKey_Player_BPlay = "PlayerData_bplay";
    static inline const std::string StorageKey_Player_Life = "PlayerData_life";
    static inline const std::string StorageKey_Player_RemoveAD = "PlayerData_remove_ad";
    static inline const std::string StorageKey_Player_New_User_Tutorial = "PlayerData_new_user_tutorial";
    // The part before the first underscore groups the keys by record: PlayerData, SettingData,
    // RateData, LocalData and MainDailyChestData. It also keeps equal endings apart, such as a
    // time in two records.
    static inline const std::string StorageKey_Setting_Sound = "SettingData_sound";
    static inline const std::string StorageKey_Setting_Music = "SettingData_music";
    static inline const std::string StorageKey_Setting_Vibration = "SettingData_vibration";
    static inline const std::string StorageKey_Rate_IsFinish = "RateData_is_finish_rate";
    static inline const std::string StorageKey_Rate_Timestamp = "RateData_timestamp";
    static inline const std::string StorageKey_Local_InterstitialTime = "LocalData_interstitial_time";
    static inline const std::string StorageKey_Local_LastPlayLevelName = "LocalData_last_play_level_name";
    static inline const std::string StorageKey_Local_CurrentLevelPlayCount =
        "LocalData_current_level_play_count";
    // The three chest values are separate entries, so writing one does not write the others.
    static inline const std::string StorageKey_MainChest_Time = "MainDailyChestData_time";
    static inline const std::string StorageKey_MainChest_TaskIndex = "MainDailyChestData_task_index";
    static inline const std::string StorageKey_MainChest_PassLevelCount =
        "MainDailyChestData_pass_level_count";

    // Switch and numbers.
    static constexpr bool IsEnablePlayerLife = false;
    // This and Value_CacheLevelNum are both 2 but independent; changing one leaves the other as it
    // is.
    static constexpr int Value_PackageLevelNum = 2;
    static constexpr int Value_CacheLevelNum = 2;
    static constexpr int Value_PlayerMaxLife = 5;
    // In seconds: 15 * 60 = 900. At that rate, Value_PlayerMaxLife lives come to 5 * 900 = 4500
    // seconds, or 75 minutes.
    static constexpr int Value_RecoverOneLifeTime = 15 * 60; // 15 x TimeUtil::MIN_TO_SECOND
    // Equal to the built-in price of one hint, so 100 coins pay for exactly one hint unless a
    // published price differs.
    static constexpr int Value_PlayerDefaultCoin = 100;
    static constexpr int Value_PlayerDefaultHint = 2;
    static constexpr int Value_OpenCheatClickNum = 7;
    // GameValueConfig::InitConfig writes its own 100 for the built-in price, so changing this
    // constant alone does not change that one. GetHintCostCoinNum gives the price from the remote
    // configuration.
    static constexpr int Value_HintExchangeCostCoin = 100;
    // Secure origin of the level CDN, no trailing slash. Setting "cdn.origin".
    static std::string Value_CDN();
    // Scheme and host only, so a path joined to it has to bring its own leading slash.
    static inline const std::string DefaultCdnOrigin = "https://cdn.vantorelle.example";

    // Pool names of the UI pool.
    static inline const std::string Pool_FX_Explosion02 = "fx_particles_explosion02";
    // Pool names are plain keys with no folder or extension, unlike the asset addresses above.
    static inline const std::string Pool_FX_Explosion03 = "fx_particles_explosion03";

    // Model and application events.
    VT_GAME_EVENT(Event_FirebaseRemoteConfigFetchComplete);
    // Each of these lines declares a string whose text is the member's own name. Two events
    // therefore cannot share a value, since a repeated member name does not compile. Renaming a
    // member also renames the event, so any place that spells the text by hand would stop
    // matching.
    VT_GAME_EVENT(Event_AppPaused);
    VT_GAME_EVENT(Event_ShowADSwitch2Background);
    // The advertisement announced by Event_ShowADSwitch2Background did not show.
    VT_GAME_EVENT(Event_ShowADSwitch2BackgroundCancel);
    // Sent by ILUtil::ChangeLanguage after the new language is in place, so a handler can fetch
    // its texts again at once. It is sent for every such call, even when the language chosen is
    // the one already in use.
    VT_GAME_EVENT(Event_LanguageChange);
    VT_GAME_EVENT(Event_IncreaseMainLevel);
    // (counter, value): "b_level" or "b_play" changed.
    VT_GAME_EVENT(Event_PlayerCounterChange);
    // (category, prop id, amount, balance): a prop earned or spent through AddProp or CostProp.
    VT_GAME_EVENT(Event_PropEarned);
    VT_GAME_EVENT(Event_PropSpent);
    // Together with the next four lines but one exception in order, each EPropId member except
    // None has its own change event here: coin, life, hint, unlimited life and ad removal.
    VT_GAME_EVENT(Event_CoinChange);
    VT_GAME_EVENT(Event_LifeChange);
    VT_GAME_EVENT(Event_HintChange);
    VT_GAME_EVENT(Event_UnlimitedLifeStateChange);
    VT_GAME_EVENT(Event_RemoveADChange);
    VT_GAME_EVENT(Event_RadsADRewarded);
    VT_GAME_EVENT(Event_FlyAddItem);
    // GameForegroundCheckUtil may send this more than once for a single return, so a handler must
    // give the same result when it runs again.
    VT_GAME_EVENT(Event_GameChange2Foreground);
    VT_GAME_EVENT(Event_LifeCountDownUpdate);

    // Level events.
    VT_GAME_EVENT(Event_LevelLoading_Close);
    VT_GAME_EVENT(Event_LevelLoading_ProgressChange);
    VT_GAME_EVENT(Event_FindTreasure);
    VT_GAME_EVENT(Event_LevelCameraViewChange);
    VT_GAME_EVENT(Event_CheckTreasureHighlight);
    VT_GAME_EVENT(Event_LevelPromptsView_Close);
    // The middle part of an id names the screen it belongs to, which keeps similar buttons on
    // different screens apart.
    VT_GAME_EVENT(Event_RadaVevLevelView_HintPropClick);
    VT_GAME_EVENT(Event_RadaVevLevelView_PauseBtnClick);
    VT_GAME_EVENT(Event_RadaVevLevelView_PassLevelBtnClick);
    VT_GAME_EVENT(Event_RadaVevLevelView_StageComplete);
    VT_GAME_EVENT(Event_Level_PauseQuitLevel);
    VT_GAME_EVENT(Event_Level_RefreshCameraViewport);
    VT_GAME_EVENT(Event_TutorialView_FindTreasureTutorial);
    VT_GAME_EVENT(Event_TutorialView_ScaleTutorial);

    // Screen events.
    VT_GAME_EVENT(Event_SettingView_BackBtnClick);
    VT_GAME_EVENT(Event_SettingView_TermsServiceBtnClick);
    VT_GAME_EVENT(Event_SettingView_PrivacyPolicyBtnClick);
    VT_GAME_EVENT(Event_SettingView_VersionBtnClick);
    VT_GAME_EVENT(Event_SettingView_VibrationToggleClick);
    // The pause screen has its own ids for the same three switches, such as
    // Event_LevelPauseView_ToggleMusic. Listening to this one does not cover the other.
    VT_GAME_EVENT(Event_SettingView_MusicToggleClick);
    VT_GAME_EVENT(Event_SettingView_SoundToggleClick);
    VT_GAME_EVENT(Event_SettingView_ContactUsItemClick);
    VT_GAME_EVENT(Event_RateView_CloseBtnClick);
    VT_GAME_EVENT(Event_RateView_SubmitBtnClick);
    VT_GAME_EVENT(Event_RateView_OKBtnClick);
    VT_GAME_EVENT(Event_RateView_OnRateStarValueChanged);
    VT_GAME_EVENT(Event_HomeView_ShieldBackClick);
    VT_GAME_EVENT(Event_HomeView_SettingBtnClick);
    VT_GAME_EVENT(Event_HomeView_CoinLabelClick);
    VT_GAME_EVENT(Event_HomeView_LifeLabelClick);
    VT_GAME_EVENT(Event_LevelSuccessView_NextBtnClick);
    VT_GAME_EVENT(Event_LevelSuccessView_HomeBtnClick);
    // A different id from Event_LevelSuccessView_NextBtnClick; a listener of one does not hear the
    // other.
    VT_GAME_EVENT(Event_LevelSuccessView_PlayNextAction);
    // Claiming with and without an advertisement are two ids, so a handler knows which button was
    // used without an argument.
    VT_GAME_EVENT(Event_ChestView_ADClaimBtnClick);
    VT_GAME_EVENT(Event_ChestView_ClaimBtnClick);
    VT_GAME_EVENT(Event_ChestView_ReceiveChest);
    VT_GAME_EVENT(Event_LevelPauseView_QuitClick);
    VT_GAME_EVENT(Event_LevelPauseView_ContinueClick);
    VT_GAME_EVENT(Event_LevelPauseView_ToggleSound);
    VT_GAME_EVENT(Event_LevelPauseView_ToggleMusic);
    VT_GAME_EVENT(Event_LevelPauseView_ToggleVibration);

    // Debug events.
    VT_GAME_EVENT(Event_Cheat_LevelChange);
    VT_GAME_EVENT(Event_Cheat_HintAllTreasures);
    VT_GAME_EVENT(Event_Cheat_PassLevel);

    // Reserved names that nothing sends or hears.
    VT_GAME_EVENT(Event_LevelPauseView_ShowView);
    VT_GAME_EVENT(Event_LevelTimeOutFailView_CloseBtnClick);
    VT_GAME_EVENT(Event_LevelTimeOutFailView_RetryBtnClick);
    VT_GAME_EVENT(Event_LevelTimeOutFailView_ADContinueBtnClick);

    // Plays the background music looped on the BGM channel (once, at start-up).
    static void PlayBgm();
    // Coins for one hint, from the "game_value_config" remote configuration.
    static int GetHintCostCoinNum();
    // "hint", "coin" or "" : the virtual-currency name of analytics earn and spend events.
    static std::string GetCurrencyName(EPropId id);
    // By the id's ending, case-sensitive: "_normal", then "_reward", then contains "_theme".
    static RadaVevLevelType GetRadaVevLevelType(std::string_view levelId);
};

#undef VT_GAME_EVENT
