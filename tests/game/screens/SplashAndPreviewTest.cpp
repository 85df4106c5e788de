/*
 * Checks the pieces of the game's root template (splash, preview camera, enter zoom, effect pools)
 * and some units that need no template: the chest widget, the device-info parser and the
 * interstitial gate. The root tests instantiate the whole template, run one frame and reach the
 * pieces through their Instance(). The home widget tests build one component by hand on the canvas
 * and wire its fields before using it. Tests that read or change player records call LoadRecords
 * first.
 */
#include <gtest/gtest.h>

#include "engine/assets/TemplateLoader.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Slider.h"
#include "game/data/GameInterADRemoteConfig.h"
#include "game/data/MainDailyChestData.h"
#include "game/data/MainDailyChestRemoteConfig.h"
#include "game/data/UIPool.h"
#include "game/data/UIUtils.h"
#include "game/screens/home/ChestInfoWidget.h"
#include "game/screens/preview/GamePreviewCamera.h"
#include "game/screens/preview/MainEnterCamera.h"
#include "game/screens/preview/ScenePreviewWidget.h"
#include "game/screens/root/SplashView.h"
#include "game/screens/support/ScreensFixture.h"
#include "game/screens/support/SmallScreenFixture.h"
#include "game/services/OlvoSDKService.h"
#include "sdk/DeviceUtil.h"
#include "sdk/QZTConfig.h"

using namespace engine;

