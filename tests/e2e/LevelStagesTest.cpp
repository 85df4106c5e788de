// A stage level downloaded earlier, played from the home screen through every stage: each stage's
// treasures tapped where they are drawn, the stage panel announcing the next stage, the list taking
// the next stage's types, the info row following the stages, and the win after the last stage.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/LevelPlayFixture.h"
#include "engine/input/KeyCode.h"
#include "game/level/StageDisplayGamePlay.h"
#include "game/level/prompts/LevelPromptsView.h"
#include "game/screens/popups/LevelPauseView.h"

namespace fs = std::filesystem;

namespace {

// Copies a level bundle from the build output into the device's download folder, then plays it by
// tapping whatever Remaining() returns until the stage index moves on. PutDownloaded has to run
// before PlayFromHome, so the level is already on disk when Play is tapped. Both tests read
// progress from the live controller and view, and wait with StepUntil between stages. The first
// checks the panel, list and info row at each stage; the second goes through the stages quickly to
// reach the short gap between the last find and the win.
class LevelStagesTest : public LevelPlayFixture {
protected:
    // The stage level as the download queue would have left it on the device.
    void PutDownloaded(const std::string& id) {
        fs::path from = fs::path(VT_BINARY_DIR) / "cdn/level-assets/Android" / (id + ".bundle");
        fs::path to =
            fs::path(engine::Platform::PersistentDataPath()) / "Download/MainLevelBundle" / (id + ".bundle");
        ASSERT_TRUE(fs::exists(from)) << "build the content first: " << from;
        fs::create_directories(to.parent_path());
        // Without overwrite_existing the copy would throw when a bundle of that name is already in
        // the folder.
        fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    }
    static GameStageModel& Stage() { return *Controller().Model()->stage_model; }
    static bool StagePanelUp() {
        RadaVevLevelView* v = View();
        // A missing level view counts as panel down, so waiting for !StagePanelUp() also ends if
        // the level closes.
        return v && v->rect_fullscreen_stage_mask->gameObject()->activeSelf();
    }
};

TEST_F(LevelStagesTest, AStageLevelIsPlayedThroughItsStagesToTheWin) {
    PutDownloaded("l03_harbour_theme");
    ASSERT_NO_FATAL_FAILURE(PlayFromHome(2));
    ASSERT_EQ(Controller().LevelId(), "l03_harbour_theme");
    // The cast gives null for any other play mode, so this also proves that the level runs in
    // stages before stage_num is read.
    auto* mode = dynamic_cast<StageDisplayGamePlay*>(Controller().GamePlay());
    ASSERT_NE(mode, nullptr);
    const int stages = mode->stage_num;
    // With a single stage the loop below would break before checking any change of stage.
    ASSERT_GE(stages, 2);
    // The theme level's prompt lies over the level; Play closes it.
    if (auto* prompt = App::UI()->GetUI<LevelPromptsView>()) {
        Seconds(0.5f);
        TapWidget(prompt->btn_play->transform());
        ASSERT_TRUE(StepUntil([] { return App::UI()->GetUI<LevelPromptsView>() == nullptr; }, 60));
    }
    LevelInfoWidget* info = View()->GetLevelInfoWidget();
    StageWidget* row = info->StageWidget();
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->gameObject()->activeSelf()) << "the info panel shows the stage row";
    EXPECT_EQ(row->TotalStageNum(), stages);
    EXPECT_EQ(row->CurStageNum(), 1) << "the first stage was introduced by the entrance";

