// The hidden debug panel in the whole game, driven by taps only: the version label of the settings
// popup opens it, and its rows change the wallet, the level and the game clock. The data reset
// leaves nothing behind after the quit.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "debug/DebugConsole.h"
#include "debug/SROptions.h"
#include "e2e/support/GameSession.h"
#include "engine/ui/DebugGui.h"
#include "framework/core/EventKit.h"
#include "game/data/DebugSwitches.h"
#include "game/data/EPropId.h"
#include "game/screens/popups/SettingView.h"
#include "sdk/OlvoSDKModel.h"
#include "support/ScreenPictures.h"

namespace {

namespace fs = std::filesystem;

// Tap targets starting with "ui:" name widgets of the game's own screens, those starting with
// "gui:" name items of the debug panel.
const std::string VersionLabel = "ui:SettingView/root/panel/safe/version/btn_version";

// SetUp only stores progress; each test launches the game itself, so that it can first put files
// in the data folder, as the picture test does.
class DebugPanelStory : public GameSession {
protected:
    void SetUp() override {
        GameSession::SetUp();
        // Stored before the launch that reads it. The wallet and level checks count from these
        // values: 500 coins become 1500, level 1 becomes 2.
        StoreProgress({.level = 1, .tutorialDone = true, .coins = 500});
    }
    void TearDown() override {
        GameSession::TearDown();
        // The SDK log is reached through static calls and outlives the fixture, so its file is
        // reset once the session has been torn down.
        Olvo::Log::ResetFile();
    }
    void StartAtHome() {
        Launch();
        ASSERT_TRUE(StepUntil([] { return HomeWithPreview() && SplashGone(); }, 300));
    }
    // A failed ASSERT returns from this helper only, so callers wrap it in ASSERT_NO_FATAL_FAILURE
    // to stop the test too.
    void OpenPanelByTaps() {
        ASSERT_TRUE(Tap(SettingsButton));
        ASSERT_TRUE(StepUntil([] { return View<SettingView>() != nullptr; }, 30));
        // The count comes from the game's own constant, so the test follows a change to it.
        for (int i = 0; i < GameConst::Value_OpenCheatClickNum; ++i)
            ASSERT_TRUE(Tap(VersionLabel));
        Frames(2);
    }
    static std::string Shown(const std::string& member) {
        for (const auto& row : DebugConsole::Instance().Rows())
            if (row.member == member) return row.value;
        // A missing row gives a text no expected value equals, so the failed comparison names the
        // row.
        return "(no row " + member + ")";
    }
    // Everything the analytics services wrote, as text.
    std::string AnalyticsFiles() const {
        std::string all;
        std::error_code ec;
        // With the error code, a missing folder ends the loop at once and an error while stepping
        // ends it early, so the text read so far, possibly none, is returned.
        for (auto it = fs::recursive_directory_iterator(dataDir, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            if (it->is_regular_file() && it->path().string().find("Analytics") != std::string::npos) {
                std::ifstream in(it->path());
                std::stringstream ss;
                ss << in.rdbuf();
                all += ss.str();
            }
        return all;
    }
};

TEST_F(DebugPanelStory, TheVersionLabelOpensThePanelWhoseRowsChangeWalletLevelAndClock) {
    StartAtHome();
    EXPECT_FALSE(DebugConsole::Instance().IsInitialised()) << "a new install has the console off";
    ASSERT_NO_FATAL_FAILURE(OpenPanelByTaps());
    ASSERT_TRUE(DebugConsole::Instance().IsPanelShown());
    EXPECT_EQ(engine::PrefsStore::GetInt("IsOpenCheat", 0), 1);

    // Coins: one step of the coin row.
    ASSERT_EQ(PlayerData::Instance().coin, 500);
    std::vector<std::string> earned;
    // Kept in a named variable because the same delegate is passed to AddEvent and RemoveEvent. It
    // holds a reference to the local list, so it is removed right after the tap.
    EventDelegate<std::string, EPropId, int, int> onEarned(
        [&earned](std::string category, EPropId id, int amount, int) {
            earned.push_back(category + " " + std::to_string(static_cast<int>(id)) + " " +
                             std::to_string(amount));
        });
    App::Event()->AddEvent(GameConst::Event_PropEarned, onEarned);
    ASSERT_TRUE(Tap("gui:Coin/+"));
    App::Event()->RemoveEvent(GameConst::Event_PropEarned, onEarned);
    // Category, numeric prop id and amount. Comparing the whole list also proves that one tap
    // raised exactly one event.
    EXPECT_EQ(earned, (std::vector<std::string>{"cheat 1001 1000"}));
    EXPECT_EQ(PlayerData::Instance().coin, 1500);
    EXPECT_EQ(Shown("Coin"), "1500");
    EXPECT_EQ(App::LocalStorage()->GetData(GameConst::StorageKey_Player_Coin, 0), 1500) << "stored";

    // The level row moves the stored level.
    ASSERT_TRUE(Tap("gui:BLevel/+"));
    EXPECT_EQ(PlayerData::Instance().b_level, 2);
    EXPECT_EQ(App::LocalStorage()->GetData(GameConst::StorageKey_Player_BLevel, 0), 2);

    // The clock: a step of an hour, added once.
    const int64_t before = TimeUtil::GetCurrentTimeStamp();
    // This step changes only the pending amount; the clock moves when AddOffset is tapped. The
    // five seconds of tolerance below cover the time that passes between the two readings.
    ASSERT_TRUE(Tap("gui:Offset/+"));
    EXPECT_EQ(Shown("Offset"), "3600");
    ASSERT_TRUE(Tap("gui:AddOffset"));
    EXPECT_EQ(TimeUtil::CHEAT_TIME_OFFSET, 3600);
    EXPECT_NEAR(static_cast<double>(TimeUtil::GetCurrentTimeStamp() - before), 3600.0, 5.0);
    EXPECT_EQ(Shown("TimeOffset"), "3600");
    EXPECT_EQ(Shown("GameTime"), SROptions::GameTimeText(TimeUtil::GetCurrentTimeStamp()));
    // The default of -1 tells a key that was never written from a stored offset.
    EXPECT_EQ(engine::PrefsStore::GetInt("PROFILE_DAY_OFFSET", -1), 3600);

    // Cheat coins never reach analytics, while the game's own events do.
    ASSERT_TRUE(StepUntil([] { return Olvo::OlvoSDK::IsServiceReady(); }, 300));
    // Gives the services time to write their files. The check for non-empty text comes first,
    // since a search for "cheat" in nothing would pass without proving anything.
    Seconds(2);
    const std::string analytics = AnalyticsFiles();
    EXPECT_FALSE(analytics.empty()) << "the analytics files are written";
    EXPECT_EQ(analytics.find("cheat"), std::string::npos);

    ASSERT_TRUE(Tap("gui:close"));
    EXPECT_FALSE(engine::DebugGui::IsShown());
    ASSERT_TRUE(Tap("ui:SettingView/root/panel/safe/title/btn_back"))
        << "the popup under the panel has its taps back";
    EXPECT_EQ(View<SettingView>(), nullptr);
}

TEST_F(DebugPanelStory, TheConsoleStartsOnlyWithTheStoredSwitch) {
    StartAtHome();
    ASSERT_NE(SROptions::Current(), nullptr);
    EXPECT_TRUE(DebugConsole::Instance().HasOptionContainer(SROptions::Current()))
        << "the container is registered whether or not the console starts";
    EXPECT_FALSE(DebugConsole::Instance().IsInitialised());
    DebugConsole::Instance().ShowPanel();
    EXPECT_FALSE(engine::DebugGui::IsShown()) << "an uninitialised console shows nothing";

    DebugSwitches::SetIsOpenCheat(true);
    // The switch is set while the game runs, and the console is checked only after a new start.
    Restart();
    ASSERT_TRUE(StepUntil([] { return HomeWithPreview() && SplashGone(); }, 300));
    EXPECT_TRUE(DebugConsole::Instance().IsInitialised());
    EXPECT_FALSE(DebugConsole::Instance().IsPanelShown()) << "started, not shown";
    // Compared as a list, so the order of the categories counts as well as their names.
    EXPECT_EQ(DebugConsole::Instance().Categories(),
              (std::vector<std::string>{"基础信息", "玩家参数", "验收", "广告", "配置", "关卡", "本地时间",
                                        "功能菜单"}));
}

TEST_F(DebugPanelStory, TheDataResetIsNotUndoneByTheQuit) {
    StartAtHome();
    ASSERT_TRUE(StepUntil([] { return Olvo::OlvoSDK::IsServiceReady(); }, 300));
    // The user id, the play count and the open log file give the quit something it could write
    // back after the reset.
    Olvo::OlvoSDKModel::Instance().SetUserId("player-7");
    Olvo::OlvoSDKModel::Instance().SetBPlay(12);
    Olvo::Log::SetLevel(Olvo::LogLevel::Max);
    Olvo::Log::I("a line in the SDK's log file");
    ASSERT_FALSE(Olvo::Log::CurrentFile().empty());

    SROptions::Current()->ClearGameData();
    EXPECT_TRUE(engine::Engine::Instance().QuitRequested()) << "the app asked to quit, the process lives on";
    EXPECT_FALSE(fs::exists(dataDir)) << "the data folder is gone";
    // Logging after the folder is gone is deliberate: a logger that reopened its file here would
    // bring the Log folder back.
    Olvo::Log::I("the SDK logs on the way out");
    Close(); // pause, quit notices and flushes, as a player's quit
    std::error_code ec;
    EXPECT_FALSE(fs::exists(fs::path(dataDir) / "Log", ec)) << "no log file came back";
    EXPECT_FALSE(fs::exists(fs::path(dataDir) / "prefs.json", ec)) << "no stored settings came back";

    // Clears the log's file state before the second launch in the same process, which stands for
    // the player's next start.
    Olvo::Log::ResetFile();
    Launch();
    EXPECT_FALSE(engine::PrefsStore::HasKey(Olvo::OlvoSDKModel::SaveKey));
    EXPECT_EQ(Olvo::OlvoSDKModel::Instance().UserId(), "");
    EXPECT_EQ(Olvo::OlvoSDKModel::Instance().BPlay(), 0);
    Frames(60);
    EXPECT_TRUE(PlayerData::Instance().IsNewUser()) << "the game starts for a new player";
}

TEST_F(DebugPanelStory, ThePanelPicture) {
    // The panel shows the signed-in user's id: a fixed one keeps the picture stable.
    fs::create_directories(fs::path(dataDir) / "Cloud");
    // Both ids must be on disk before the launch. The folder is created first because an ofstream
    // does not create missing folders.
    std::ofstream(fs::path(dataDir) / "Cloud/user_id") << "5eed5eed5eed5eed\n";
    std::ofstream(fs::path(dataDir) / "Cloud/installation_id") << "5eed5eed5eed5eed5eed5e\n";
    StartAtHome();
    ASSERT_NO_FATAL_FAILURE(OpenPanelByTaps());
    Frames(3);
    pictures::Picture shot = pictures::ReadScreen();
    ASSERT_EQ(shot.width, screenWidth);
    // When there is no match to report, the reference has just been written, so the test is
    // skipped rather than passed.
    if (!pictures::MatchesReference(shot, "debug-panel")) GTEST_SKIP() << "reference written";
    // Whatever the reference: the dark panel over the whole screen and the blue close button on top.
    for (int y : {10, screenHeight / 2, screenHeight - 10})
        EXPECT_LE(pictures::Distance(shot.At(5, y), pictures::Hex(0x15171c)), 24)
            << "the panel's margin at " << y;
    // The position is asked from the panel, so the sample follows the layout; 10 across and 5 down
    // lands just inside the button's corner.
    auto close = engine::DebugGui::ItemRect("close");
    ASSERT_TRUE(close);
    EXPECT_LE(pictures::Distance(shot.At(static_cast<int>(close->x + 10), static_cast<int>(close->y + 5)),
                                 pictures::Hex(0x385c94)),
              60)
        << "the close button";
}

} // namespace
