/*
 * Connects the debug panel's rows to the game's live state. Options() builds rows whose closures
 * call back into this container; a getter reads the owning singleton or static each time, and a
 * setter clamps where needed, writes there, and for many values raises OnPropertyChanged, which
 * the console hears. The container itself keeps little: the offset step, the first-read flag, the
 * game-time text and the chosen haptic. OnStartup must create and register it before the panel has
 * rows to show, and since the closures hold a plain `this`, the console has to drop the container
 * before it is destroyed.
 */
#include "debug/SROptions.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>

#include "debug/CheatGameInterADShow.h"
#include "debug/DebugConsole.h"
#include "debug/FirebaseServerHelper.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PrefsStore.h"
#include "engine/render/Camera.h"
#include "framework/core/App.h"
#include "framework/core/EventKit.h"
#include "framework/ui/UIKit.h"
#include "game/data/DebugSwitches.h"
#include "game/data/EPropId.h"
#include "game/data/GameConst.h"
#include "game/data/ILUtil.h"
#include "game/data/MainDailyChestData.h"
#include "game/data/MainDailyChestRemoteConfig.h"
#include "game/data/MainLevelDBJsonConfig.h"
#include "game/data/MainLevelDBRemoteConfig.h"
#include "game/data/PlayerData.h"
#include "game/data/RemoteConfig.h"
#include "game/data/TimeUtil.h"
#include "game/data/TipUtil.h"
#include "game/data/VibrationController.h"
#include "game/level/LevelHarness.h"
#include "game/level/screen/RadaVevLevelLogic.h"
#include "game/screens/chest/ChestRewardView.h"
#include "game/screens/rate/RateView.h"
#include "sdk/Log.h"
#include "sdk/OlvoSDK.h"
#include "sdk/OlvoSDKModel.h"
#include "sdk/QZTConfig.h"
#include "sdk/RemoteConfigManager.h"

namespace {

// The position here is the choice index of the "Haptic" row, used for its captions, its getter and
// its setter alike. The default MediumImpact is index 5. Reordering changes what an index means,
// but all three follow because they read this one table.
constexpr engine::HapticType kHaptics[] = {
    engine::HapticType::Selection,   engine::HapticType::Success,     engine::HapticType::Warning,
    engine::HapticType::Failure,     engine::HapticType::LightImpact, engine::HapticType::MediumImpact,
    engine::HapticType::HeavyImpact,
};

// With no event kit the event is dropped silently, so a setter can run before the app's services
// are up or after they are gone.
void Dispatch(const std::string& id) {
    if (EventKit* events = App::Event()) events->DispatchEvent(id);
}
void DispatchBool(const std::string& id, bool value) {
    if (EventKit* events = App::Event()) events->DispatchEvent<bool>(id, value);
}

// Gives 0 while the catalogue has no instance, which makes 0 the only level SetBLevel can store
// until then.
int CatalogueSize() {
    return MainLevelDBJsonConfig::HasInstance()
               ? static_cast<int>(MainLevelDBJsonConfig::Instance().datas.size())
               : 0;
}

} // namespace

// ------------------------------------------------------------------ statics

bool SROptions::IsOpenCheat() {
    return DebugSwitches::IsOpenCheat();
}

void SROptions::SetIsOpenCheat(bool on) {
    DebugSwitches::SetIsOpenCheat(on);
}

// The stored switch decides here: when it is off nothing is initialised, even though OnStartup may
// already have registered the container.
void SROptions::SROptionsCheatInit() {
    if (IsOpenCheat()) DebugConsole::Instance().Init();
}

bool SROptions::IsShowPassLevelCheat() {
    return DebugSwitches::IsShowPassLevelCheat();
}

void SROptions::SetIsShowPassLevelCheat(bool on) {
    DebugSwitches::SetIsShowPassLevelCheat(on);
}

