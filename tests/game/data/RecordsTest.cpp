/*
 * Tests the saved player, setting, rating, local and daily chest records, together with the events
 * and rules that change them. A typical test loads the records, changes them through their methods
 * or a dispatched event, calls Restart and loads again, so what survives is what had reached
 * storage. The clock is the fixture's own value, which lets a test move by days or a year. Values
 * written straight to storage are followed by a fresh InitData or LoadRecords, because the records
 * hold their own copies.
 */
#include <gtest/gtest.h>

#include <functional>
#include <variant>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "framework/audio/AudioKit.h"
#include "framework/core/EventKit.h"
#include "game/data/GameConst.h"
#include "game/data/PlayerLifeCountDownMgr.h"
#include "game/data/RateRemoteConfig.h"
#include "support/GameFixture.h"
#include "support/RemoteValues.h"

namespace {
using Value = std::variant<int, bool, std::string>;

struct KeyRow {
    // A reference to the key constant, so the table cannot drift from the names the records use.
    const std::string& key;
    Value defaultValue;
    Value other;                  // a non-default value of the same type
    // A function and not a value, because the field has to be read again after a restart has
    // reloaded the records.
    std::function<Value()> field; // the record field that reads the key
};

// The time stamps are cast to int because Value has no 64-bit alternative; the numbers used here
// fit. Text is wrapped in std::string so that the alternative does not depend on how a literal
// converts.
std::vector<KeyRow> KeyTable() {
    return {
        {GameConst::StorageKey_Player_Coin, 100, 7, [] { return Value(PlayerData::Instance().coin); }},
        {GameConst::StorageKey_Player_Hint, 2, 9, [] { return Value(PlayerData::Instance().hint); }},
        {GameConst::StorageKey_Player_BLevel, 0, 3, [] { return Value(PlayerData::Instance().b_level); }},
        {GameConst::StorageKey_Player_BPlay, 0, 4, [] { return Value(PlayerData::Instance().b_play); }},
        {GameConst::StorageKey_Player_RemoveAD, false, true,
         [] { return Value(PlayerData::Instance().is_remove_ad); }},
        {GameConst::StorageKey_Player_New_User_Tutorial, false, true,
         [] { return Value(PlayerData::Instance().is_complete_new_user_tutorial); }},
        {GameConst::StorageKey_Setting_Sound, true, false,
         [] { return Value(SettingData::Instance().enable_sound); }},
        {GameConst::StorageKey_Setting_Music, true, false,
         [] { return Value(SettingData::Instance().enable_music); }},
        {GameConst::StorageKey_Setting_Vibration, true, false,
         [] { return Value(SettingData::Instance().enable_vibration); }},
        {GameConst::StorageKey_Rate_IsFinish, false, true,
         [] { return Value(RateData::Instance().is_finish_rate); }},
        {GameConst::StorageKey_Rate_Timestamp, 0, 1234,
         [] { return Value(static_cast<int>(RateData::Instance().rate_timestamp)); }},
        {GameConst::StorageKey_Local_InterstitialTime, 0, 5678,
         [] { return Value(static_cast<int>(LocalData::Instance().last_play_interstitial_time)); }},
        {GameConst::StorageKey_Local_LastPlayLevelName, std::string("no_start"), std::string("3"),
         [] { return Value(LocalData::Instance().last_play_level_name); }},
        {GameConst::StorageKey_Local_CurrentLevelPlayCount, 0, 2,
         [] { return Value(LocalData::Instance().current_level_play_count); }},
        {GameConst::StorageKey_MainChest_TaskIndex, 0, 1,
         [] { return Value(MainDailyChestData::Instance().main_daily_chest_task_index); }},
        {GameConst::StorageKey_MainChest_PassLevelCount, 0, 1,
         [] { return Value(MainDailyChestData::Instance().pass_level_count); }},
    };
}

// Picks the SetData overload that matches the stored type, so a bool is saved as a bool and not as
// a number.
void Store(const std::string& key, const Value& v) {
    auto* s = App::LocalStorage();
    if (auto* i = std::get_if<int>(&v))
        s->SetData(key, *i);
    else if (auto* b = std::get_if<bool>(&v))
        s->SetData(key, *b);
    else
        s->SetData(key, std::get<std::string>(v));
}

// Collects one event's (category, delta, total) payloads.
struct PropEvents {
    std::vector<std::tuple<std::string, int, int>> seen;
    void On(std::string category, int delta, int total) { seen.emplace_back(category, delta, total); }
};
} // namespace

