/*
 * Exercises the settings popup through its own buttons and checks the stored settings, the audio
 * mutes, the outgoing links, the debug switch and the version footer. The fixture replaces both
 * outgoing services with recorders, so link presses end up in a list and debug panel openings in a
 * counter; a test that wants the default behaviour resets the services first. The view is hidden
 * on close and not destroyed, so reopening returns the same object, which has to read the settings
 * record again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/AppConfig.h"
#include "engine/core/Engine.h"
#include "engine/platform/PrefsStore.h"
#include "framework/audio/AudioKit.h"
#include "framework/core/LocalStorageKit.h"
#include "game/data/DebugSwitches.h"
#include "game/data/GameConst.h"
#include "game/data/GameStore.h"
#include "game/screens/popups/LevelPauseView.h"
#include "game/screens/popups/SettingLogic.h"
#include "game/screens/popups/SettingPopupServices.h"
#include "game/screens/popups/SettingView.h"
#include "game/screens/popups/PopupsFixture.h"
#include "sdk/OlvoSettings.h"

namespace {
class SettingViewTest : public PopupsFixture {
protected:
    void SetUp() override {
        PopupsFixture::SetUp();
        // The hooks capture the fixture, so TearDown has to drop them before the fixture goes
        // away. They are set before any view opens.
        SettingPopupServices::OpenPage = [this](const std::string& url) { pages.push_back(url); };
        SettingPopupServices::OpenDebugPanel = [this] { ++panels; };
        LoadRecords();
    }
    void TearDown() override {
        SettingPopupServices::Reset();
        PopupsFixture::TearDown();
    }
    // Runs one frame after opening so that the view's start step is done before a test reads it.
    // Called again after a close, it returns the kept view.
    SettingView* Open() {
        auto* view = App::UI()->OpenSync<SettingView>();
        Frames(1);
        return view;
    }
    static const std::string content;
    std::vector<std::string> pages;
    int panels = 0;
};
// Ends in a slash so that a row's path can be appended directly. Only the switch rows live under
// it; the back button and the version buttons have other parents.
const std::string SettingViewTest::content = "root/panel/safe/scroll/content/";
} // namespace

TEST_F(SettingViewTest, SwitchesStoreTheSettingsAndSurviveARestart) {
    SettingView* view = Open();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->_uiSoundToggle.Get() && view->_uiMusicToggle.Get() && view->_uiVibrationToggle.Get());
    EXPECT_TRUE(view->_uiSoundToggle->Value()) << "shows the stored value, not the switch's waking value";
    EXPECT_TRUE(view->_uiMusicToggle->Value());

    Tap(view, content + "music/btn_toggle");
    Tap(view, content + "vibration/btn_toggle");
    EXPECT_FALSE(view->_uiMusicToggle->Value());
    EXPECT_FALSE(view->_uiMusicToggle->_onObject->activeSelf());
    EXPECT_FALSE(SettingData::Instance().enable_music);
    EXPECT_FALSE(SettingData::Instance().enable_vibration);
    EXPECT_TRUE(App::Audio()->BGMMute());
    // The scene channel is already muted here although the sound switch is still on, so it does
    // not wait for that switch.
    EXPECT_TRUE(App::Audio()->SceneMute());

    Tap(view, content + "sound/btn_toggle");
    EXPECT_FALSE(SettingData::Instance().enable_sound);
    EXPECT_TRUE(App::Audio()->UIMute()) << "switching sound off mutes the click it started";

    RestartWithUI();
    LoadRecords();
    EXPECT_FALSE(SettingData::Instance().enable_sound);
    EXPECT_FALSE(SettingData::Instance().enable_music);
    EXPECT_FALSE(SettingData::Instance().enable_vibration);
    // Checked before the popup is opened again, so opening the view cannot be what restored the
    // mute.
    EXPECT_TRUE(App::Audio()->BGMMute()) << "the audio kit restores its own mute flags";
    view = Open();
    EXPECT_FALSE(view->_uiSoundToggle->Value());
    EXPECT_FALSE(view->_uiMusicToggle->Value());
    EXPECT_FALSE(view->_uiVibrationToggle->Value());
}

TEST_F(SettingViewTest, KeptOnCloseAndReopenedWithTheSwitchesAPauseChanged) {
    SettingView* view = Open();
    Tap(view, "root/panel/safe/title/btn_back");
    Frames(1);
    EXPECT_FALSE(IsOpen<SettingView>()) << "closes at once, no animation";
    EXPECT_EQ(App::UI()->GetUI<SettingView>(), view) << "kept hidden";

    // The pause popup changes music meanwhile.
    auto* pause = App::UI()->OpenSync<LevelPauseView>();
    // Both popups use the same settings record, but the hidden settings view gets no tap here, so
    // its music switch can be out of date until it is shown again.
    Frames(1);
    Tap(pause, "root/panel/music/btn_toggle");
    Tap(pause, "root/panel/btn_continue");
    Frames(1);

    // Getting the same pointer back is what makes the later uses of `view` valid.
    EXPECT_EQ(Open(), view);
    EXPECT_FALSE(view->_uiMusicToggle->Value()) << "the refresh re-reads the record";
    EXPECT_TRUE(view->_uiSoundToggle->Value());

    // The back key closes it too, and the subscriptions stay for the next showing.
    App::UI()->CloseTop();
    Frames(1);
    EXPECT_FALSE(IsOpen<SettingView>());
    Open();
    Tap(view, content + "music/btn_toggle");
    // The pause popup stored music as off, so a single flip gives on. If reopening subscribed the
    // switch a second time, one tap would flip it twice and leave it off.
    EXPECT_TRUE(SettingData::Instance().enable_music);
}

TEST_F(SettingViewTest, LinksOpenThePagesOfTheSdkSettings) {
    engine::AppConfig::Set("sdk.privacyUrl", "https://example.org/privacy");
    engine::AppConfig::Set("sdk.termsUrl", "https://example.org/terms");
    // Reads the configured addresses into the SDK settings. It has to follow both Set calls and
    // come before the taps that use the addresses.
    Olvo::OlvoSettings::Reload();
    SettingView* view = Open();
    Tap(view, "root/panel/safe/version/btn_privacy");
    Tap(view, "root/panel/safe/version/btn_terms");
    EXPECT_EQ(pages, (std::vector<std::string>{"https://example.org/privacy", "https://example.org/terms"}));
}

TEST_F(SettingViewTest, OnlyQuickVersionTapsOpenTheDebugPanel) {
    SettingView* view = Open();
    const std::string version = "root/panel/safe/version/btn_version";
    // Spaced wider than the countdown: never enough.
    for (int i = 0; i < GameConst::Value_OpenCheatClickNum + 2; ++i) {
        Tap(view, version);
        Seconds(SettingLogic::CheatCountdownSeconds + 0.2f);
    }
    EXPECT_EQ(panels, 0);

    // Three frames between taps are 0.05 s. One tap short of the number must open nothing, which
    // also shows that no slow tap was carried over.
    for (int i = 0; i < GameConst::Value_OpenCheatClickNum - 1; ++i) {
        Tap(view, version);
        Frames(3);
    }
    EXPECT_EQ(panels, 0);
    Tap(view, version);
    EXPECT_EQ(panels, 1);
    Frames(3);
    Tap(view, version);
    // Opening the panel does not start the count over: one more tap in time is enough, without a
    // whole new series.
    EXPECT_EQ(panels, 2) << "a further quick tap opens it again";
}

TEST_F(SettingViewTest, TheDebugSwitchIsStoredAsAPlainIntegerForEveryPlayer) {
    // Puts the default debug panel action back in place of the fixture's counter, since that
    // action is what stores the switch.
    SettingPopupServices::Reset();
    SettingView* view = Open();
    // No frames run between these taps, so the countdown has no time to pass.
    for (int i = 0; i < GameConst::Value_OpenCheatClickNum; ++i)
        Tap(view, "root/panel/safe/version/btn_version");
    EXPECT_TRUE(DebugSwitches::IsOpenCheat());
    EXPECT_EQ(engine::PrefsStore::GetInt("IsOpenCheat", 0), 1) << "the key itself, not a player-scoped one";
    EXPECT_FALSE(engine::PrefsStore::HasUnsavedChanges()) << "and flushed";
}

TEST_F(SettingViewTest, TheVersionLabelAndTheFittingFooter) {
    SettingView* view = Open();
    const std::string label = view->_uiSettingVersion->Version();
    ASSERT_GE(label.size(), 8u);
    EXPECT_NE(label.find(SettingView::VersionSeparator), std::string::npos);
    // Both footers carry the same text, even the one that is hidden, so either can be shown
    // without being filled in first.
    EXPECT_EQ(view->_uiScrollSettingVersion->Version(), label);
    // The shipped list fits the screen: the fixed footer only.
    EXPECT_TRUE(view->_uiSettingVersion->Active());
    // The two footers exclude each other. With a list that fits, the copy inside the list stays
    // hidden and scrolling is switched off.
    EXPECT_FALSE(view->_uiScrollSettingVersion->Active());
    EXPECT_FALSE(view->_uiSettingScroll->scrollRect()->enabled());
}

TEST_F(SettingViewTest, TheFirstFrameDrawnAfterATapAlreadyShowsTheStoredSwitchesAndOneFooter) {
    // The values differ between switches, so a view drawn with one common waking value would fail
    // on at least one of them.
    SettingData::Instance().SetSoundEnable(true);
    SettingData::Instance().SetMusicEnable(false);
    SettingData::Instance().SetVibrationEnable(true);
    Frames(1);
    // Opened after the frame's start pass, as a tap or an awaited step opens it; the frame's picture
    // is what the render phase finds.
    auto& engine = engine::Engine::Instance();
    bool opened = false;
    const int open = engine.AddSystem(engine::FramePhase::Tasks, [&] {
        if (!opened) App::UI()->OpenSync<SettingView>();
        opened = true;
    });
    // What one render phase found: the visible state of the three switches, which footer was
    // shown, and the label text.
    struct Drawn {
        bool sound, music, vibration, fixedFooter, listFooter;
        std::string version;
    };
    std::vector<Drawn> drawn;
    const int render = engine.AddSystem(engine::FramePhase::Render, [&] {
        auto* v = App::UI()->GetUI<SettingView>();
        // Frames without the view add no sample, so the size check below also proves that it was
        // there in both frames.
        if (!v) return;
        drawn.push_back({v->_uiSoundToggle->_onObject->activeSelf(),
                         v->_uiMusicToggle->_onObject->activeSelf(),
                         v->_uiVibrationToggle->_onObject->activeSelf(), v->_uiSettingVersion->Active(),
                         v->_uiScrollSettingVersion->Active(), v->_uiSettingVersion->Version()});
    });
    Frames(2);
    // Removed before the tap, because both systems hold references to locals of this test.
    engine.RemoveSystem(open);
    engine.RemoveSystem(render);
    ASSERT_EQ(drawn.size(), 2u);
    for (size_t i = 0; i < drawn.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_TRUE(drawn[i].sound);
        EXPECT_FALSE(drawn[i].music);
        EXPECT_TRUE(drawn[i].vibration);
        EXPECT_TRUE(drawn[i].fixedFooter);
        EXPECT_FALSE(drawn[i].listFooter);
        EXPECT_GE(drawn[i].version.size(), 8u);
    }
    // Built once: a tap on a switch after the start step flips it once.
    Tap(App::UI()->GetUI<SettingView>(), content + "music/btn_toggle");
    EXPECT_TRUE(SettingData::Instance().enable_music);
}