// Calling it again replaces the container. The old one is taken off the console first, because the
// console is handed a raw pointer and the reset below destroys the object behind it.
void SROptions::OnStartup() {
    if (_current) DebugConsole::Instance().RemoveOptionContainer(_current.get());
    CheatGameInterADShow::IsShowLevelAD = false; // not stored: every run starts with the overlay off
    _current.reset(new SROptions());
    _current->_haptic = engine::HapticType::MediumImpact;
    DebugConsole::Instance().AddOptionContainer(_current.get());
}

// Creates the container if start-up has not done so yet, so the panel has its rows before it is
// shown. Initialisation still goes through the stored switch, so the caller must have set it
// beforehand.
void SROptions::OpenPanel() {
    if (!_current) OnStartup();
    SROptionsCheatInit();
    DebugConsole::Instance().ShowPanel();
}

// Same order as in OnStartup: unregister, then destroy. Afterwards Current() is null and the next
// OpenPanel builds a new container.
void SROptions::ResetForTests() {
    if (_current) DebugConsole::Instance().RemoveOptionContainer(_current.get());
    _current.reset();
}

// Raises both events with the same sender and name. PropertyChangedNotice() hands out the second
// one, so a setter that raised only the first would leave the console showing the old value.
void SROptions::OnPropertyChanged(const std::string& propertyName) {
    PropertyChanged.Raise(this, propertyName);
    StandardPropertyChanged.Raise(this, propertyName);
}

// ------------------------------------------------------------------ 基础信息

std::string SROptions::QZT_UID() const {
    return Olvo::QZTConfig::QZT_UID();
}

// The SDK's pages open under the panel, which steps aside for them.
void SROptions::OlvoCheat_ShowDebugger() {
    if (Olvo::OlvoSDK::ShowDebugger())
        DebugConsole::Instance().HidePanel();
    else
        engine::Debug::LogWarning("SROptions: the SDK's debugger is not ready");
}

void SROptions::OlvoCheat_ShowADStatus() {
    if (Olvo::OlvoSDK::ShowAdStatus())
        DebugConsole::Instance().HidePanel();
    else
        engine::Debug::LogWarning("SROptions: the SDK's ad status is not ready");
}

ILLanguage SROptions::CurrentLanguage() const {
    return ILUtil::CurrentLanguage;
}

// The language is switched before the notice, so a listener that reads the row again finds the new
// one.
void SROptions::SetCurrentLanguage(ILLanguage language) {
    ILUtil::ChangeLanguage(language);
    OnPropertyChanged("CurrentLanguage");
}

// Starts a one-shot wait for the fetch. The handler has to unsubscribe itself, so it lives behind
// a shared pointer that it also captures, which keeps it alive after this method returns. A failed
// fetch closes the panel too, but shows no tip.
void SROptions::UpdateRemoteConfig() {
    using Handler = Olvo::SdkEvent<bool>::Handler;
    auto self = std::make_shared<Handler>();
    *self = Handler([self](bool success) {
        Olvo::RemoteConfigManager::OnFetchCompleted.Unsubscribe(*self);
        DebugConsole::Instance().HidePanel();
        if (success) TipUtil::ShowTip("拉取最新云控配置成功");
        *self = nullptr; // the handler held itself; let it go
    });
    // Subscribed before the fetch starts, so a completion that arrives at once is not missed.
    Olvo::RemoteConfigManager::OnFetchCompleted.Subscribe(*self);
    Olvo::OlvoSDK::FetchAllRemote(true);
}

void SROptions::ClearGameData() {
    // What the SDK would write back on the way out goes first: its log file, then its record.
    Olvo::Log::CloseFile();
    Olvo::OlvoSDKModel::Instance().ResetRecord();
    // Save follows DeleteAll so that the emptied store is what gets written, before the data
    // folder is removed.
    engine::PrefsStore::DeleteAll();
    engine::PrefsStore::Save();
    const std::string folder = engine::Platform::PersistentDataPath();
    // The error_code forms return a file system failure instead of throwing, so a folder that can
    // only be partly deleted is logged and the quit below is still requested.
    std::error_code ec;
    if (!folder.empty() && std::filesystem::exists(folder, ec)) {
        std::filesystem::remove_all(folder, ec);
        if (ec)
            engine::Debug::LogError("SROptions: the data folder " + folder +
                                    " was not fully deleted: " + ec.message());
    }
    engine::Debug::Log("SROptions: game data cleared; quitting");
    engine::Engine::Instance().RequestQuit(0);
}