namespace {

constexpr const char* RootAddress = "Assets/VantorelleGame/Bundles/Root/Root.prefab";

class HomeWidgetsTest : public ScreensFixture {};

class RootTemplateTest : public SmallScreenFixture {};

TEST_F(RootTemplateTest, TheGameRootHoldsEveryPieceWhereItIsLookedFor) {
    GameObject* root = TemplateLoader::Instantiate(RootAddress);
    ASSERT_NE(root, nullptr);
    Frames(1);
    SplashView* splash = SplashView::Instance();
    EXPECT_TRUE(splash->sliderProgress);
    EXPECT_TRUE(splash->txtProgress);
    // The splash must still hang under the template, unlike UIRoot and GameRoot below, which are
    // found at the top of the scene.
    EXPECT_EQ(splash->gameObject()->transform()->root(), root->transform()) << "the template's own splash";
    EXPECT_TRUE(GamePreviewCamera::Instance()->_previewCamera);
    MainEnterCamera* enter = MainEnterCamera::Instance();
    EXPECT_TRUE(enter->camera && enter->rectCanvas && enter->rectMask && enter->rectBg);
    EXPECT_FALSE(enter->camera->gameObject()->activeSelf()) << "hidden until Play";
    // Lifted to the top of the scene, where the UI kit and the level controller look for them.
    EXPECT_NE(GameObject::Find("UIRoot/Root"), nullptr);
    EXPECT_NE(GameObject::Find("GameRoot/GameCamera"), nullptr);
    // The effect pools the level screens spawn from.
    UIPool* pool = UIPool::Instance();
    EXPECT_NE(pool->GetPool(GameConst::Pool_FX_Explosion02), nullptr);
    EXPECT_NE(pool->GetPool(GameConst::Pool_FX_Explosion03), nullptr);
    EXPECT_NE(pool->ShowExplosion03({0, 0, 0}, 0.5f), nullptr);
}

TEST_F(RootTemplateTest, TheSplashFillsWhileStartUpRunsAndGoesWhenItEnds) {
    ASSERT_NE(TemplateLoader::Instantiate(RootAddress), nullptr);
    Frames(1);
    // A Ref tests false once its object is destroyed, which the last line depends on; a raw
    // pointer would keep its old value.
    Ref<SplashView> splash(SplashView::Instance());
    Seconds(1.f);
    float mid = splash->sliderProgress->value();
    EXPECT_GT(mid, 0.3f);
    EXPECT_LT(mid, 0.9f);
    // This makes 1.9 s in all, just short of the splash's 2 s, so the bar may not have passed 0.9.
    // The next step ends at 2.4 s, when the splash must be gone.
    Seconds(0.9f);
    EXPECT_LE(splash->sliderProgress->value(), 0.9f);
    Seconds(0.5f);
    EXPECT_FALSE(splash) << "destroyed once the start-up has ended";
}

TEST_F(HomeWidgetsTest, TheSplashBarStopsAtNinetyPercent) {
    RectTransform* rt = MakeRect("Splash", canvas, {1080, 1920});
    // Kept inactive while the component is added and wired, so that it wakes with its slider and
    // text already set.
    rt->gameObject()->SetActive(false);
    auto* splash = rt->gameObject()->AddComponent<SplashView>();
    splash->sliderProgress = MakeRect("bar", rt, {800, 56})->gameObject()->AddComponent<Slider>();
    splash->txtProgress = MakeRect("txt", rt, {300, 60})->gameObject()->AddComponent<Text>();
    rt->gameObject()->SetActive(true);
    splash->FillFull(1.f);
    // The fill is asked to last 1 s, so by 1.2 s it is over and 0.9 is where it rests, not a point
    // on its way to 1.
    Seconds(1.2f);
    EXPECT_FLOAT_EQ(splash->sliderProgress->value(), 0.9f);
    EXPECT_EQ(splash->txtProgress->text(), "90%");
    Seconds(2.f);
    EXPECT_EQ(splash->txtProgress->text(), "90%") << "it stays at 90 % until the splash goes";
}

TEST_F(RootTemplateTest, EachCaptureIsItsOwnPictureAndAFrameKeepsItsOwn) {
    ASSERT_NE(TemplateLoader::Instantiate(RootAddress), nullptr);
    Frames(1);
    GamePreviewCamera* preview = GamePreviewCamera::Instance();
    Camera* level = GameObject::Find("GameRoot/GameCamera")->GetComponent<Camera>();
    level->transform()->SetPosition({3, 4, -10});
    level->orthographicSize = 6.5f;
    // SetCamera carries the level camera's view over to the preview camera, so the position and
    // size have to be set before it. Size 6.5 and x 3 are read back from the preview camera.
    preview->SetCamera(level);
    Camera* cam = preview->_previewCamera.Get();
    EXPECT_FLOAT_EQ(cam->orthographicSize, 6.5f);
    EXPECT_FLOAT_EQ(cam->transform()->position().x, 3.f);
    EXPECT_FALSE(cam->enabled()) << "not a live view";

    RectTransform* frameRect = MakeRect("frame", canvas, {600, 1000});
    RawImage* raw = MakeRect("raw", frameRect, {600, 1000})->gameObject()->AddComponent<RawImage>();
    auto* frame = frameRect->gameObject()->AddComponent<ScenePreviewWidget>();
    frame->_rect = frameRect;
    frame->_rawImagePreview = raw;
    frame->InitRatioFitterScreen();
    // The picture takes the frame's width and keeps the 216:384 shape of a capture: 600 x 384 /
    // 216 is about 1066.7, a little taller than the 1000 of the frame.
    EXPECT_FLOAT_EQ(raw->rectTransform()->sizeDelta().y, 600.f * 384.f / 216.f);
    frame->SetPreviewStateShow();
    auto first = frame->Picture();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(raw->texture(), first);
    EXPECT_EQ(first->width(), 216);

    // Another screen takes a capture: this frame's picture is untouched.
    auto second = preview->CaptureCamera();
    ASSERT_NE(second, nullptr);
    // If captures shared one texture, the second would draw over the picture the frame is showing,
    // and the two would be equal here.
    EXPECT_NE(second, first);
    EXPECT_FALSE(first->isReleased());
    EXPECT_EQ(raw->texture(), first);
    EXPECT_TRUE(frame->IsPreviewSuccess());

    frame->SetDownloadStateShow();
    EXPECT_EQ(frame->CurrentState(), ScenePreviewWidget::State::Downloading);
    // Leaving the shown state must clear both the raw image and the widget's own picture, or the
    // previous level would stay on view during the download.
    EXPECT_EQ(raw->texture(), nullptr);
    EXPECT_EQ(frame->Picture(), nullptr);
    frame->SetNoMoreLevelState();
    EXPECT_EQ(frame->CurrentState(), ScenePreviewWidget::State::NoMoreLevel);
    EXPECT_FALSE(frameRect->gameObject()->activeSelf());
}

TEST_F(RootTemplateTest, TheEnterZoomCallsBackAtPointNineAndHidesAtOne) {
    ASSERT_NE(TemplateLoader::Instantiate(RootAddress), nullptr);
    Frames(1);
    MainEnterCamera* enter = MainEnterCamera::Instance();
    int calls = 0;
    // The first size is the frame's (600 wide, 1067 high, the shape of a preview picture), the
    // second that of the design canvas.
    enter->StartEnterGame({600, 1067}, {1080, 1920}, [&] { ++calls; }, {0, 100});
    EXPECT_TRUE(enter->camera->gameObject()->activeSelf());
    EXPECT_TRUE(enter->rectCanvas->gameObject()->activeSelf());
    // The checks fall at 0.8, 0.95 and 1.15 s. The callback is due between the first two, at 0.9,
    // and the hiding between the last two, at 1.
    Seconds(0.8f);
    EXPECT_EQ(calls, 0);
    Seconds(0.15f);
    EXPECT_EQ(calls, 1) << "the level starts while the zoom finishes";
    EXPECT_TRUE(enter->IsEntering());
    Seconds(0.2f);
    EXPECT_FALSE(enter->IsEntering());
    EXPECT_FALSE(enter->camera->gameObject()->activeSelf());
    // The end of the zoom must not call back a second time.
    EXPECT_EQ(calls, 1);

    // Without a frame size the zoom cannot be shown, but the level still starts.
    enter->StartEnterGame({0, 0}, {1080, 1920}, [&] { ++calls; });
    Seconds(1.f);
    // From 1 to 2: the zoom that cannot be shown still calls back, and does so once.
    EXPECT_EQ(calls, 2);
}

TEST_F(HomeWidgetsTest, ChestInfoShowsTodaysProgressAndTheTargetLine) {
    LoadRecords();
    RectTransform* rt = MakeRect("chest", canvas, {600, 200});
    auto* chest = rt->gameObject()->AddComponent<ChestInfoWidget>();
    chest->_sliderProgress = MakeRect("bar", rt, {400, 40})->gameObject()->AddComponent<Slider>();
    chest->_txtProgress = MakeRect("progress", rt, {200, 60})->gameObject()->AddComponent<Text>();
    chest->_txtTarget = MakeRect("target", rt, {600, 60})->gameObject()->AddComponent<Text>();
    // Set before RefreshWidget, which is what brings the new count into the texts and the bar.
    MainDailyChestData::Instance().CheatSetPassLevel(1);
    chest->RefreshWidget();
    // The target is read from the config, so the expectations follow it: a target of 3 would give
    // "1/3", a bar at 0.333 and "Pass 3 levels to open the chest".
    int target = RemoteConfig::GetConfig<MainDailyChestRemoteConfig>()->GetChestTargetPassLevel(
        MainDailyChestData::Instance().main_daily_chest_task_index);
    // Stops the test here, since the target is a divisor below.
    ASSERT_GT(target, 0);
    EXPECT_EQ(chest->_txtProgress->text(), "1/" + std::to_string(target));
    EXPECT_FLOAT_EQ(chest->_sliderProgress->value(), 1.f / static_cast<float>(target));
    if (target == 1)
        EXPECT_EQ(chest->_txtTarget->text(), "Pass 1 level to open the chest");
    else
        EXPECT_EQ(chest->_txtTarget->text(), "Pass " + std::to_string(target) + " levels to open the chest");
}

TEST(DeviceInfo, SevenPartsFillTheDeviceFactsAndPartThreeIsDropped) {
    // The parts are separated by "$" and counted from zero, so part three is "skip", between the
    // model and the time zone.
    EXPECT_TRUE(Olvo::DeviceUtil::ParseDeviceInfo("acme$fr$phone9$skip$Europe/Paris$fr_FR$FR"));
    EXPECT_EQ(Olvo::QZTConfig::QZT_BRAND, "acme");
    EXPECT_EQ(Olvo::QZTConfig::QZT_LANGUAGE, "fr");
    EXPECT_EQ(Olvo::QZTConfig::QZT_MODEL, "phone9");
    EXPECT_EQ(Olvo::QZTConfig::QZT_TIMEZONE, "Europe/Paris");
    EXPECT_EQ(Olvo::QZTConfig::QZT_LOCALE, "fr_FR");
    EXPECT_EQ(Olvo::QZTConfig::QZT_COUNTRY_CODE, "FR");
    // Two parts are too few, so the call returns false, yet it has already written brand and
    // language. Nothing resets the others: the model is still the one from the first call, which
    // is why the order of the two calls matters.
    EXPECT_FALSE(Olvo::DeviceUtil::ParseDeviceInfo("other$de"));
    EXPECT_EQ(Olvo::QZTConfig::QZT_BRAND, "other") << "fields before the short end stay filled";
    EXPECT_EQ(Olvo::QZTConfig::QZT_MODEL, "phone9");
}

class InterstitialGateTest : public ScreensFixture {};

TEST_F(InterstitialGateTest, RefusalsRunTheContinuationAtOnceAndAClockSetBackRestartsTheCoolDown) {
    LoadRecords();
    int continued = 0;
    OlvoSDKService::TryShowInterAD("gohome", [&] { ++continued; });
    // Checked with no frame in between: a refused ad must let the game go on inside the same call.
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(OlvoSDKService::LastInterADCategory(), "gohome");

    // Puts the last ad 5 s in the future, as when the player sets the clock back; the time passed
    // since is then now - (now + 5) = -5.
    LocalData::Instance().UpdateInterstitialTime(now + 5);
    EXPECT_EQ(OlvoSDKService::GetInterADPassTime(), -5);
    PlayerData::Instance().CheatSetBLevel(50);
    auto config = RemoteConfig::GetConfig<GameInterADRemoteConfig>();
    // With ads off in the config, a refusal need not have looked at the clock, so the restart is
    // checked only when they are on.
    if (config->enable) {
        // This question also writes: finding the last ad in the future, it sets the stored time to
        // now. It has to be asked before that time is read.
        EXPECT_FALSE(OlvoSDKService::IsCanShowInterAD());
        EXPECT_EQ(LocalData::Instance().last_play_interstitial_time, now)
            << "the cool-down runs again from now";
    }
    EXPECT_GE(OlvoSDKService::GetInterADColdRemainTime(), 0);
}

TEST_F(InterstitialGateTest, InitServiceRunsOnceAndReportsReadyNextFrame) {
    // Starts from no instance, so that the first InitService below really is the first, whatever
    // ran earlier.
    OlvoSDKService::DestroyInstance();
    int ready = 0;
    OlvoSDKService::Instance().InitService([&] { ++ready; });
    // Adds 10 and not 1 so that the total tells which callbacks ran: 1 for the first alone, 11 for
    // both.
    OlvoSDKService::Instance().InitService([&] { ready += 10; });
    // Nothing is reported inside InitService itself, so a caller can finish its own set-up first.
    EXPECT_EQ(ready, 0);
    Frames(3);
    EXPECT_EQ(ready, 1);
    OlvoSDKService::DestroyInstance();
}

} // namespace