TEST_F(GameFixture, NewInstallReadsTheDefaultsUnderTheExactKeys) {
    LoadRecords();
    for (auto& row : KeyTable())
        EXPECT_EQ(row.field(), row.defaultValue) << row.key;
    EXPECT_EQ(PlayerData::Instance().life.ToJson(),
              R"({"isUnlimited":false,"life":5,"lifeFullTimestamp":0,"unlimitedEndTimestamp":0})");
    EXPECT_EQ(App::LocalStorage()->GetData(GameConst::StorageKey_Player_Life, std::string()),
              PlayerData::Instance().life.ToJson())
        << "the default life record is written back";
    // The day is kept as one number, year * 10000 + month * 100 + day: 2025, 3 and 9 give
    // 20250309. The fixture's clock stands on that date.
    EXPECT_EQ(App::LocalStorage()->GetData(GameConst::StorageKey_MainChest_Time, 0), 20250309)
        << "the first run stores today";

    // Every key is the one the records read: values stored under it come back through the fields.
    for (auto& row : KeyTable())
        Store(row.key, row.other);
    // Store wrote to storage without going through the records, so the values have to be saved
    // here before the restart.
    App::LocalStorage()->Save();
    Restart();
    LoadRecords();
    // The chest values come back unchanged for two reasons: the stored day is still today, so
    // progress is not dropped, and a count of 1 is below the 2 levels that step 1 needs.
    for (auto& row : KeyTable())
        EXPECT_EQ(row.field(), row.other) << row.key;
}

TEST_F(GameFixture, AddAndCostPropBroadcastCategoryDeltaTotalAndFlush) {
    LoadRecords();
    PropEvents coins, hints;
    App::Event()->AddEvent(GameConst::Event_CoinChange,
                           EventDelegate<std::string, int, int>(&coins, &PropEvents::On));
    App::Event()->AddEvent(GameConst::Event_HintChange,
                           EventDelegate<std::string, int, int>(&hints, &PropEvents::On));
    auto& p = PlayerData::Instance();

    // A new player has 100 coins and 2 hints. Coins go to 120 and then 20, hints to 3 and then 0.
    p.AddProp("daily_rewarded", EPropId::Coin, 20);
    p.AddProp("main_rewardedget", EPropId::Hint, 1);
    p.CostProp("main_buyhint", EPropId::Coin, 100);
    p.CostProp("main_hint", EPropId::Hint, 5); // only 3 in stock: the floor is 0, the delta is the ask
    // The third value is the total after the change. The second is positive for spending too, so a
    // listener has to tell gain from cost by the category or the total.
    EXPECT_EQ(coins.seen, (std::vector<std::tuple<std::string, int, int>>{{"daily_rewarded", 20, 120},
                                                                          {"main_buyhint", 100, 20}}));
    EXPECT_EQ(hints.seen, (std::vector<std::tuple<std::string, int, int>>{{"main_rewardedget", 1, 3},
                                                                          {"main_hint", 5, 0}}));
    EXPECT_EQ(p.hint, 0);

    engine::LogCapture log;
    // Coins and hints treat a shortage differently: the hint cost above was cut off at 0, while a
    // coin cost larger than the stock is refused as a whole, with no event and no spending record.
    p.CostProp("main_buyhint", EPropId::Coin, 50); // 20 left: refused, nothing sent
    EXPECT_EQ(p.coin, 20);
    EXPECT_EQ(coins.seen.size(), 2u);
    EXPECT_TRUE(log.Contains("CostCoin refused"));
    EXPECT_FALSE(log.Contains("spend_virtual_currency"));

    // Flushed when they changed: a crash now loses nothing.
    Restart();
    PlayerData::Instance().InitData();
    EXPECT_EQ(PlayerData::Instance().coin, 20);
    EXPECT_EQ(PlayerData::Instance().hint, 0);
}

