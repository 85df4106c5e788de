/*
 * Runs the home screen inside a started game root: the back key, Play, the settings button,
 * reopening, and the preview or download that Play depends on. Most tests store the player's
 * progress, start the root and wait until Page returns a usable page, then press buttons through
 * onClick and step frames. Play has several outcomes, decided by the state of the preview and of
 * the level's download: enter the level, wait for the preview, or show the download popup. The
 * last test needs no started root and drives two simpler pages directly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "delivery/DownloadTask.h"
#include "delivery/FileUtil.h"
#include "engine/core/Debug.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/web/TestHttpServer.h"
#include "framework/core/EventKit.h"
#include "game/data/ILUtil.h"
#include "game/data/MainLevelDBJsonConfig.h"
#include "game/data/TipUtil.h"
#include "game/data/TipView.h"
#include "game/screens/home/AdventureLogicFragmentView.h"
#include "game/screens/home/HomeLogic.h"
#include "game/screens/home/HomeView.h"
#include "game/screens/home/MainLogicFragmentView.h"
#include "game/screens/home/StoreLogicFragmentView.h"
#include "game/screens/popups/DownloadProgressTipView.h"
#include "game/screens/popups/GameQuitView.h"
#include "game/screens/popups/SettingView.h"
#include "game/screens/preview/GamePreviewCamera.h"
#include "game/screens/preview/MainEnterCamera.h"
#include "game/screens/preview/ScenePreviewWidget.h"
#include "game/screens/support/GameRootFixture.h"
#include "sdk/OlvoSDK.h"

using namespace engine;

namespace {

class HomeScreenTest : public GameRootFixture {
protected:
    // The scripted source is added once the base fixture is up, and TearDown resets the input
    // before the base is taken down, so keys scripted by one test don't reach the next.
    void SetUp() override {
        GameRootFixture::SetUp();
        input = std::make_shared<ScriptedInputSource>();
        Input::AddSource(input);
    }
    void TearDown() override {
        Input::Reset();
        GameRootFixture::TearDown();
    }
    // A returning player on the second level, at home with its preview up.
    void StartAtHome(int level = 1) {
        // Progress is a zero-based level index, so 1 is the second level. The wait ends only when
        // the preview has loaded, which is what lets Play enter the level at once.
        StoreProgress(level, true);
        StartRoot();
        ASSERT_TRUE(
            StepUntil([this] { return Page() && Page()->_scenePreviewWidget->IsPreviewSuccess(); }, 200));
    }
    HomeView* Home() const { return App::UI()->GetUI<HomeView>(); }
    // Gives null until the home view exists, its main page has been attached to it and the view is
    // active, so the tests can use it as a readiness check in StepUntil. It also turns null again
    // when home is closed.
    MainLogicFragmentView* Page() const {
        HomeView* home = Home();
        MainLogicFragmentView* page = home ? home->MainFragment() : nullptr;
        return page && page->ParentView() && home->gameObject()->activeInHierarchy() ? page : nullptr;
    }
    // A view can still be registered while inactive, so being found isn't enough; it must be
    // active in the hierarchy.
    bool Shown(std::type_index type) const {
        UIBase* v = App::UI()->GetUI(type);
        return v && v->gameObject()->activeInHierarchy();
    }
    void Back() {
        // The key is scripted for the next frame because input is read as frames advance. The
        // frames after it give the screen time to react.
        input->Key(Time::frameCount + 1, KeyCode::Escape);
        Frames(3);
    }
    std::shared_ptr<ScriptedInputSource> input;
};

TEST_F(HomeScreenTest, BackOpensTheQuitPopupUntilPlayIsPressed) {
    StartAtHome();
    Back();
    ASSERT_TRUE(StepUntil([this] { return Shown(typeid(GameQuitView)); }, 30));
    App::UI()->Close<GameQuitView>();
    Frames(30);
    EXPECT_FALSE(Shown(typeid(GameQuitView)));

    Page()->_btnPlay->onClick.Invoke();
    EXPECT_EQ(Olvo::OlvoSDK::BannerRequest(), -1) << "the banner goes with the top bar";
    EXPECT_FALSE(Home()->rect_top->gameObject()->activeSelf());
    Back();
    // Extra frames, so that a popup opening late would also be caught.
    Frames(10);
    EXPECT_FALSE(Shown(typeid(GameQuitView))) << "Play was pressed: the back key is shielded";
}

TEST_F(HomeScreenTest, PlayZoomsInAndStartsTheLevelAtPointNineSeconds) {
    StartAtHome();
    // Index 1 is the level StartAtHome stores by default, so this record is the one Play must
    // load.
    auto record = MainLevelDBJsonConfig::Instance().GetLevelData(1);
    // The level screen belongs to the level layer's screens: here it only records that it was asked.
    std::vector<std::string> opened;
    LevelLinks::Backend backend;
    backend.setPreviewCamera = [](Camera* c) { GamePreviewCamera::Instance()->SetCamera(c); };
    backend.openAsync = [&opened](std::string view, UIArgs) -> Task<void> {
        opened.push_back(view);
        co_return;
    };
    // Has to be set before Play is pressed. The camera call is still passed on to the preview
    // camera, as the zoom needs it, while opening a view only notes its name and finishes at once.
    LevelLinks::SetBackend(backend);
    Page()->_btnPlay->onClick.Invoke();
    EXPECT_TRUE(MainEnterCamera::Instance()->IsEntering());
    EXPECT_FALSE(Page()->_btnPlay->gameObject()->activeSelf());
    // 50 frames are about 0.83 s. The following wait allows 10 more, up to 1 s, so home has to
    // close between the two, around frame 54 for 0.9 s.
    Frames(50);
    EXPECT_TRUE(Home()->gameObject()->activeInHierarchy()) << "still home before 0.9 s";
    ASSERT_TRUE(StepUntil([this] { return !Home()->gameObject()->activeInHierarchy(); }, 10));
    ASSERT_TRUE(StepUntil([&] { return !opened.empty(); }, 30));
    EXPECT_EQ(opened.front(), "RadaVevLevelView");
    auto& controller = RadaVevLevelController::Instance();
    EXPECT_EQ(controller.LevelId(), record->id);
    EXPECT_TRUE(controller.IsTimerEnabled() || controller.Model() != nullptr)
        << "loaded for play, not preview";
    // The zoom ends a little after home has closed, so its flag is checked only after some more
    // frames.
    Frames(10);
    EXPECT_FALSE(MainEnterCamera::Instance()->IsEntering());
}

TEST_F(HomeScreenTest, ReopeningRefreshesWithoutASecondEnterAndOffersGoHomeOnlyWhenAsked) {
    StartAtHome();
    EventKit* events = App::Event();
    // Taken while home is open for the first time. The same count after reopening shows that the
    // screen didn't subscribe its handler a second time.
    int settingSubs = events->SubscriberCount(GameConst::Event_HomeView_SettingBtnClick);
    int offers = OlvoSDKService::InterADOfferCount();
    App::UI()->Close<HomeView>();
    Frames(2);
    // The level changes while home is closed, so the page must read it again on opening. Index 0
    // is shown as "Level 1".
    PlayerData::Instance().CheatSetBLevel(0);
    App::UI()->OpenSync<HomeView>({true});
    Frames(3);
    EXPECT_EQ(events->SubscriberCount(GameConst::Event_HomeView_SettingBtnClick), settingSubs);
    // The argument true asks for one offer, and the count rises by exactly one. It is compared
    // with the count before closing, since starting up may have made offers of its own.
    EXPECT_EQ(OlvoSDKService::InterADOfferCount(), offers + 1);
    EXPECT_EQ(OlvoSDKService::LastInterADCategory(), "gohome");
    EXPECT_EQ(Page()->_txtLevel->text(), "Level 1") << "the page follows the player's level";
    EXPECT_EQ(Page()->CurrentLevelItemConfig(), MainLevelDBJsonConfig::Instance().GetLevelData(0));

    // Opened again with no arguments: the kept [true] asks for nothing.
    App::UI()->Close<HomeView>();
    Frames(2);
    App::UI()->OpenSync<HomeView>();
    Frames(3);
    EXPECT_EQ(OlvoSDKService::InterADOfferCount(), offers + 1);
    EXPECT_TRUE(Home()->rect_top->gameObject()->activeSelf());
    EXPECT_EQ(Olvo::OlvoSDK::BannerRequest(), 1);
}

TEST_F(HomeScreenTest, TheSettingsButtonOpensTheSettingsPopup) {
    StartAtHome();
    Home()->btn_setting->onClick.Invoke();
    EXPECT_TRUE(StepUntil([this] { return Shown(typeid(SettingView)); }, 30));
}

TEST_F(HomeScreenTest, PlayWaitsForAPreviewThatIsStillLoading) {
    StartAtHome();
    // The frame still shows the picture while the controller drops the level: not trusted.
    auto unload = RadaVevLevelController::Instance().UnloadLevel(true);
    Frames(3);
    EXPECT_TRUE(Page()->_scenePreviewWidget->IsPreviewSuccess());
    Page()->_btnPlay->onClick.Invoke();
    // The widget still reports success, so the page must look at the controller as well before it
    // enters the level.
    EXPECT_FALSE(MainEnterCamera::Instance()->IsEntering());
    EXPECT_TRUE(Page()->IsWaitingForPreview());
    // Nothing brings the preview back within 2 s: the wait gives up and home stays as it was.
    Frames(130);
    // 130 frames are about 2.17 s, just past the 2 s limit.
    EXPECT_FALSE(Page()->IsWaitingForPreview());
    EXPECT_TRUE(Logged("WaitPreviewSuccessEnterLevel"));
    EXPECT_TRUE(Home()->gameObject()->activeInHierarchy());
    EXPECT_FALSE(MainEnterCamera::Instance()->IsEntering());
}

TEST_F(HomeScreenTest, TheProgressPopupIsOnlyForADownloadStillOnItsWay) {
    // Doesn't use StartAtHome, which would wait for a preview that can't load before the level's
    // file has been downloaded. It waits for the download task instead.
    StoreProgress(2, true);
    StartRoot();
    ASSERT_TRUE(StepUntil([this] { return Page() && Page()->CurrentLevelDownloadTask(); }, 200));
    auto task = Page()->CurrentLevelDownloadTask();
    ASSERT_NE(task, nullptr);
    // The state is set by hand so that the outcome of Play doesn't depend on how far the real
    // download has got.
    task->SetState(TaskState::Wait);
    Page()->_btnPlay->onClick.Invoke();
    Frames(2);
    EXPECT_TRUE(Shown(typeid(DownloadProgressTipView)));
    EXPECT_FALSE(MainEnterCamera::Instance()->IsEntering());
    App::UI()->Close<DownloadProgressTipView>();
    Frames(30);

    // A download that ended without its file failed (no CDN here) and waits for its retry: Play sends
    // it again at once under the popup, which reports the new failure and goes.
    task->SetState(TaskState::Complete);
    auto record = MainLevelDBJsonConfig::Instance().GetLevelData(2);
    ASSERT_FALSE(FileUtil::Exists(record->GetDownloadAssetPath()));
    Page()->_btnPlay->onClick.Invoke();
    // The task is read from the page again rather than reusing the earlier pointer, since pressing
    // Play may have replaced it.
    auto again = Page()->CurrentLevelDownloadTask();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->State() == TaskState::Wait || again->State() == TaskState::Downloading);
    Frames(2);
    EXPECT_TRUE(Shown(typeid(DownloadProgressTipView)));
    EXPECT_FALSE(Page()->IsWaitingForPreview());
    // The popup goes away only when the retry has really failed, so this wait has to let the
    // network work proceed too.
    ASSERT_TRUE(StepUntilServed([this] { return !Shown(typeid(DownloadProgressTipView)); }));
    EXPECT_TRUE(TipUtil::View() && TipUtil::View()->CurrentText() == ILUtil::Translate("tip/download_fail"));

    // A download that ended with its file: no popup, the page waits for the preview instead.
    task = Page()->CurrentLevelDownloadTask();
    task->SetState(TaskState::Complete);
    // The file must be in place before Play is pressed. The state is Complete as in the previous
    // case, and the file alone turns the outcome from a new download into a wait for the preview.
    ASSERT_TRUE(FileUtil::WriteFile(record->GetDownloadAssetPath(), std::string("bundle")));
    Page()->_btnPlay->onClick.Invoke();
    Frames(2);
    EXPECT_FALSE(Shown(typeid(DownloadProgressTipView)));
    EXPECT_TRUE(Page()->IsWaitingForPreview());
}

TEST_F(HomeScreenTest, ALevelFromTheLoopbackCdnIsDownloadedThenPreviewed) {
    vt_test::TestHttpServer cdn(std::string(VT_BINARY_DIR) + "/cdn");
    ASSERT_TRUE(cdn.ok());
    // Set before the root starts, so that the first download already goes to the local server. The
    // server is a local variable and lives until the test ends, which covers the whole transfer.
    AppConfig::Set("cdn.origin", cdn.Url(""));
    StoreProgress(2, true);
    StartRoot();
    auto record = MainLevelDBJsonConfig::Instance().GetLevelData(2);
    ASSERT_NE(record, nullptr);
    ASSERT_TRUE(StepUntilServed([this] { return Page() && Page()->_scenePreviewWidget->IsPreviewSuccess(); }))
        << "downloaded, then previewed";
    EXPECT_TRUE(FileUtil::Exists(record->GetDownloadAssetPath()));
    EXPECT_TRUE(RadaVevLevelController::Instance().HasPreviewLoadLevel(record->id));
    // The stored index 2 is shown to the player as 3.
    EXPECT_EQ(Page()->_txtLevel->text(), "Level 3");
}

} // namespace

// Each case adds its page to a bare object and calls OnEnter, ShowFragment and HideFragment in the
// order a host would. The lambdas return the common base type, so one loop can serve both pages.
TEST_F(HomeScreenTest, TheAdventureAndStorePagesOnlyLogTheirShowingAndHiding) {
    struct Case {
        std::function<FragmentViewLogic<HomeView>*(GameObject*)> add;
        std::string name, screen;
    } cases[] = {
        {[](GameObject* go) { return go->AddComponent<AdventureLogicFragmentView>(); },
         "AdventureLogicFragmentView", "challenge"},
        {[](GameObject* go) { return go->AddComponent<StoreLogicFragmentView>(); }, "StoreLogicFragmentView",
         "store"},
    };
    for (auto& c : cases) {
        // The object needs a RectTransform from the start, because OnEnter sizes the page through
        // it.
        GameObject* go = GameObject::Create(c.name, nullptr, std::make_unique<RectTransform>());
        FragmentViewLogic<HomeView>* page = c.add(go);
        page->OnEnter(nullptr, {300, 400});
        EXPECT_EQ(static_cast<RectTransform*>(go->transform())->sizeDelta(), Vec2(300, 400));
        LogCapture log;
        page->ShowFragment();
        EXPECT_EQ(Olvo::OlvoSDK::CurrentScreen(), c.screen);
        // The test adds no CanvasGroup itself, so the page must have one by now; showing and
        // hiding work through its alpha.
        EXPECT_EQ(go->GetComponent<CanvasGroup>()->alpha, 1.f);
        page->HideFragment();
        EXPECT_EQ(go->GetComponent<CanvasGroup>()->alpha, 0.f);
        int shown = log.IndexOf(c.name + " OnShow View");
        EXPECT_GE(shown, 0) << c.name;
        // The hide line must come after the show line, not merely be present.
        EXPECT_GT(log.IndexOf(c.name + " OnHide View"), shown) << c.name;
    }
}