// ------------------------------------------------------------------ 玩家参数

int SROptions::BLevel() const {
    return PlayerData::Instance().b_level;
}

// With 120 levels in the catalogue, 500 is stored as 120 and -4 as 0. The event goes out last,
// after the level is stored, so listeners that read it see the clamped value.
void SROptions::SetBLevel(int value) {
    PlayerData::Instance().CheatSetBLevel(std::clamp(value, 0, CatalogueSize()));
    OnPropertyChanged("BLevel");
    Dispatch(GameConst::Event_Cheat_LevelChange);
}

// Turns "set to this value" into a spend or a gain, so the change passes through the wallet's own
// methods with the cheat category attached. From 250, entering 100 gives a delta of -150 and
// spends 150; entering 400 adds 150; entering -1 gives -250 and spends everything. An unchanged
// value takes the spend branch with 0. The difference is computed in 64 bits so the subtraction
// cannot overflow.
void SROptions::ChangeProp(int itemId, int current, int value, const std::string& notice) {
    const int64_t delta = value < 0 ? -static_cast<int64_t>(current) : static_cast<int64_t>(value) - current;
    const EPropId id = static_cast<EPropId>(itemId);
    if (delta <= 0)
        PlayerData::Instance().CostProp(CheatCategory, id, static_cast<int>(-delta));
    else
        PlayerData::Instance().AddProp(CheatCategory, id, static_cast<int>(delta));
    // `notice` must be the row's member name as given in Options(), since that is the name the
    // notice carries.
    OnPropertyChanged(notice);
}

int SROptions::Coin() const {
    return PlayerData::Instance().coin;
}

void SROptions::SetCoin(int value) {
    ChangeProp(static_cast<int>(EPropId::Coin), Coin(), value, "Coin");
}

int SROptions::Hint() const {
    return PlayerData::Instance().hint;
}

void SROptions::SetHint(int value) {
    ChangeProp(static_cast<int>(EPropId::Hint), Hint(), value, "Hint");
}

// ------------------------------------------------------------------ 验收

void SROptions::EnterAcceptanceView() {
    // The list opens in place of the home screen: the panel steps aside so the tester sees it.
    DebugConsole::Instance().HidePanel();
    FirebaseServerHelper::Instance().InitLevelList();
}

bool SROptions::IsHintAllTreasures() const {
    return RadaVevLevelLogic::IsHintAllTreasures;
}

// The flag is set before the event, so a listener that looks at the flag rather than the argument
// gets the same answer.
void SROptions::SetIsHintAllTreasures(bool on) {
    RadaVevLevelLogic::IsHintAllTreasures = on;
    DispatchBool(GameConst::Event_Cheat_HintAllTreasures, on);
}

float SROptions::CamSize() const {
    // The camera is looked up on every read and never kept, because it exists only while a level
    // does.
    engine::Camera* camera = LevelHarness::LevelCamera();
    return camera ? camera->orthographicSize : 0.f;
}

// ------------------------------------------------------------------ 广告

bool SROptions::IsShowLevelADCheat() const {
    return CheatGameInterADShow::IsShowLevelAD;
}

// Goes through SetLevelADShow, unlike OnStartup, which writes the flag directly.
void SROptions::SetIsShowLevelADCheat(bool on) {
    CheatGameInterADShow::SetLevelADShow(on);
    OnPropertyChanged("IsShowLevelADCheat");
}

// ------------------------------------------------------------------ 配置

