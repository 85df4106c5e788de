// The settings popup from the home screen: the sound, music and vibration switches are what the player
// left them at after a restart (and the audio follows them from the first frame); the version label
// opens nothing until it has been tapped quickly enough times.
#include <string>
#include <vector>

#include "e2e/support/GameSession.h"
#include "framework/audio/AudioKit.h"
#include "game/data/GameStore.h"
#include "game/screens/popups/SettingLogic.h"
#include "game/screens/popups/SettingPopupServices.h"
#include "game/screens/popups/SettingView.h"

namespace {

const std::string Rows = "ui:SettingView/root/panel/safe/scroll/content/";
const std::string VersionLabel = "ui:SettingView/root/panel/safe/version/btn_version";

class SettingsStory : public GameSession {
protected:
    void SetUp() override {
        GameSession::SetUp();
        StoreProgress({.level = 1, .tutorialDone = true});
    }
    void StartAtHome() {
        Launch();
        ASSERT_TRUE(StepUntil([] { return HomeWithPreview() && SplashGone(); }, 300));
    }
    void OpenSettings() {
        ASSERT_TRUE(Tap(SettingsButton));
        ASSERT_TRUE(StepUntil([] { return View<SettingView>() != nullptr; }, 30));
    }
    struct Switches {
        bool sound, music, vibration;
        bool operator==(const Switches&) const = default;
    };
    static Switches Shown() {
        SettingView* v = View<SettingView>();
        return {v->_uiSoundToggle->Value(), v->_uiMusicToggle->Value(), v->_uiVibrationToggle->Value()};
    }
    static Switches Stored() {
        const SettingData& s = SettingData::Instance();
        return {s.enable_sound, s.enable_music, s.enable_vibration};
    }
    static Switches Audible() {
        AudioKit* a = App::Audio();
        return {!a->UIMute() && !a->VoiceMute(), !a->BGMMute() && !a->SceneMute(), true};
    }
    static bool DebugSwitchStored() { return engine::PrefsStore::GetInt("IsOpenCheat", 0) == 1; }
};

TEST_F(SettingsStory, TheSwitchesSurviveARestart) {
    StartAtHome();
    OpenSettings();
    EXPECT_EQ(Shown(), (Switches{true, true, true})) << "a new install has everything on";
    // Each step flips some switches, closes the popup, restarts the game and looks again.
    struct Step {
        std::vector<std::string> taps;
        Switches after;
    };
    const std::vector<Step> steps = {
        {{"music", "vibration"}, {true, false, false}},
        {{"sound"}, {false, false, false}},
        {{"sound", "music", "vibration"}, {true, true, true}},
    };
    for (const Step& step : steps) {
        for (const auto& row : step.taps)
            ASSERT_TRUE(Tap(Rows + row + "/btn_toggle")) << row;
        EXPECT_EQ(Shown(), step.after);
        EXPECT_EQ(Stored(), step.after);
        ASSERT_TRUE(Tap("ui:SettingView/root/panel/safe/title/btn_back"));
        EXPECT_EQ(View<SettingView>(), nullptr);

        Restart();
        ASSERT_TRUE(StepUntil([] { return HomeWithPreview() && SplashGone(); }, 300));
        Switches audible = Audible();
        audible.vibration = step.after.vibration;
        EXPECT_EQ(audible, step.after) << "the audio is muted as stored before any popup opens";
        OpenSettings();
        EXPECT_EQ(Shown(), step.after);
    }
}

TEST_F(SettingsStory, TheVersionLabelOpensNothingUntilTheTapCountIsReached) {
    StartAtHome();
    OpenSettings();
    const auto stack = App::UI()->Stack();
    // Taps spaced wider than the countdown never count up.
    for (int i = 0; i < GameConst::Value_OpenCheatClickNum + 1; ++i) {
        ASSERT_TRUE(Tap(VersionLabel));
        Seconds(SettingLogic::CheatCountdownSeconds + 0.1f);
    }
    EXPECT_FALSE(DebugSwitchStored());
    // Quick taps: nothing until the last one.
    for (int i = 0; i < GameConst::Value_OpenCheatClickNum - 1; ++i)
        ASSERT_TRUE(Tap(VersionLabel));
    EXPECT_FALSE(DebugSwitchStored());
    EXPECT_FALSE(Logged("Settings: debug switch on"));
    EXPECT_EQ(App::UI()->Stack(), stack) << "no view opened on the way";
    ASSERT_TRUE(Tap(VersionLabel));
    EXPECT_TRUE(DebugSwitchStored());
    EXPECT_TRUE(Logged("Settings: debug switch on"));

    Restart();
    EXPECT_TRUE(DebugSwitchStored()) << "the switch is stored";
}

} // namespace
