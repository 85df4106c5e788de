// Advertisements as a player meets them, on the whole game headless: the interstitial after a won
// level past the gate's level, the rewarded video from the hint button, the banner under the level
// panel and the consent dialog. The full-size pictures in docs/screens/ads.md are these screens,
// written with: VT_UPDATE_REFERENCE=1 ./test_e2e --gtest_filter='AdsDocs*:AdsStory.TheConsent*'
// The consent dialog is also compared with its committed reference (tests/data/screens/consent.png).
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "e2e/LevelPlayFixture.h"
#include "engine/cloud/LocalAdMediation.h"
#include "engine/cloud/LocalConsentService.h"
#include "engine/core/AppConfig.h"
#include "engine/core/Engine.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/data/LocalData.h"
#include "game/data/PlayerData.h"
#include "game/data/support/RemoteValues.h"
#include "game/screens/popups/LevelPauseView.h"
#include "game/services/OlvoSDKService.h"
#include "sdk/OlvoDebugger.h"
#include "support/AdsTestKit.h"
#include "support/ScreenPictures.h"

namespace {

using engine::LocalAdMediation;
using pictures::Distance;
using pictures::Picture;

class AdsStory : public LevelPlayFixture {
protected:
    void SetUp() override {
        LevelPlayFixture::SetUp();
        vt_test::AdsTestKit::Fill();
        engine::AppConfig::Set("ads.viewer", "player"); // the player taps close here
        engine::AppConfig::Set("ads.interstitialSeconds", 1.0);
        engine::AppConfig::Set("ads.rewardedSeconds", 1.0);
        // The gate opens from the first level on, with a minute of cool-down.
        testsupport::SetRemoteValues(
            {{"inter_ad_config", R"({"enable": true, "pass_level": 1, "cold_time": 60})"}});
    }
    void TearDown() override {
        testsupport::ResetRemote();
        LevelPlayFixture::TearDown();
    }
    static LocalAdMediation& Ads() { return LocalAdMediation::Instance(); }
    // Where a widget of a local service's own screen (a screen overlay) is drawn.
    static engine::Vec2 OnScreen(const char* path, engine::GameObject* root) {
        auto* rect = dynamic_cast<engine::RectTransform*>(root->transform()->Find(path));
        engine::Vec3 c[4];
        rect->GetWorldCorners(c);
        return engine::RectTransformUtility::WorldToScreenPoint(nullptr, (c[0] + c[2]) * 0.5f);
    }
    static bool PauseShown() {
        auto* v = App::UI()->GetUI<LevelPauseView>();
        return v && !v->IsDestroyPending() && v->gameObject()->activeInHierarchy();
    }
    // The interstitial that greets level 1, closed once it may be; then the cool-down is let pass
    // and the level won: the second one covers the start of the success screen.
    void WinUnderAnInterstitial() {
        ASSERT_NO_FATAL_FAILURE(PlayFromHome(1));
        ASSERT_TRUE(StepUntil([] { return Ads().IsShowingFullScreen(); }, 300)) << "main_start";
        EXPECT_EQ(OlvoSDKService::LastInterADCategory(), "main_start");
        Seconds(1.1f);
        Ads().PressClose();
        Seconds(0.5f);
        EXPECT_FALSE(PauseShown()) << "the resume after the advertisement opens no pause popup";
        EXPECT_EQ(LocalData::Instance().last_play_interstitial_time, now) << "the dismissal stamps";
        now += 61;
        for (auto left = Remaining(); !left.empty(); left = Remaining()) {
            TapItem(left.front());
            Seconds(0.4f);
        }
        ASSERT_TRUE(StepUntil([] { return Ads().IsShowingFullScreen(); }, 400)) << "main_end";
        EXPECT_EQ(OlvoSDKService::LastInterADCategory(), "main_end");
        Seconds(0.3f);
    }
    // Level 0 with an empty wallet: the hint button offers a video.
    void HintUnderAVideo() {
        ASSERT_NO_FATAL_FAILURE(PlayFromHome(0));
        PlayerData::Instance().hint = 0;
        PlayerData::Instance().coin = 0;
        ASSERT_TRUE(StepUntil([] { return Olvo::OlvoSDK::IsRewardAdReady(); }, 400));
        TapWidget(View()->HintPropWidget()->transform());
        ASSERT_TRUE(StepUntil([] { return Ads().IsShowingFullScreen(); }, 30)) << "the video shows";
        Seconds(0.3f);
    }
    void BannerUnderTheLevelPanel() {
        ASSERT_NO_FATAL_FAILURE(PlayFromHome(0));
        ASSERT_TRUE(StepUntil([] { return Ads().BannerStrip() != nullptr; }, 400));
        Seconds(0.5f);
    }
    void ConsentAsked() {
        engine::AppConfig::Set("consent.answer", "");
        StoreProgress(0, true);
        StartRoot();
        ASSERT_TRUE(
            StepUntil([] { return engine::LocalConsentService::Instance().Dialog() != nullptr; }, 600));
        Seconds(1);
    }
};

TEST_F(AdsStory, AnInterstitialCoversTheGameAfterAWinPastTheGatesLevelAndTheSuccessScreenFollows) {
    ASSERT_NO_FATAL_FAILURE(WinUnderAnInterstitial());
    Picture shot = pictures::ReadScreen();
    EXPECT_LE(Distance(shot.At(10, 470), {0x1f, 0x5f, 0x63}), 30) << "the backdrop covers the screen";
    EXPECT_LE(Distance(shot.At(40, 200), {0xff, 0xf4, 0xdf}), 30) << "the cream creative card";
    EXPECT_FALSE(Ads().CanClose()) << "no close button before the countdown is over";
    Seconds(1);
    ASSERT_TRUE(Ads().CanClose());
    Tap(OnScreen("btn_close", Ads().FullScreenPanel())); // the game has no focus: the panel takes the tap
    EXPECT_FALSE(Ads().IsShowingFullScreen());
    ASSERT_TRUE(StepUntil([] { return Success() != nullptr; }, 400));
    EXPECT_FALSE(PauseShown());
}

TEST_F(AdsStory, TheHintButtonsVideoPaysOnlyWhenWatchedAndAFailedOneLeavesNoPauseWarningBehind) {
    ASSERT_NO_FATAL_FAILURE(HintUnderAVideo());
    Picture shot = pictures::ReadScreen();
    EXPECT_LE(Distance(shot.At(10, 470), {0x1f, 0x5f, 0x63}), 30) << "the backdrop covers the screen";
    EXPECT_TRUE(Ads().CanClose()) << "a video may be left at any time";
    Seconds(1);
    Ads().PressClose();
    Seconds(0.5f);
    EXPECT_FALSE(PauseShown());
    EXPECT_EQ(PlayerData::Instance().hint, 0) << "the video's hint was spent at once";
    EXPECT_TRUE(View()->HintPropWidget() != nullptr);

    // A video that cannot show: nothing is paid, and the player's own trip out of the game later
    // still pauses the level.
    ASSERT_TRUE(StepUntil([] { return Olvo::OlvoSDK::IsRewardAdReady(); }, 200));
    Ads().FailNextDisplay(engine::AdFormat::Rewarded);
    TapWidget(View()->HintPropWidget()->transform());
    Seconds(0.5f);
    EXPECT_FALSE(Ads().IsShowingFullScreen());
    engine::Engine::Instance().SendApplicationPause(true);
    engine::Engine::Instance().SendApplicationPause(false);
    EXPECT_TRUE(StepUntil([] { return PauseShown(); }, 60)) << "the warning of the failed video is gone";
}

TEST_F(AdsStory, TheBannerLiesInTheRoomUnderTheLevelPanel) {
    ASSERT_NO_FATAL_FAILURE(BannerUnderTheLevelPanel());
    Picture shot = pictures::ReadScreen();
    EXPECT_LE(Distance(shot.At(135, 465), {0xf2, 0xd8, 0xa7}), 40) << "the sand banner card";
    EXPECT_LE(Distance(shot.At(40, 395), {0xff, 0xf4, 0xdf}), 30) << "the info panel is still in view";
}

// A phone with a notch and a home bar (132 and 48 design pixels, a quarter of that on this screen):
// the level panel stands above the home bar, and the banner stays in the room under it rather than
// in the inset.
TEST_F(AdsStory, OnANotchedPhoneTheBannerStandsAboveTheHomeBarUnderTheLevelPanel) {
    constexpr int Top = 33, Bottom = 12;
    engine::AppConfig::Set("safeArea", nlohmann::json{{"top", Top}, {"bottom", Bottom}});
    ASSERT_NO_FATAL_FAILURE(BannerUnderTheLevelPanel());
    Picture shot = pictures::ReadScreen();
    const std::array<int, 3> sand{0xf2, 0xd8, 0xa7};
    // The card's upper rows: without the notch the strip's top edge lies there.
    EXPECT_LE(Distance(shot.At(135, 448 - Bottom), sand), 40) << "the sand banner card, raised by the inset";
    EXPECT_LE(Distance(shot.At(40, 395 - Bottom), {0xff, 0xf4, 0xdf}), 30) << "the info panel is in view";
    // The home bar's rows, across the card's width, hold none of it.
    int sandInInset = 0;
    for (int y = shot.height - Bottom; y < shot.height; ++y)
        for (int x = 40; x < 230; ++x)
            if (Distance(shot.At(x, y), sand) <= 24) ++sandInInset;
    EXPECT_EQ(sandInInset, 0) << "nothing of the banner under the home bar";
}

TEST_F(AdsStory, TheConsentDialogIsAskedOnceAndItsAnswerKept) {
    ASSERT_NO_FATAL_FAILURE(ConsentAsked());
    Picture shot = pictures::ReadScreen();
    EXPECT_LE(Distance(shot.At(135, 240), {0xff, 0xf4, 0xdf}), 30) << "the cream dialog";
    // Over the splash, which lies on a high layer of its own: the sky around the dialog is dimmed.
    EXPECT_LT(shot.At(20, 20)[0] + shot.At(20, 20)[1] + shot.At(20, 20)[2], 3 * 0x70) << "dimmed behind";
    EXPECT_TRUE(pictures::MatchesReference(shot, "consent") || pictures::Updating());
    Tap(OnScreen("panel/btn_accept", engine::LocalConsentService::Instance().Dialog()));
    EXPECT_EQ(engine::LocalConsentService::Instance().Dialog(), nullptr);
    EXPECT_TRUE(engine::LocalConsentService::Instance().CanPersonalizeAds());
    ASSERT_TRUE(StepUntil([] { return Olvo::OlvoSDK::IsAdsReady(); }, 120));
    EXPECT_TRUE(Ads().PersonalizedAds());
}

TEST_F(AdsStory, TheSdkDebuggerCoversTheGameUntilItsCloseButtonIsTapped) {
    ASSERT_NO_FATAL_FAILURE(BannerUnderTheLevelPanel());
    ASSERT_TRUE(StepUntil([] { return Olvo::OlvoSDK::IsServiceReady(); }, 300));
    ASSERT_TRUE(Olvo::OlvoSDK::ShowDebugger()); // as the debug panel's button does
    Frames(2);
    engine::GameObject* page = Olvo::OlvoDebugger::Instance().Page().Root();
    ASSERT_NE(page, nullptr);
    Picture shot = pictures::ReadScreen();
    EXPECT_LE(Distance(shot.At(40, 20), {0x1f, 0x5f, 0x63}), 30) << "the teal title bar";
    EXPECT_LE(Distance(shot.At(135, 477), {0x14, 0x3c, 0x3f}), 30) << "over the banner, too";
    EXPECT_LE(Distance(shot.At(100, 92), {0xff, 0xf4, 0xdf}), 30) << "the first row";
    Tap(OnScreen("header/btn_close", page));
    EXPECT_EQ(Olvo::OlvoDebugger::Instance().Page().Root(), nullptr);
    EXPECT_FALSE(Olvo::OlvoDebugger::Instance().IsShown());
}

// The full-size pictures of the notes, written only when references are refreshed.
class AdsDocs : public AdsStory {
protected:
    AdsDocs() {
        screenWidth = 1080;
        screenHeight = 1920;
    }
    static void Save(const std::string& name) {
        Picture f = pictures::ReadScreen();
        const std::string path = std::string(VT_SOURCE_DIR) + "/docs/screens/" + name;
        EXPECT_TRUE(engine::WritePng(path, f.width, f.height, f.rgba.data())) << path;
    }
};

TEST_F(AdsDocs, WritesTheInterstitial) {
    if (!pictures::Updating()) GTEST_SKIP() << "only when references are refreshed";
    ASSERT_NO_FATAL_FAILURE(WinUnderAnInterstitial());
    Save("ad_interstitial.png");
}

TEST_F(AdsDocs, WritesTheRewardedVideo) {
    if (!pictures::Updating()) GTEST_SKIP() << "only when references are refreshed";
    ASSERT_NO_FATAL_FAILURE(HintUnderAVideo());
    Save("ad_rewarded.png");
}

TEST_F(AdsDocs, WritesTheBanner) {
    if (!pictures::Updating()) GTEST_SKIP() << "only when references are refreshed";
    ASSERT_NO_FATAL_FAILURE(BannerUnderTheLevelPanel());
    Save("ad_banner.png");
}

TEST_F(AdsDocs, WritesTheSdkDebugger) {
    if (!pictures::Updating()) GTEST_SKIP() << "only when references are refreshed";
    ASSERT_NO_FATAL_FAILURE(BannerUnderTheLevelPanel());
    ASSERT_TRUE(StepUntil([] { return Olvo::OlvoSDK::IsServiceReady(); }, 300));
    ASSERT_TRUE(Olvo::OlvoSDK::ShowDebugger());
    Frames(2);
    Save("sdk_debugger.png");
    ASSERT_TRUE(Olvo::OlvoSDK::ShowAdStatus());
    Frames(2);
    Save("sdk_ad_status.png");
}

TEST_F(AdsDocs, WritesTheConsentDialog) {
    if (!pictures::Updating()) GTEST_SKIP() << "only when references are refreshed";
    ASSERT_NO_FATAL_FAILURE(ConsentAsked());
    Save("consent.png");
}

} // namespace
