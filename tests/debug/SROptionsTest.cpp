// The debug panel's rows on the running game: the clamps of the level, wallet and daily-chest rows,
// the debug clock and its text, the change notices the console refreshes its rows from, and the
// interstitial timer overlay.
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "debug/CheatGameInterADShow.h"
#include "debug/DebugConsole.h"
#include "debug/SROptions.h"
#include "e2e/support/GameSession.h"
#include "engine/ui/DebugGui.h"
#include "engine/ui/ScreenLabels.h"
#include "framework/core/EventKit.h"
#include "game/data/DebugSwitches.h"
#include "game/data/EPropId.h"
#include "game/data/GameInterADRemoteConfig.h"
#include "game/data/MainDailyChestRemoteConfig.h"
#include "game/data/TipUtil.h"
#include "game/data/TipView.h"
#include "sdk/OlvoDebugger.h"
#include "sdk/RemoteConfigManager.h"

namespace {

// Each test works on the launched game through options, while the fixture records what the edits
// give off: the names from PropertyChanged in notices, the level events as a count, and the spends
// as text. These records keep growing through a test, so a test that checks one edit clears them
// or takes the count just before it.
class SROptionsTest : public GameSession {
protected:
    // The progress is stored before Launch, so the game comes up with 500 coins and the tutorial
    // done. The listeners are added last, once the home screen stands, so nothing raised during
    // the start is recorded. A failed ASSERT only leaves this function early; TearDown still runs,
    // which is why it checks options and App::Event() for null.
    void SetUp() override {
        GameSession::SetUp();
        StoreProgress({.level = 1, .tutorialDone = true, .coins = 500});
        Launch();
        ASSERT_TRUE(StepUntil([] { return HomeWithPreview() && SplashGone(); }, 300));
        options = SROptions::Current();
        ASSERT_NE(options, nullptr);
        noticeToken = options->PropertyChanged.Subscribe(
            [this](const void* sender, const std::string& name) { notices.push_back(name); });
        App::Event()->AddEvent(GameConst::Event_Cheat_LevelChange, levelChange);
        App::Event()->AddEvent(GameConst::Event_PropSpent, spent);
    }
    void TearDown() override {
        if (options) options->PropertyChanged.Unsubscribe(noticeToken);
        if (App::Event()) {
            App::Event()->RemoveEvent(GameConst::Event_Cheat_LevelChange, levelChange);
            App::Event()->RemoveEvent(GameConst::Event_PropSpent, spent);
        }
        // The day-text test sets a clock that captures its own locals by reference, and those are
        // gone by now. The clock has to be taken out before the base class's teardown runs any
        // more game code.
        TimeUtil::SetNowProvider(nullptr);
        GameSession::TearDown();
    }
    // Reads the text that the console holds for a row, not the value in SROptions, so it also
    // shows whether a change notice reached the console. A missing row gives a text that names the
    // member, so a failed comparison says which row was absent.
    static std::string Shown(const std::string& member) {
        for (const auto& row : DebugConsole::Instance().Rows())
            if (row.member == member) return row.value;
        return "(no row " + member + ")";
    }
    // Searches the roots of every scene, so a second overlay would be counted wherever it was
    // created. Objects already marked for destruction are left out.
    static int Overlays() {
        int n = 0;
        for (engine::Scene* s : engine::SceneManager::AllScenes())
            for (engine::GameObject* root : s->GetRootGameObjects())
                for (auto* o : root->GetComponentsInChildren<CheatGameInterADShow>(true))
                    n += o->IsDestroyPending() ? 0 : 1;
        return n;
    }
    static std::vector<std::string> Labels() {
        std::vector<std::string> out;
        for (const auto& d : engine::ScreenLabels::LastPass())
            out.push_back(d.text);
        return out;
    }