TEST_F(GameFixture, WinRaisesCountersBeforeListenersAndFlushes) {
    LoadRecords();
    LocalData::Instance().StartLevel("1");
    // No level has this number, so a listener that was not called would show up.
    int seenLevel = -1;
    struct Listener {
        int* out;
        // Reads the record from inside the event. Seeing 1 there shows that the counter was raised
        // before the event went out, which listeners that redraw the level number depend on.
        void On() { *out = PlayerData::Instance().b_level; }
    } listener{&seenLevel};
    App::Event()->AddEvent(GameConst::Event_IncreaseMainLevel, EventDelegate<>(&listener, &Listener::On));
    PlayerData::Instance().LevelSuccess();
    EXPECT_EQ(seenLevel, 1);

    // No Save call comes before this, so the win itself must have written the counters.
    Restart();
    LoadRecords();
    EXPECT_EQ(PlayerData::Instance().b_level, 1);
    EXPECT_EQ(PlayerData::Instance().b_play, 1);
    EXPECT_EQ(LocalData::Instance().current_level_play_count, 0);
    EXPECT_EQ(LocalData::Instance().last_play_level_name, "1");
    EXPECT_EQ(MainDailyChestData::Instance().pass_level_count, 0) << "target 1 reached: offered again";
    // The fallback of -1 tells a stored 0 from a missing key: the lowered count has been written
    // back and not just corrected in memory.
    EXPECT_EQ(App::LocalStorage()->GetData(GameConst::StorageKey_MainChest_PassLevelCount, -1), 0);
}

TEST_F(GameFixture, TimeStampsAre64BitAndOldIntStampsStillRead) {
    LoadRecords();
    // This is beyond 2147483647, the largest 32-bit value, so a stamp cut to an int anywhere on
    // the way would come back wrong.
    now = 4102444800LL; // 2100-01-01
    RateData::Instance().FinishRate(false);
    LocalData::Instance().UpdateInterstitialTime(now);
    Restart();
    LoadRecords();
    EXPECT_EQ(RateData::Instance().rate_timestamp, 4102444800LL);
    EXPECT_EQ(LocalData::Instance().last_play_interstitial_time, 4102444800LL);

    App::LocalStorage()->SetData(GameConst::StorageKey_Rate_Timestamp, 1700000000); // an older build's int
    // InitData reads storage again without a restart. The value was stored as an int, and the
    // 64-bit read has to accept it.
    RateData::Instance().InitData();
    EXPECT_EQ(RateData::Instance().rate_timestamp, 1700000000);
}

TEST_F(GameFixture, DailyChestDayIncludesTheYear) {
    LoadRecords();
    auto& chest = MainDailyChestData::Instance();
    EXPECT_EQ(MainDailyChestData::GetMonthDayTime(), 20250309);
    PlayerData::Instance().LevelSuccess(); // step 0 needs 1 level
    EXPECT_TRUE(chest.IsCompleteCurrentChestTask());
    // Taking the chest moves to the next step; the passes below then count towards that one.
    App::Event()->DispatchEvent(GameConst::Event_ChestView_ReceiveChest, false);
    EXPECT_EQ(chest.main_daily_chest_task_index, 1);
    chest.OnPassMainLevel();
    chest.OnPassMainLevel();
    chest.OnPassMainLevel(); // count 3, step 1 needs 2
    App::LocalStorage()->Save();

    Restart();
    LoadRecords();
    EXPECT_EQ(MainDailyChestData::Instance().main_daily_chest_task_index, 1);
    // The stored 3 is past the target of 2, so loading lowers it to 1. The player has to win one
    // more level before the chest is offered again.
    EXPECT_EQ(MainDailyChestData::Instance().pass_level_count, 1) << "same day: one below the target";

    // No leap day falls in between, so 365 days land on the same month and day. A number without
    // the year would be 309 both times and the old progress would wrongly stay.
    now += 365LL * 86400; // 2026-03-09: the same month and day a year later
    Restart();
    LoadRecords();
    EXPECT_EQ(MainDailyChestData::Instance().month_day_time, 20260309);
    EXPECT_EQ(MainDailyChestData::Instance().main_daily_chest_task_index, 0)
        << "last year's progress is dropped";
    EXPECT_EQ(MainDailyChestData::Instance().pass_level_count, 0);

    // The offset is in seconds, here one day, and moves the chest's calendar without touching the
    // clock.
    TimeUtil::CHEAT_TIME_OFFSET = 86400;
    EXPECT_EQ(MainDailyChestData::GetMonthDayTime(), 20260310);
}

TEST_F(GameFixture, ChestStepsLoopAtTheLastOne) {
    LoadRecords();
    auto& chest = MainDailyChestData::Instance();
    // Six chests are more than the steps there are: the index climbs from 0 to 4 and then stays.
    // The cheat setter keeps to the same limit, so 9 becomes 4.
    for (int k = 0; k < 6; ++k)
        App::Event()->DispatchEvent(GameConst::Event_ChestView_ReceiveChest, false);
    EXPECT_EQ(chest.main_daily_chest_task_index, 4);
    chest.CheatSetDailyChestTaskIndex(9);
    EXPECT_EQ(chest.main_daily_chest_task_index, 4);
    chest.CheatSetDailyChestTaskIndex(2);
    EXPECT_EQ(chest.main_daily_chest_task_index, 2);
}