void SROptions::FetchLevelConfig(bool debug) {
    auto addresses = RemoteConfig::GetConfig<MainLevelDBRemoteConfig>();
    // Copied into a string of its own, and captured by value below, so the callback depends
    // neither on the configuration object nor on this method's locals.
    const std::string url = debug ? addresses->debug : addresses->release;
    MainLevelDBJsonConfig::WithInstance([url, debug](MainLevelDBJsonConfig& catalogue) {
        // The tip and the closing of the panel sit in the completion callback, so neither happens
        // before the catalogue update reports back.
        catalogue.CheatHotUpdateConfig(url, debug, [](std::shared_ptr<MainLevelDBJsonConfig>) {
            DebugConsole::Instance().HidePanel();
            TipUtil::ShowTip("配置更新成功");
        });
    });
}

void SROptions::FetchDebugConfig() {
    FetchLevelConfig(true);
}

void SROptions::FetchReleaseConfig() {
    FetchLevelConfig(false);
}

// ------------------------------------------------------------------ 关卡

void SROptions::SetIsShowPassLevelCheatToggle(bool on) {
    // Store first, then tell the game, then the console: whoever reacts to either message by
    // reading the switch finds the new state.
    SetIsShowPassLevelCheat(on);
    DispatchBool(GameConst::Event_Cheat_PassLevel, on);
    OnPropertyChanged("IsShowPassLevelCheatToggle");
}

int SROptions::MainDailyChestTaskIndex() const {
    return MainDailyChestData::Instance().main_daily_chest_task_index;
}

// Only the lower bound is applied here: -3 becomes 0, and larger numbers are passed on as entered.
void SROptions::SetMainDailyChestTaskIndex(int value) {
    MainDailyChestData::Instance().CheatSetDailyChestTaskIndex(std::max(0, value));
    OnPropertyChanged("MainDailyChestTaskIndex");
}

int SROptions::MainDailyPassLevelCount() const {
    return MainDailyChestData::Instance().pass_level_count;
}

// The limit depends on the current task, so the task index should be set before the count. With a
// target of 5, entering 9 stores 4. The inner max keeps the upper bound from falling below 0 when
// the target is 0, as std::clamp requires its bounds in order.
void SROptions::SetMainDailyPassLevelCount(int value) {
    const int target = RemoteConfig::GetConfig<MainDailyChestRemoteConfig>()->GetChestTargetPassLevel(
        MainDailyChestData::Instance().main_daily_chest_task_index);
    // A count at or past the target would finish the task without its chest; below 0 means nothing.
    MainDailyChestData::Instance().CheatSetPassLevel(std::clamp(value, 0, std::max(0, target - 1)));
    OnPropertyChanged("MainDailyPassLevelCount");
}

// ------------------------------------------------------------------ 本地时间

int64_t SROptions::TimeOffset() {
    // The flag is raised before the reset and belongs to the container, so a new container resets
    // once more. The reset also overwrites the stored value, so an offset kept by an earlier run
    // does not survive the first read. An offset set directly before any read is wiped by that
    // read.
    if (!_initTimeOffset) {
        _initTimeOffset = true;
        SetTimeOffset(0);
    }
    return TimeUtil::CHEAT_TIME_OFFSET;
}

void SROptions::SetTimeOffset(int64_t seconds) {
    // The store takes an int, so the stored copy is limited to its range, while the running clock
    // below uses the full 64-bit value.
    engine::PrefsStore::SetInt(DebugSwitches::ProfileDayOffsetKey,
                               static_cast<int>(std::clamp<int64_t>(seconds, INT_MIN, INT_MAX)));
    TimeUtil::CHEAT_TIME_OFFSET = seconds;
}

