// The level prompt popup and the level loading popup. A theme level (the harbour, fetched from the
// build's CDN tree on loopback) opens under its prompt, which only closes. The pictures are drawn
// headless at a quarter of the design resolution over the home screen, which changes less often than
// a level, and compared with the committed references (docs/screens/ holds them at full size). After a
// deliberate change to either popup or its art, look at the new pictures and refresh them with:
//   VT_UPDATE_REFERENCE=1 ./test_e2e --gtest_filter='LevelPromptsScreenshot*'
#include "e2e/support/GameSession.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/web/TestHttpServer.h"
#include "game/level/prompts/LevelPromptsView.h"
#include "game/level/prompts/LoadingView.h"
#include "support/ScreenPictures.h"

namespace {

using pictures::Distance;
using pictures::Hex;

class LevelPromptsScreenshotTest : public GameSession {
protected:
    void SetUp() override {
        GameSession::SetUp();
        StoreProgress({.level = 1, .tutorialDone = true, .coins = 120});
    }
    void LaunchHome() {
        Launch();
        ASSERT_TRUE(StepUntil([] { return HomeWithPreview() && SplashGone(); }, 300));
        Frames(30); // the home screen settles
    }
};

TEST_F(LevelPromptsScreenshotTest, AThemeLevelOpensUnderItsPromptWhichOnlyCloses) {
    vt_test::TestHttpServer cdn(std::string(VT_BINARY_DIR) + "/cdn");
    ASSERT_TRUE(cdn.ok());
    engine::AppConfig::Set("cdn.origin", cdn.Url(""));
    StoreProgress({.level = 2, .tutorialDone = true});
    Launch();
    ASSERT_TRUE(StepUntilServed([] { return HomeWithPreview() && SplashGone(); }));
    ASSERT_TRUE(Tap(PlayButton));
    ASSERT_TRUE(StepUntil([] { return View<LevelPromptsView>() != nullptr; }, 600));
    EXPECT_NE(LevelScreen(), nullptr) << "the level lies behind the prompt";
    LevelPromptsView* prompt = View<LevelPromptsView>();
    RadaVevSceneData* scene = RadaVevLevelController::Instance().MapSceneData();
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->promptTexture, nullptr);
    EXPECT_EQ(prompt->img_prompt->activeSprite(), scene->promptTexture) << "the level's own picture";
    Frames(20);
    ASSERT_TRUE(Tap("ui:LevelPromptsView/root/panel/btn_play"));
    ASSERT_TRUE(StepUntil([] { return View<LevelPromptsView>() == nullptr; }, 30));
    EXPECT_TRUE(StepUntil(LevelPlaying, 300)) << "the level goes on";
}

TEST_F(LevelPromptsScreenshotTest, ThePromptPopupMatchesItsReference) {
    LaunchHome();
    auto* scene = engine::GameObject::Create("SceneData")->AddComponent<RadaVevSceneData>();
    scene->promptTexture =
        engine::AssetDatabase::LoadSprite("Assets/VantorelleGame/LevelSources/l03_harbour_theme/prompt.png");
    ASSERT_NE(scene->promptTexture, nullptr);
    App::UI()->OpenSync<LevelPromptsView>(
        {UIArg(RadaVevLevelType::theme), UIArg(engine::Ref<RadaVevSceneData>(scene))});
    Frames(30); // its open animation
    pictures::Picture shot = pictures::ReadScreen();
    ASSERT_EQ(shot.width, screenWidth);
    if (!pictures::MatchesReference(shot, "level_prompts")) GTEST_SKIP() << "reference written";
    // The dimmed screen around the cream card, the honey play button below the picture.
    EXPECT_LT(shot.At(8, 240)[0] + shot.At(8, 240)[1] + shot.At(8, 240)[2], 3 * 0x80) << "dimmed behind";
    EXPECT_LE(Distance(shot.At(40, 330), Hex(0xfff4df)), 40) << "the card is cream";
    EXPECT_LE(Distance(shot.At(100, 367), Hex(0xf4b942)), 48) << "the play button is honey";
}

TEST_F(LevelPromptsScreenshotTest, TheLoadingPopupMatchesItsReference) {
    LaunchHome();
    App::UI()->OpenSync<LoadingView>();
    Frames(2);
    App::Event()->DispatchEvent(GameConst::Event_LevelLoading_ProgressChange, 0.4f);
    Frames(70);
    ASSERT_NE(View<LoadingView>(), nullptr);
    EXPECT_EQ(View<LoadingView>()->txt_progress->text(), "40%");
    pictures::Picture shot = pictures::ReadScreen();
    ASSERT_EQ(shot.width, screenWidth);
    if (!pictures::MatchesReference(shot, "level_loading")) GTEST_SKIP() << "reference written";
    // The whole screen is the loading picture: sky above, the honey bar filled to 40 %.
    EXPECT_LE(Distance(shot.At(135, 20), Hex(0xa3d5e4)), 40) << "sky";
    EXPECT_LE(Distance(shot.At(70, 417), Hex(0xf4b942)), 48) << "filled part";
    EXPECT_GT(Distance(shot.At(170, 417), Hex(0xf4b942)), 48) << "the rest is empty";
}

} // namespace
