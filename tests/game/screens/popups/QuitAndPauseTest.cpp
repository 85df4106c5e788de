/*
 * Drives the quit and pause popups through presses on their named buttons and through the stack's
 * back path, then checks what is left on the view stack and what reached the engine, the events,
 * the settings record and the audio kit. A press acts at once, so its direct effects are checked
 * right after it, while a popup's removal is checked after some frames have run. The settings
 * tests need the records loaded before the popup opens, because its switches show stored values.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "framework/audio/AudioKit.h"
#include "framework/core/EventKit.h"
#include "game/data/GameConst.h"
#include "game/screens/popups/GameQuitView.h"
#include "game/screens/popups/LevelPauseView.h"
#include "game/screens/popups/PopupsFixture.h"

namespace {
class QuitAndPauseTest : public PopupsFixture {};
} // namespace

TEST_F(QuitAndPauseTest, QuitPopupClosesOnBackAndCloseAndQuitsTheApplication) {
    auto* ui = App::UI();
    ASSERT_NE(ui->OpenSync<GameQuitView>(), nullptr);
    // At 1/60 s a frame, 20 frames give the popup a third of a second to finish opening or
    // closing. The pause popup below is given 2.
    Frames(20);
    EXPECT_TRUE(IsOpen<GameQuitView>());
    ui->CloseTop(); // the back key
    Frames(20);
    EXPECT_FALSE(IsOpen<GameQuitView>()) << "back closes it";
    EXPECT_EQ(ui->GetUI<GameQuitView>(), nullptr) << "destroyed, not kept";

    ASSERT_NE(ui->OpenSync<GameQuitView>(), nullptr) << "a second back key on home opens it again";
    Frames(20);
    Tap(ui->GetUI<GameQuitView>(), "root/panel/btn_close");
    Frames(20);
    EXPECT_FALSE(IsOpen<GameQuitView>());
    // Has to come before the press on the quit button: it shows that closing the popup twice, by
    // back and by its close button, requested no quit.
    EXPECT_FALSE(engine::Engine::Instance().QuitRequested());

    ui->OpenSync<GameQuitView>();
    Frames(20);
    Tap(ui->GetUI<GameQuitView>(), "root/panel/btn_quit");
    // No frame runs between the press and this check, so the request has to be raised inside the
    // press itself.
    EXPECT_TRUE(engine::Engine::Instance().QuitRequested());
}

TEST_F(QuitAndPauseTest, PauseContinueCloseAndBackAllCloseWithoutEndingTheLevel) {
    int quits = 0;
    App::Event()->AddEvent(GameConst::Event_Level_PauseQuitLevel, EventDelegate<>([&] { ++quits; }));
    auto* ui = App::UI();
    // The first two entries are widget paths, while "back" is a marker that selects CloseTop. Each
    // pass has to end with the popup destroyed, so that the next one opens a new view.
    for (const char* how : {"root/panel/btn_continue", "root/panel/btn_close", "back"}) {
        ASSERT_NE(ui->OpenSync<LevelPauseView>(), nullptr) << how;
        Frames(2);
        if (std::string(how) == "back")
            ui->CloseTop();
        else
            Tap(ui->GetUI<LevelPauseView>(), how);
        Frames(2);
        EXPECT_FALSE(IsOpen<LevelPauseView>()) << how;
        EXPECT_EQ(ui->GetUI<LevelPauseView>(), nullptr) << how;
    }
    EXPECT_EQ(quits, 0);
}

TEST_F(QuitAndPauseTest, PauseQuitStartsTheLevelFailureBeforeThePopupCloses) {
    // Holds one entry per quit event, telling whether the popup was still on the stack at that
    // moment, so its size also counts the events.
    std::vector<bool> openAtQuit;
    App::Event()->AddEvent(GameConst::Event_Level_PauseQuitLevel,
                           EventDelegate<>([&] { openAtQuit.push_back(IsOpen<LevelPauseView>()); }));
    auto* ui = App::UI();
    ui->OpenSync<LevelPauseView>();
    Frames(2);
    Tap(ui->GetUI<LevelPauseView>(), "root/panel/btn_quit");
    // Compared before any frame runs: exactly one event, sent while the popup was still open. A
    // dispatch after the close would record false, and a second one would add an entry.
    ASSERT_EQ(openAtQuit, std::vector<bool>{true});
    Frames(2);
    EXPECT_FALSE(IsOpen<LevelPauseView>());

    // A destroyed popup's logic hears nothing more: a second quit event closes nothing and throws nothing.
    App::Event()->DispatchEvent(GameConst::Event_LevelPauseView_QuitClick);
    // The listener is on the level's quit event, not on the click event sent above. The count
    // stays at 1 as long as no live popup logic turns the click into another level quit.
    EXPECT_EQ(openAtQuit.size(), 1u);
}

TEST_F(QuitAndPauseTest, PauseSwitchesShowAndStoreTheSettingsAcrossARestart) {
    LoadRecords();
    auto* ui = App::UI();
    auto* view = ui->OpenSync<LevelPauseView>();
    Frames(2);
    ASSERT_TRUE(view->musicBtnToggle.Get());
    EXPECT_TRUE(view->soundBtnToggle->Value());
    EXPECT_TRUE(view->musicBtnToggle->Value());
    EXPECT_TRUE(view->vibrationBtnToggle->Value());

    Tap(view, "root/panel/music/btn_toggle");
    Tap(view, "root/panel/vibration/btn_toggle");
    EXPECT_FALSE(SettingData::Instance().enable_music);
    EXPECT_FALSE(SettingData::Instance().enable_vibration);
    EXPECT_TRUE(SettingData::Instance().enable_sound);
    EXPECT_TRUE(App::Audio()->BGMMute()) << "the music is muted at once";
    EXPECT_FALSE(App::Audio()->UIMute());
    Tap(view, "root/panel/btn_continue");
    Frames(2);

    RestartWithUI();
    LoadRecords();
    EXPECT_FALSE(SettingData::Instance().enable_music);
    EXPECT_FALSE(SettingData::Instance().enable_vibration);
    EXPECT_TRUE(SettingData::Instance().enable_sound);
    // The UI root was built again by the restart, so the popup is opened anew and the earlier
    // pointer is not used.
    view = App::UI()->OpenSync<LevelPauseView>();
    Frames(2);
    EXPECT_TRUE(view->soundBtnToggle->Value());
    EXPECT_FALSE(view->musicBtnToggle->Value());
    EXPECT_FALSE(view->vibrationBtnToggle->Value());
    EXPECT_TRUE(view->musicBtnToggle->objOff->activeSelf());
}

TEST_F(QuitAndPauseTest, TheFirstFrameDrawnAfterATapAlreadyShowsTheStoredPauseSwitches) {
    LoadRecords();
    // Mixed values on purpose: a frame that showed every switch on, or every switch off, would
    // fail the comparison below.
    SettingData::Instance().SetSoundEnable(false);
    SettingData::Instance().SetMusicEnable(true);
    SettingData::Instance().SetVibrationEnable(false);
    Frames(1);
    // Opened after the frame's start pass, as the pause button's tap opens it; the render phase sees
    // the frame's picture.
    auto& engine = engine::Engine::Instance();
    bool opened = false;
    const int open = engine.AddSystem(engine::FramePhase::Tasks, [&] {
        // The system runs every frame, and the flag limits it to a single opening.
        if (!opened) App::UI()->OpenSync<LevelPauseView>();
        opened = true;
    });
    std::vector<std::vector<bool>> drawn; // sound on, sound off, music on, vibration on, per frame
    const int render = engine.AddSystem(engine::FramePhase::Render, [&] {
        auto* v = App::UI()->GetUI<LevelPauseView>();
        if (!v) return;
        drawn.push_back({v->soundBtnToggle->objOn->activeSelf(), v->soundBtnToggle->objOff->activeSelf(),
                         v->musicBtnToggle->objOn->activeSelf(), v->vibrationBtnToggle->objOn->activeSelf()});
    });
    Frames(2);
    // Both systems refer to locals of this test, so they are removed before those go out of scope.
    engine.RemoveSystem(open);
    engine.RemoveSystem(render);
    // Two frames give two samples only if the popup already exists in the render phase of the
    // frame that opened it. Opening one frame late would leave one sample.
    ASSERT_EQ(drawn.size(), 2u);
    for (const auto& frame : drawn)
        EXPECT_EQ(frame, (std::vector<bool>{false, true, true, false}));
    // The switches still take one flip per tap after the start step.
    Tap(App::UI()->GetUI<LevelPauseView>(), "root/panel/sound/btn_toggle");
    // Sound was stored as false, so one flip gives true. A handler subscribed twice would flip it
    // back to false.
    EXPECT_TRUE(SettingData::Instance().enable_sound);
}