    for (int stage = 0; stage < stages; ++stage) {
        SCOPED_TRACE(stage);
        ASSERT_EQ(Stage().stageIndex, stage);
        const int total = Controller().Model()->progress_model->treasure_total_num;
        EXPECT_EQ(Progress(), "0/" + std::to_string(total));
        std::vector<std::string> listed;
        // The ids are compared as a sequence, so a different order fails as well as a missing
        // type.
        for (auto& [id, cell] : Logic()->TreasureItems())
            listed.push_back(id);
        EXPECT_EQ(listed, Controller().Model()->currentCanFindTreasures.Keys())
            << "the list shows this stage";
        int found = 0;
        // The last find can advance the stage during the wait, and Remaining() would then offer
        // the next stage's treasures. The index check stops the loop there, so found counts this
        // stage only.
        for (auto left = Remaining(); !left.empty() && Stage().stageIndex == stage; left = Remaining()) {
            TapItem(left.front());
            ASSERT_FALSE(left.front()->gameObject()->activeSelf()) << "found by its tap";
            ++found;
            Seconds(1.2f);
        }
        EXPECT_EQ(found, total);
        if (stage + 1 == stages) break;
        ASSERT_TRUE(StepUntil([stage] { return Stage().stageIndex == stage + 1; }, 240)) << "the next stage";
        ASSERT_TRUE(StepUntil([] { return StagePanelUp(); }, 60)) << "the stage panel comes up";
        // stage counts from 0 and the label from 1: when stage 0 ends, stageIndex becomes 1 and
        // both the panel and the row must show 2.
        EXPECT_EQ(View()->txt_stage_part->text(), "Stage " + std::to_string(stage + 2));
        ASSERT_TRUE(
            StepUntil([stage, row] { return !StagePanelUp() && row->CurStageNum() == stage + 2; }, 360))
            << "the panel goes and the info row shows the new stage";
        EXPECT_FALSE(View()->_flyStageNode->gameObject()->activeSelf()) << "the flying node has landed";
        Seconds(1.2f); // the list takes the new stage's types
    }
    ASSERT_TRUE(StepUntil([] { return Success() != nullptr; }, 300)) << "won after the last stage";
    // Play began at level 2, so 3 means exactly one level was passed.
    EXPECT_EQ(PlayerData::Instance().b_level, 3);
}

TEST_F(LevelStagesTest, AfterTheLastFindThePauseIsRefusedUntilTheWin) {
    PutDownloaded("l03_harbour_theme");
    ASSERT_NO_FATAL_FAILURE(PlayFromHome(2));
    if (auto* prompt = App::UI()->GetUI<LevelPromptsView>()) { // the theme level's prompt
        Seconds(0.5f);
        TapWidget(prompt->btn_play->transform());
        ASSERT_TRUE(StepUntil([] { return App::UI()->GetUI<LevelPromptsView>() == nullptr; }, 60));
    }
    const int stages = Stage().stageTotal;
    for (int stage = 0; stage < stages; ++stage) {
        for (auto left = Remaining(); !left.empty() && Stage().stageIndex == stage; left = Remaining()) {
            TapItem(left.front());
            ASSERT_FALSE(left.front()->gameObject()->activeSelf()) << "found by its tap";
            Seconds(1.2f);
        }
        if (stage + 1 == stages) break;
        ASSERT_TRUE(StepUntil([stage] { return Stage().stageIndex == stage + 1; }, 240));
        ASSERT_TRUE(StepUntil([] { return StagePanelUp(); }, 60));
        ASSERT_TRUE(StepUntil([] { return !StagePanelUp(); }, 360));
        Seconds(1.2f); // the list takes the new stage's types
    }
    // These two asserts pin down the gap under test: everything is found but the success screen is
    // not up yet, so Escape arrives while the level is still ending.
    ASSERT_TRUE(Controller().Model()->IsAllFound());
    ASSERT_EQ(Success(), nullptr) << "the last cell is still playing";
    input->Key(Now(), engine::KeyCode::Escape);
    Frames(4);
    EXPECT_EQ(App::UI()->GetUI<LevelPauseView>(), nullptr) << "no pause after the last find";
    ASSERT_TRUE(StepUntil([] { return Success() != nullptr; }, 300));
    // Checked again after the win, in case the refused key opened the pause late.
    EXPECT_EQ(App::UI()->GetUI<LevelPauseView>(), nullptr);
}

} // namespace