    SROptions* options = nullptr;
    int noticeToken = 0;
    std::vector<std::string> notices;
    int levelChanges = 0;
    // The delegates are members because TearDown must hand RemoveEvent the same objects that SetUp
    // gave to AddEvent.
    EventDelegate<> levelChange{[this] { ++levelChanges; }};
    std::vector<std::string> spends;
    // Turns a spend into one comparable line of category, id and amount, such as "cheat 1001
    // 1300". The fourth argument is left out of the text.
    EventDelegate<std::string, EPropId, int, int> spent{
        [this](std::string category, EPropId id, int amount, int) {
            spends.push_back(category + " " + std::to_string(static_cast<int>(id)) + " " +
                             std::to_string(amount));
        }};
};

TEST_F(SROptionsTest, TheLevelRowStaysWithinTheCatalogueAndAnnouncesEveryWrite) {
    const int size = static_cast<int>(MainLevelDBJsonConfig::Instance().datas.size());
    ASSERT_GT(size, 2);
    struct Case {
        int write, level;
    };
    // The accepted range runs from 0 to size with both ends included: with 10 levels, 13 is stored
    // as 10 and -5 as 0. The write of size comes right after one that already left the level at
    // size, so a write that changes nothing must still raise its event and its notice.
    for (const Case& c : std::vector<Case>{{-5, 0}, {size + 3, size}, {size, size}, {1, 1}, {0, 0}}) {
        const int changes = levelChanges;
        notices.clear();
        options->SetBLevel(c.write);
        EXPECT_EQ(options->BLevel(), c.level) << c.write;
        // The fallback of -1 lies outside the clamped range, so a key that was never written
        // cannot pass for level 0.
        EXPECT_EQ(App::LocalStorage()->GetData(GameConst::StorageKey_Player_BLevel, -1), c.level) << c.write;
        EXPECT_EQ(levelChanges, changes + 1) << c.write;
        EXPECT_EQ(notices, (std::vector<std::string>{"BLevel"})) << c.write;
    }
}

// Raising the balance reports no spend, while an equal or lower value is carried out as a spend of
// the difference. Going from 1500 to 200 spends 1300, and -1 then spends the 200 that are left and
// stops at 0. The cases run in order, each starting from the balance the one before it left.
TEST_F(SROptionsTest, TheWalletRowsMoveTheBalanceWithTheCheatCategory) {
    struct Case {
        int write, balance;
        std::vector<std::string> spent;
    };
    // From 500 coins: up, unchanged (a cost of 0), down, and a negative value spending everything.
    const std::vector<Case> cases = {{1500, 1500, {}},
                                     {1500, 1500, {"cheat 1001 0"}},
                                     {200, 200, {"cheat 1001 1300"}},
                                     {-1, 0, {"cheat 1001 200"}}};
    for (const Case& c : cases) {
        spends.clear();
        options->SetCoin(c.write);
        EXPECT_EQ(options->Coin(), c.balance) << c.write;
        EXPECT_EQ(PlayerData::Instance().coin, c.balance) << c.write;
        EXPECT_EQ(spends, c.spent) << c.write;
    }
    options->SetHint(30);
    EXPECT_EQ(options->Hint(), 30);
    options->SetHint(-1);
    EXPECT_EQ(options->Hint(), 0);
    // The list still holds the coin spend of the last pass above, so only its last entry belongs
    // to the hints: writing -1 over 30 spends all 30.
    EXPECT_EQ(spends.back(), "cheat 1004 30");
}

TEST_F(SROptionsTest, TheDailyChestRowsStayWithinTheTask) {
    options->SetMainDailyChestTaskIndex(-2);
    EXPECT_EQ(options->MainDailyChestTaskIndex(), 0);
    // A task that needs a few levels.
    auto chest = RemoteConfig::GetConfig<MainDailyChestRemoteConfig>();
    int task = 0;
    // Stops at the first task with a target of at least 3, or at the last task if there is none,
    // in which case the ASSERT_GE below ends the test. A target of 3 or more keeps the upper
    // limit, target - 1, clearly apart from the lower limit of 0.
    while (task + 1 < chest->StepCount() && chest->GetChestTargetPassLevel(task) < 3)
        ++task;
    options->SetMainDailyChestTaskIndex(task);
    ASSERT_EQ(options->MainDailyChestTaskIndex(), task);
    const int target = chest->GetChestTargetPassLevel(task);
    ASSERT_GE(target, 3);
    struct Case {
        int write, count;
    };
    // The row stops one level short of the target, so an edit here never completes the task by
    // itself. With a target of 3, the writes 3, 8 and 2 all give 2, and 0, -1 and -30 all give 0.
    for (const Case& c : std::vector<Case>{{target, target - 1},
                                           {target + 5, target - 1},
                                           {target - 1, target - 1},
                                           {0, 0},
                                           {-1, 0},
                                           {-30, 0}}) {
        notices.clear();
        options->SetMainDailyPassLevelCount(c.write);
        EXPECT_EQ(options->MainDailyPassLevelCount(), c.count) << c.write;
        EXPECT_EQ(App::LocalStorage()->GetData(GameConst::StorageKey_MainChest_PassLevelCount, -1), c.count)
            << c.write;
        EXPECT_EQ(notices, (std::vector<std::string>{"MainDailyPassLevelCount"})) << c.write;
    }
}

TEST_F(SROptionsTest, TheOffsetButtonsMoveTheClockAndStoreEveryValue) {
    {
        // The offset is static and shared by all containers, whereas the reset on first read
        // happens once for each SROptions object. The marker 99 is planted twice: the first read
        // wipes it, the second read must leave it alone.
        TimeUtil::CHEAT_TIME_OFFSET = 99;
        SROptions fresh;
        EXPECT_EQ(fresh.TimeOffset(), 0) << "the first read on a container resets the offset";
        TimeUtil::CHEAT_TIME_OFFSET = 99;
        EXPECT_EQ(fresh.TimeOffset(), 99) << "only once";
        TimeUtil::CHEAT_TIME_OFFSET = 0;
    }
    // This sets the step the buttons use, not the offset itself. The first press therefore gives
    // 3600 and the second 7200, and the press of minus after the reset gives -3600.
    options->SetOffset(3600);
    SROptions* o = options;
    struct Step {
        std::function<void()> button;
        int64_t offset;
    };
    const std::vector<Step> steps = {{[o] { o->AddOffset(); }, 3600},
                                     {[o] { o->AddOffset(); }, 7200},
                                     {[o] { o->ResetOffset(); }, 0},
                                     {[o] { o->MinusOffset(); }, -3600}};
    for (const Step& s : steps) {
        notices.clear();
        s.button();
        EXPECT_EQ(options->TimeOffset(), s.offset);
        EXPECT_EQ(TimeUtil::CHEAT_TIME_OFFSET, s.offset);
        // The fallback of 1 equals none of the expected offsets, so a value that was not stored
        // cannot pass, not even after the reset to 0.
        EXPECT_EQ(engine::PrefsStore::GetInt("PROFILE_DAY_OFFSET", 1), s.offset);
        // One press raises two notices in this order, because moving the offset also changes the
        // game time text.
        EXPECT_EQ(notices, (std::vector<std::string>{"TimeOffset", "GameTime"}));
        EXPECT_EQ(options->GameTime(), SROptions::GameTimeText(TimeUtil::GetCurrentTimeStamp()));
    }
}

TEST_F(SROptionsTest, TheGameTimeNamesTheDayWithAnUnpaddedClock) {
    // Unix seconds whose local wall clock (the game's time zone at 1970) is the given moment.
    const int64_t zone =
        std::chrono::duration_cast<std::chrono::seconds>(TimeUtil::START_TIME.time_since_epoch()).count();
    // Gives the Unix stamp at which the game's local clock shows the wanted day and time. With a
    // zone of 28800 seconds, local(4, 9, 5) is 345600 + 32400 + 300 - 28800 = 349500.
    auto local = [zone](int64_t daysSince1970, int h, int m) {
        return daysSince1970 * 86400 + h * 3600 + m * 60 - zone;
    };
    struct Case {
        int64_t stamp;
        std::string text;
    };
    // Day 0, 1970-01-01, was a Thursday, so the day number modulo 7 decides the name: 4 is a
    // Monday, and 20818, which is 7 times 2974, is a Thursday again. The cases also cover the
    // first and the last minute of a day.
    const std::vector<Case> cases = {
        {local(4, 9, 5), "Monday 9:5"}, // 1970-01-05
        {local(3, 0, 0), "Sunday 0:0"}, // 1970-01-04
        {local(2, 23, 59), "Saturday 23:59"},
        {local(20818, 12, 30), "Thursday 12:30"}, // 2026-12-31
    };
    for (const Case& c : cases)
        EXPECT_EQ(SROptions::GameTimeText(c.stamp), c.text);

    // The offset and the clock are both fixed before the refresh, so the text can be compared with
    // the first case of the table above.
    TimeUtil::CHEAT_TIME_OFFSET = 0;
    TimeUtil::SetNowProvider([&] { return local(4, 9, 5); });
    DebugSwitches::SetIsOpenCheat(true);
    SROptions::SROptionsCheatInit();
    // The empty text differs from the "(no row GameTime)" that Shown gives for an unknown member,
    // so the row is already there and merely has no value yet.
    EXPECT_EQ(Shown("GameTime"), "") << "nothing until refreshed";
    options->RefreshGameTime();
    EXPECT_EQ(options->GameTime(), "Monday 9:5");
    EXPECT_EQ(Shown("GameTime"), "Monday 9:5") << "the console's row follows the notice";
}

TEST_F(SROptionsTest, EditsRaiseTheirNoticesAndEvents) {
    std::vector<bool> hintAll, passLevel;
    // These two delegates write into local vectors, and TearDown knows nothing of them, so the
    // test removes them itself at its end. The checks in between are EXPECTs, which let the test
    // run on to that point; an ASSERT that failed would return with the delegates still
    // registered.
    EventDelegate<bool> onHintAll([&](bool on) { hintAll.push_back(on); });
    EventDelegate<bool> onPassLevel([&](bool on) { passLevel.push_back(on); });
    App::Event()->AddEvent(GameConst::Event_Cheat_HintAllTreasures, onHintAll);
    App::Event()->AddEvent(GameConst::Event_Cheat_PassLevel, onPassLevel);

    options->SetIsHintAllTreasures(true);
    EXPECT_TRUE(RadaVevLevelLogic::IsHintAllTreasures) << "the level screen reads the same flag";
    options->SetIsShowPassLevelCheatToggle(true);
    EXPECT_EQ(engine::PrefsStore::GetInt("IsShowPassLevelCheat", 0), 1);
    EXPECT_TRUE(RadaVevLevelLogic::IsShowPassLevelCheat());
    options->SetIsShowPassLevelCheatToggle(false);
    EXPECT_FALSE(RadaVevLevelLogic::IsShowPassLevelCheat());
    options->SetHaptic(engine::HapticType::HeavyImpact);
    options->SetCoin(options->Coin() + 1000);

    EXPECT_EQ(hintAll, (std::vector<bool>{true}));
    EXPECT_EQ(passLevel, (std::vector<bool>{true, false}));
    // The notices come in the order of the edits, and the pass-level switch appears twice because
    // it is turned on and off again.
    EXPECT_EQ(notices, (std::vector<std::string>{"IsShowPassLevelCheatToggle", "IsShowPassLevelCheatToggle",
                                                 "Haptic", "Coin"}))
        << "the hint-all switch raises none";
    EXPECT_EQ(Shown("Coin"), std::to_string(options->Coin()));
    EXPECT_EQ(Shown("Haptic"), "HeavyImpact");
    App::Event()->RemoveEvent(GameConst::Event_Cheat_HintAllTreasures, onHintAll);
    App::Event()->RemoveEvent(GameConst::Event_Cheat_PassLevel, onPassLevel);
    // The flag is static and would carry over into the next test. The pass-level switch needs no
    // such step, since it was already turned off above.
    RadaVevLevelLogic::IsHintAllTreasures = false;
}

TEST_F(SROptionsTest, TheRemoteConfigurationReFetchClosesThePanelWithAToastOnlyOnSuccess) {
    ASSERT_TRUE(StepUntil([] { return Olvo::OlvoSDK::IsServiceReady(); }, 300));
    DebugSwitches::SetIsOpenCheat(true);
    auto& completed = Olvo::RemoteConfigManager::OnFetchCompleted;
    // Other handlers may already be registered, so the checks compare with this count instead of
    // with fixed numbers.
    const size_t handlers = completed.Count();
    // Without a source the fetch fails; with one (a file here) it succeeds.
    const std::string source = dataDir + "/remote.json";
    std::ofstream(source) << "{}";
    // The failing fetch runs first, so no toast from a successful one can still be on screen when
    // its absence is checked. The panel closes in both passes; the toast alone tells them apart.
    for (bool succeeds : {false, true}) {
        engine::AppConfig::Set("remoteConfig.source", succeeds ? source : "");
        SROptions::OpenPanel();
        ASSERT_TRUE(engine::DebugGui::IsShown());
        options->UpdateRemoteConfig();
        EXPECT_EQ(completed.Count(), handlers + 1);
        ASSERT_TRUE(StepUntilServed([] { return !engine::DebugGui::IsShown(); })) << succeeds;
        EXPECT_EQ(completed.Count(), handlers) << "the one-shot handler is gone";
        Frames(2);
        TipView* tip = TipUtil::View();
        // The tip view can exist while it is hidden or holds another text, so a toast counts only
        // if the view is there, is active and shows this very message.
        const bool toast =
            tip && tip->gameObject()->activeInHierarchy() && tip->CurrentText() == "拉取最新云控配置成功";
        EXPECT_EQ(toast, succeeds);
        Seconds(2); // the toast goes
    }
}

TEST_F(SROptionsTest, TheSdkPagesOpenWithThePanelSteppingAside) {
    DebugSwitches::SetIsOpenCheat(true);
    ASSERT_TRUE(StepUntil([] { return Olvo::OlvoSDK::IsServiceReady(); }, 300));
    SROptions* o = options;
    struct Case {
        std::function<void()> button;
        bool adStatus;
    };
    const std::vector<Case> cases = {{[o] { o->OlvoCheat_ShowDebugger(); }, false},
                                     {[o] { o->OlvoCheat_ShowADStatus(); }, true}};
    for (const Case& c : cases) {
        // The panel is opened anew for each case, since the button of the case before it has
        // closed it.
        SROptions::OpenPanel();
        c.button();
        Frames(1);
        EXPECT_FALSE(engine::DebugGui::IsShown()) << c.adStatus;
        EXPECT_TRUE(Olvo::OlvoDebugger::Instance().IsShown()) << c.adStatus;
        EXPECT_EQ(Olvo::OlvoDebugger::Instance().IsAdStatusShown(), c.adStatus);
        // Without this the debugger would still be open in the second case, and its IsShown check
        // would pass whatever the button did.
        Olvo::OlvoDebugger::Instance().Close();
    }
}

TEST_F(SROptionsTest, TheOverlayIsOneObjectShowingTheCoolDownAndReadiness) {
    CheatGameInterADShow::SetLevelADShow(false);
    EXPECT_EQ(Overlays(), 0) << "switching off what does not exist changes only the switch";
    EXPECT_FALSE(CheatGameInterADShow::IsShowLevelAD);

    options->SetIsShowLevelADCheat(true);
    // The overlay is already on through the row above, so this second call must reuse it. The
    // direct call raises no notice either, which is why notices holds one entry.
    CheatGameInterADShow::SetLevelADShow(true);
    EXPECT_EQ(Overlays(), 1);
    EXPECT_EQ(notices, (std::vector<std::string>{"IsShowLevelADCheat"}));
    const int cold = RemoteConfig::GetConfig<GameInterADRemoteConfig>()->cold_time;
    // The count-down check below places the last interstitial cold - 7 seconds in the past, which
    // is a past moment only if cold is above 7.
    ASSERT_GT(cold, 7);
    // The cool-down ended a second ago, so the remaining time would be -1; the label must show
    // 00.00 and no negative number.
    LocalData::Instance().last_play_interstitial_time = TimeUtil::GetCurrentTimeStamp() - cold - 1;
    Frames(2);
    const std::string ready = Olvo::OlvoSDK::IsInterstitialAdReady() ? "True" : "False";
    EXPECT_EQ(Labels(), (std::vector<std::string>{"AD Time:00.00", "Inter Ready:" + ready}));
    ASSERT_EQ(engine::ScreenLabels::LastPass().size(), 2u);
    const auto& first = engine::ScreenLabels::LastPass()[0];
    EXPECT_EQ(first.rect, (engine::Rect{0, 0, 200, 100}));
    EXPECT_EQ(engine::ScreenLabels::LastPass()[1].rect, (engine::Rect{0, 100, 200, 100}));
    EXPECT_EQ(first.style.textColor, (engine::Color{1, 1, 0, 1}));
    // The cast drops the fraction: a screen height of 1920 gives 53.76 and so a font size of 53.
    EXPECT_EQ(first.style.fontSize, static_cast<int>(screenHeight * 0.028f));

    // Just after an interstitial: the cool-down counts down.
    LocalData::Instance().last_play_interstitial_time = TimeUtil::GetCurrentTimeStamp() - (cold - 7);
    Frames(1);
    EXPECT_EQ(Labels().at(0), "AD Time:07.00");

    options->SetIsShowLevelADCheat(false);
    Frames(1);
    EXPECT_EQ(Overlays(), 0);
    EXPECT_TRUE(Labels().empty());

    // The text has two decimals and at least two digits before the point. 9.25 is padded to 09.25,
    // while 123.5 keeps its three digits and becomes 123.50.
    for (auto [seconds, text] : std::vector<std::pair<float, std::string>>{{7, "AD Time:07.00"},
                                                                           {0, "AD Time:00.00"},
                                                                           {123.5f, "AD Time:123.50"},
                                                                           {9.25f, "AD Time:09.25"}})
        EXPECT_EQ(CheatGameInterADShow::AdTimeText(seconds), text);
}

} // namespace