// Splits the moment into whole days and the rest of the day. With a start of Thursday 1 January
// 1970, 0:00, the stamp 378300 is 4 days (345600) plus 32700 seconds, which gives "Monday 9:5".
std::string SROptions::GameTimeText(int64_t stamp) {
    using namespace std::chrono;
    static constexpr const char* kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                            "Thursday", "Friday", "Saturday"};
    const auto local = time_point_cast<seconds>(TimeUtil::START_TIME) + seconds(stamp);
    // floor rounds towards the past, so a moment before the start still lands in its own day: -60
    // seconds becomes 23:59 of the day before instead of a negative time.
    const auto day = floor<days>(local);
    const hh_mm_ss<seconds> clock{local - day};
    // c_encoding counts from Sunday as 0, which is why the table of names starts with Sunday.
    const unsigned weekday = year_month_weekday{day}.weekday().c_encoding();
    return std::string(kDays[weekday % 7]) + " " + std::to_string(clock.hours().count()) + ":" +
           std::to_string(clock.minutes().count());
}

// The text is a snapshot: it stays empty until the first refresh and does not advance by itself
// between refreshes.
void SROptions::RefreshGameTime() {
    _gameTime = GameTimeText(TimeUtil::GetCurrentTimeStamp());
    OnPropertyChanged("GameTime");
}

// Reads through TimeOffset(), so the one-time reset happens before the step is added and cannot
// wipe it later. With a step of 3600, two presses from 0 give 7200. The game time is refreshed
// last, once the new offset is in place.
void SROptions::AddOffset() {
    SetTimeOffset(TimeOffset() + offset);
    OnPropertyChanged("TimeOffset");
    RefreshGameTime();
}

void SROptions::MinusOffset() {
    SetTimeOffset(TimeOffset() - offset);
    OnPropertyChanged("TimeOffset");
    RefreshGameTime();
}

void SROptions::ResetOffset() {
    // Uses up the one-time reset now, so that a later first read does not reset again.
    TimeOffset(); // the first read's reset
    SetTimeOffset(0);
    OnPropertyChanged("TimeOffset");
    RefreshGameTime();
}

// ------------------------------------------------------------------ 功能菜单

void SROptions::ShowChestView() {
    // Shows the popup with the current task's reward values; nothing in this method grants the
    // reward or moves the task on.
    const MainDailyChestTask& task = RemoteConfig::GetConfig<MainDailyChestRemoteConfig>()->GetChestTask(
        MainDailyChestData::Instance().main_daily_chest_task_index);
    // The arguments are positional: the multipliers, the coins, then a zero Vec3 and a zero Vec2.
    // Changing their order or types here has to be matched in ChestRewardView.
    UIArgs args;
    args.emplace_back(task.mul_arr);
    args.emplace_back(task.coin);
    args.emplace_back(engine::Vec3{});
    args.emplace_back(engine::Vec2{});
    if (UIKit* kit = App::UI()) kit->OpenSync<ChestRewardView>(args);
}

void SROptions::ShowRate() {
    // The popup opens in its own time and nobody waits for the result, so the task is explicitly
    // let go.
    if (UIKit* kit = App::UI()) kit->OpenAsync<RateView>().Forget();
}

void SROptions::SetHaptic(engine::HapticType kind) {
    _haptic = kind;
    OnPropertyChanged("Haptic");
}

// Plays the kind picked in the "Haptic" row; choosing a kind there does not play it.
void SROptions::PlayVibration() {
    VibrationController::Instance().Vibration(_haptic);
}

// ------------------------------------------------------------------ rows