TEST_F(GameFixture, SettingsStoreOnlyOnChange) {
    LoadRecords();
    auto& s = SettingData::Instance();
    ASSERT_NE(App::Audio(), nullptr);
    s.SetSoundEnable(false);
    s.SetSoundEnable(false);
    // The sound switch mutes voice and interface sounds and leaves the music alone. The music
    // switch below covers background music and scene sounds.
    EXPECT_TRUE(App::Audio()->VoiceMute());
    EXPECT_TRUE(App::Audio()->UIMute());
    EXPECT_FALSE(App::Audio()->BGMMute());
    s.SetMusicEnable(false);
    EXPECT_TRUE(App::Audio()->BGMMute());
    EXPECT_TRUE(App::Audio()->SceneMute());
    s.SetMusicEnable(true);
    EXPECT_FALSE(App::Audio()->BGMMute());
    s.SetVibrationEnable(false);
    // The switches were not saved by hand, so the values read below show that the setters store
    // what they change.
    Restart();
    SettingData::Instance().InitData();
    EXPECT_FALSE(SettingData::Instance().enable_sound);
    EXPECT_TRUE(SettingData::Instance().enable_music);
    EXPECT_FALSE(SettingData::Instance().enable_vibration);
}

TEST_F(GameFixture, RateGate) {
    // Opens the log fully, since the reasons for a refusal are checked through the captured lines.
    Olvo::Log::SetLevel(Olvo::LogLevel::Max);
    LoadRecords();
    engine::LogCapture log;
    auto& rate = RateData::Instance();
    auto& player = PlayerData::Instance();

    // The conditions are met one at a time, so each refusal can be traced to its own logged
    // reason: first the level, then the cool-down, then an earlier five-star answer.
    player.b_level = 1; // finish_levels is 2
    EXPECT_FALSE(RateRemoteConfig::IsCanShowRate());
    EXPECT_TRUE(log.Contains("未达到评分关卡,不需要评分"));
    player.b_level = 2;
    // 7 * 86400 - 3600 is 601200 seconds, one hour short of the cool-down.
    rate.rate_timestamp = now - (7 * 86400 - 3600); // 6 days 23 hours ago
    EXPECT_FALSE(RateRemoteConfig::IsCanShowRate());
    EXPECT_TRUE(log.Contains("无法显示评分, reason:评分冷却时间未到"));
    // Exactly seven days is enough; the limit itself counts as passed.
    rate.rate_timestamp = now - 7 * 86400;
    EXPECT_TRUE(RateRemoteConfig::IsCanShowRate());
    rate.FinishRate(true);
    EXPECT_FALSE(RateRemoteConfig::IsCanShowRate());
    EXPECT_TRUE(log.Contains("评过5星了,不需要再次评分"));
    // The stamp is renewed while the finished flag stays set, so five stars end the question for
    // good.
    rate.FinishRate(false);
    EXPECT_TRUE(rate.is_finish_rate) << "a later answer does not undo five stars";
    EXPECT_EQ(rate.rate_timestamp, now);
}

TEST_F(GameFixture, RewardedAdRestartsTheInterstitialCoolDown) {
    LoadRecords();
    // LocalData is not called directly. The event alone has to renew the stamp, so a player who
    // has just watched a rewarded ad is not shown an interstitial right away.
    App::Event()->DispatchEvent(GameConst::Event_RadsADRewarded, false);
    EXPECT_EQ(LocalData::Instance().last_play_interstitial_time, now);
}

TEST_F(GameFixture, UnreadableLifeRecordFallsBackToTheDefault) {
    // Broken text is put in storage before the first load, so InitData meets it as it would on a
    // damaged save. The record has to come back with the default 5 lives and leave a log line
    // instead of failing.
    App::LocalStorage()->SetData(GameConst::StorageKey_Player_Life, std::string("{broken"));
    engine::LogCapture log;
    PlayerData::Instance().InitData();
    EXPECT_EQ(PlayerData::Instance().life.life, 5);
    EXPECT_EQ(log.Lines().empty(), false);
    // The label reads "Full" because the default is also the maximum, so no countdown starts from
    // the damaged record.
    EXPECT_EQ(PlayerLifeCountDownMgr::Instance()->GetCountDownLabel(), "Full");
}
