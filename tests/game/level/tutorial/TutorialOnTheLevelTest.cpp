// The tutorial over a loaded level with the real level camera: what reaches the map in each step
// and what ends a step. A small stand-in plays the level logic's part, as the level screen would:
// a hit becomes a find (Event_FindTreasure), a miss is only counted, and the camera flies to the
// instance nearest the map's centre.
#include <gtest/gtest.h>

#include "../LevelFixture.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/RectTransformUtility.h"
#include "framework/ui/UIKit.h"
#include "game/level/tutorial/TutorialView.h"

using namespace vt_level;
using engine::Vec2;
using engine::Vec3;

namespace {

class CameraLevelLogic : public ITutorialLevelLogic {
public:
    explicit CameraLevelLogic(LevelCameraViewHandler* handler) : _handler(handler) {}
    void TutorialTipFindTreasure(FindTreasureCallback callback) override {
        if (LevelCameraViewHandler* h = _handler.Get())
            h->MoveCameraToTreasure(target, 4, std::move(callback));
    }
    void SetViewClickable(bool clickable) override { clickable_.push_back(clickable); }
    void FinishTutorial() override { ++finished; }

    Vec3 target{10, 14, 0};
    std::vector<bool> clickable_;
    int finished = 0;

private:
    engine::Ref<LevelCameraViewHandler> _handler;
};

class TutorialOnTheLevelTest : public LevelFixture {
public:
    void SetUp() override {
        UIKit::Install();
        LevelFixture::SetUp();
        ASSERT_NE(engine::TemplateLoader::Instantiate("Assets/VantorelleGame/Bundles/Prefab/UIRoot.prefab"),
                  nullptr);
        input = std::make_shared<engine::ScriptedInputSource>();
        engine::Input::AddSource(input);
        ASSERT_TRUE(Load(level, LevelPlayType::AllDisplay, "9"));
        handler = Controller().GetLevelCameraViewHandler();
        ASSERT_NE(handler, nullptr);
        handler->InitLevelCamera(
            camera, level.leftBottom, level.rightTop,
            [this](Vec3, const std::string& id, Map::InteractionItem*) {
                hits.push_back(id);
                App::Event()->DispatchEvent(GameConst::Event_FindTreasure);
            },
            [this](Vec3) { ++misses; });
        logic = std::make_unique<CameraLevelLogic>(handler);
        App::Event()->AddEvent(GameConst::Event_TutorialView_FindTreasureTutorial,
                               EventDelegate<ITutorialLevelLogic::FindTreasureCallback>(
                                   [this](ITutorialLevelLogic::FindTreasureCallback cb) {
                                       logic->TutorialTipFindTreasure(std::move(cb));
                                   }));
    }
    void TearDown() override {
        engine::Input::RemoveSource(input);
        logic.reset();
        LevelFixture::TearDown();
    }
    Vec2 ScreenOf(Vec2 world) const {
        Vec3 s = camera->WorldToScreenPoint({world.x, world.y, 0});
        return {s.x, s.y};
    }
    Vec3 CameraAt() const { return camera->transform()->position(); }
    int64_t Now() const { return engine::Time::frameCount; }
    void TapWorld(Vec2 world) {
        input->Tap(Now(), ScreenOf(world));
        Frames(4);
    }
    void Drag() {
        input->Drag(Now(), {640, 900}, {440, 700}, 6);
        Frames(10);
    }

    FixtureLevel level;
    LevelCameraViewHandler* handler = nullptr;
    std::shared_ptr<engine::ScriptedInputSource> input;
    std::unique_ptr<CameraLevelLogic> logic;
    std::vector<std::string> hits;
    int misses = 0;
};

TEST_F(TutorialOnTheLevelTest, EachStepLetsThroughWhatItAsksForAndOnlyThat) {
    TutorialView* view = TutorialView::Open(logic.get());
    ASSERT_NE(view, nullptr);
    for (int i = 0; i < 120 && (camera->orthographicSize != 4 || CameraAt().y != 14); ++i)
        Frames(1);
    ASSERT_FLOAT_EQ(camera->orthographicSize, 4) << "the camera flew to the tutorial's treasure";
    ASSERT_NEAR(CameraAt().x, 10, 1e-3f);
    ASSERT_NEAR(CameraAt().y, 14, 1e-3f);

    // Step 1: the map takes taps through the darkened overlay, but neither pans nor zooms.
    Vec3 before = CameraAt();
    Drag();
    EXPECT_EQ(CameraAt(), before) << "no panning in the first step";
    // Points on the screen at the tutorial's zoom, which shows x from 7.75 to 12.25.
    TapWorld({11.5f, 16.5f});
    EXPECT_EQ(misses, 1);
    EXPECT_EQ(view->CurrentStep(), TutorialView::Step::Find) << "a miss does not move the tutorial on";
    TapWorld({10, 14});
    EXPECT_EQ(hits, (std::vector<std::string>{"clock"}));
    EXPECT_EQ(view->CurrentStep(), TutorialView::Step::TreasureList);

    // Step 2: the guide covers the map; only its button moves on.
    TapWorld({11.5f, 16.5f});
    EXPECT_EQ(misses, 1) << "the guide keeps taps off the map";
    input->Tap(Now(), engine::RectTransformUtility::ScreenCenterOf(
                          static_cast<engine::RectTransform*>(view->_btnCollectUIGuide->transform())));
    Frames(4);
    ASSERT_EQ(view->CurrentStep(), TutorialView::Step::Zoom);
    EXPECT_EQ(logic->clickable_, (std::vector<bool>{false}));

    // Step 3: still no panning; the first pinch ends the tutorial.
    before = CameraAt();
    Drag();
    EXPECT_EQ(CameraAt(), before) << "panning waits for the pinch";
    // The close-up lies below the players' smallest size: the pinch ends the tutorial and zooms out by
    // what the fingers did, without a jump to that limit.
    input->Pinch(Now(), {540, 960}, 0.8f, 6);
    Frames(10);
    EXPECT_GT(camera->orthographicSize, 4.f) << "the pinch zoomed out";
    EXPECT_LT(camera->orthographicSize, LevelCameraViewHandler::minScaleSize) << "no jump to the limit";
    EXPECT_EQ(logic->finished, 1);
    EXPECT_EQ(App::UI()->GetUI<TutorialView>(), nullptr) << "the tutorial closed itself";
    EXPECT_FALSE(LevelCameraViewHandler::IsTutorialScale);

    before = CameraAt();
    Drag();
    EXPECT_NE(CameraAt(), before) << "the map pans again after the tutorial";
}

} // namespace