std::vector<DebugOption> SROptions::Options() {
    using K = DebugOption::Kind;
    std::vector<DebugOption> rows;
    // Returns a reference into `rows`, which the next push_back may invalidate. Each row must
    // therefore be filled in completely before another one is added.
    auto row = [&rows](const std::string& category, int sort, const std::string& member,
                       const std::string& caption, K kind) -> DebugOption& {
        DebugOption o;
        o.category = category;
        o.sort = sort;
        o.member = member;
        o.caption = caption;
        o.kind = kind;
        rows.push_back(std::move(o));
        return rows.back();
    };
    auto button = [&](const std::string& category, int sort, const std::string& member,
                      const std::string& caption, void (SROptions::*method)()) {
        // The stored closure copies the method pointer and `this`; nothing local to Options() is
        // captured, so it can run long after this call has returned.
        row(category, sort, member, caption, K::Button).action = [this, method] { (this->*method)(); };
    };
    auto number = [&](const std::string& category, int sort, const std::string& member,
                      const std::string& caption, double step, int (SROptions::*get)() const,
                      void (SROptions::*set)(int)) {
        DebugOption& o = row(category, sort, member, caption, K::Number);
        o.step = step;
        o.getNumber = [this, get] { return static_cast<double>((this->*get)()); };
        // The console edits in double, which holds every int exactly. Limiting comes before the
        // cast because converting an out-of-range double to int is undefined; 3000000000 arrives
        // as 2147483647.
        o.setNumber = [this, set](double v) {
            (this->*set)(
                static_cast<int>(std::clamp(v, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX))));
        };
    };
    auto toggle = [&](const std::string& category, int sort, const std::string& member,
                      const std::string& caption, bool (SROptions::*get)() const,
                      void (SROptions::*set)(bool)) {
        DebugOption& o = row(category, sort, member, caption, K::Toggle);
        o.getBool = [this, get] { return (this->*get)(); };
        o.setBool = [this, set](bool v) { (this->*set)(v); };
    };

    row(CAT_Info, CAT_Info_Sort, "QZT_UID", "", K::Text).text = [this] { return QZT_UID(); };
    button(CAT_Info, CAT_Info_Sort, "OlvoCheat_ShowDebugger", "中台-显示Debugger面板",
           &SROptions::OlvoCheat_ShowDebugger);
    button(CAT_Info, CAT_Info_Sort, "OlvoCheat_ShowADStatus", "中台-显示广告状态",
           &SROptions::OlvoCheat_ShowADStatus);
    {
        DebugOption& o = row(CAT_Info, CAT_Info_Sort, "CurrentLanguage", "游戏语言", K::Choice);
        const auto& languages = ILUtil::LanguageCodeMap();
        // Choices are added in table order, so choice i stands for languages[i] in both closures
        // below.
        for (const auto& [language, code] : languages)
            o.choices.push_back(ILUtil::LanguageName(language));
        o.getChoice = [this, &languages] {
            for (size_t i = 0; i < languages.size(); ++i)
                if (languages[i].first == CurrentLanguage()) return static_cast<int>(i);
            // No choice is selected when the current language is not in the table.
            return -1;
        };
        o.setChoice = [this, &languages](int i) {
            // An index outside the table, including the -1 of "nothing selected", is ignored.
            if (i >= 0 && i < static_cast<int>(languages.size()))
                SetCurrentLanguage(languages[static_cast<size_t>(i)].first);
        };
    }
    button(CAT_Info, CAT_Info_Sort, "UpdateRemoteConfig", "拉取最新云控配置", &SROptions::UpdateRemoteConfig);
    button(CAT_Info, CAT_Info_Sort, "ClearGameData", "清空游戏数据", &SROptions::ClearGameData);

    number(CAT_Params, CAT_Params_Sort, "BLevel", "b_level", 1, &SROptions::BLevel, &SROptions::SetBLevel);
    number(CAT_Params, CAT_Params_Sort, "Coin", "coin道具", 1000, &SROptions::Coin, &SROptions::SetCoin);
    number(CAT_Params, CAT_Params_Sort, "Hint", "hint道具", 10, &SROptions::Hint, &SROptions::SetHint);

    button(CAT_Acceptance, CAT_Acceptance_Sort, "EnterAcceptanceView", "资源验收",
           &SROptions::EnterAcceptanceView);
    toggle(CAT_Acceptance, CAT_Acceptance_Sort, "IsHintAllTreasures", "是否标记所有宝藏",
           &SROptions::IsHintAllTreasures, &SROptions::SetIsHintAllTreasures);
    row(CAT_Acceptance, CAT_Acceptance_Sort, "CamSize", "摄像机视野大小", K::ReadOnlyNumber).getNumber =
        [this] { return static_cast<double>(CamSize()); };

    toggle(CAT_AD, CAT_AD_Sort, "IsShowLevelADCheat", "关卡广告倒计时Cheat", &SROptions::IsShowLevelADCheat,
           &SROptions::SetIsShowLevelADCheat);

    button(CAT_Config, CAT_Config_Sort, "FetchDebugConfig", "获取Debug配置", &SROptions::FetchDebugConfig);
    button(CAT_Config, CAT_Config_Sort, "FetchReleaseConfig", "获取Release配置",
           &SROptions::FetchReleaseConfig);

    toggle(CAT_LevelCheat, CAT_LevelCheat_Sort, "IsShowPassLevelCheatToggle", "是否显示一键通关",
           &SROptions::IsShowPassLevelCheatToggle, &SROptions::SetIsShowPassLevelCheatToggle);
    number(CAT_LevelCheat, CAT_LevelCheat_Sort, "MainDailyChestTaskIndex", "主线每日关卡宝箱进度", 1,
           &SROptions::MainDailyChestTaskIndex, &SROptions::SetMainDailyChestTaskIndex);
    number(CAT_LevelCheat, CAT_LevelCheat_Sort, "MainDailyPassLevelCount", "主线每日关卡宝箱通关数", 1,
           &SROptions::MainDailyPassLevelCount, &SROptions::SetMainDailyPassLevelCount);

    // Reading this row calls the non-const TimeOffset(), so merely showing it can trigger the
    // one-time reset.
    row(CAT_Time, CAT_Time_Sort, "TimeOffset", "游戏偏移时间", K::ReadOnlyNumber).getNumber = [this] {
        return static_cast<double>(TimeOffset());
    };
    row(CAT_Time, CAT_Time_Sort, "GameTime", "游戏时间(偏移后)", K::Text).text = [this] {
        return GameTime();
    };
    // The step is in seconds, so one press changes it by an hour. It only takes effect through the
    // add and subtract buttons.
    number(CAT_Time, CAT_Time_Sort, "Offset", "偏移修改值", 3600, &SROptions::Offset, &SROptions::SetOffset);
    button(CAT_Time, CAT_Time_Sort, "RefreshGameTime", "刷新游戏时间", &SROptions::RefreshGameTime);
    button(CAT_Time, CAT_Time_Sort, "AddOffset", "添加偏移", &SROptions::AddOffset);
    button(CAT_Time, CAT_Time_Sort, "MinusOffset", "减少偏移", &SROptions::MinusOffset);
    button(CAT_Time, CAT_Time_Sort, "ResetOffset", "重置偏移", &SROptions::ResetOffset);

    button(CAT_CommonCheat, CAT_CommonCheat_Sort, "ShowChestView", "显示宝箱奖励弹窗",
           &SROptions::ShowChestView);
    button(CAT_CommonCheat, CAT_CommonCheat_Sort, "ShowRate", "显示评分弹窗", &SROptions::ShowRate);
    {
        DebugOption& o = row(CAT_CommonCheat, CAT_CommonCheat_Sort, "Haptic", "振动级别", K::Choice);
        for (engine::HapticType kind : kHaptics)
            o.choices.push_back(engine::Haptics::TypeName(kind));
        o.getChoice = [this] {
            for (size_t i = 0; i < std::size(kHaptics); ++i)
                if (kHaptics[i] == _haptic) return static_cast<int>(i);
            return -1;
        };
        o.setChoice = [this](int i) {
            // Same rule as for the language: an index outside kHaptics leaves the current kind
            // alone.
            if (i >= 0 && i < static_cast<int>(std::size(kHaptics)))
                SetHaptic(kHaptics[static_cast<size_t>(i)]);
        };
    }
    button(CAT_CommonCheat, CAT_CommonCheat_Sort, "PlayVibration", "振动体验", &SROptions::PlayVibration);
    return rows;
}
