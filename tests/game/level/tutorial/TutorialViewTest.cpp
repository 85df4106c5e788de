#include <gtest/gtest.h>

#include "TutorialFixture.h"
#include "game/data/ILUtil.h"
#include "game/data/PlayerData.h"

using namespace vt_tutorial;
using engine::Vec2;
using engine::Vec3;

namespace {

class TutorialViewTest : public TutorialFixture {
protected:
    static engine::RectTransform* RectAt(const UIBase* view, const std::string& path) {
        return static_cast<engine::RectTransform*>(view->FindChild(path));
    }
    // Height of the first step's arrow. The arrow bobs in a loop, so one reading says little: the
    // tests compare two readings, or one with the rest height, to tell whether the loop runs.
    static float ArrowY(const TutorialView* view) {
        return view->_rectItemFindGuideArrow->anchoredPosition().y;
    }
};

// One pass through the whole tutorial, in which each block starts from the state the one before it
// left. Triggers that should count once are sent twice, and the exact lists of calls and analytics
// would show a doubled reaction.
TEST_F(TutorialViewTest, ThreeStepsRunInOrderWithTheirCameraLimitsAndAnalytics) {
    // The capture has to exist before the tutorial opens, because tutorial_begin is the first
    // event expected from it at the end.
    engine::LogCapture log;
    TutorialView* view = OpenTutorial();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->CurrentStep(), TutorialView::Step::Find);
    EXPECT_EQ(CameraState(), (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(Active(view, "root/tip_item_find_guide/parent")) << "the overlay waits half a second";
    EXPECT_TRUE(logic->calls.empty());
    auto* findText =
        view->FindChildComponent<engine::Text>("root/tip_item_find_guide/parent/bubble_find/txt_find");
    ASSERT_NE(findText, nullptr);
    EXPECT_EQ(findText->text(), ILUtil::Translate("tutorial/find"));
    EXPECT_NE(findText->text(), "tutorial/find") << "the term has a text in the table";

    // Step 1: the overlay darkens all but a hole over the highlight frame, the camera is asked to fly.
    Seconds(0.55f);
    // 0.55 seconds is just past the half-second wait, so the overlay is up and the flight has been
    // asked for, but the camera has not arrived.
    EXPECT_TRUE(Active(view, "root/tip_item_find_guide/parent"));
    TipShaderController* tip = view->_tipItemFindGuide.Get();
    ASSERT_NE(tip, nullptr);
    ASSERT_NE(tip->_material, nullptr);
    EXPECT_EQ(tip->_material->shader(), engine::Material::HoleMaskShader);
    EXPECT_TRUE(tip->_img->enabled());
    EXPECT_EQ(tip->_img->color(), TipShaderController::OverlayColor);
    // The frame is 420 wide: 420 / 2 = 210, plus a margin of 10, gives a radius of 220.
    EXPECT_NEAR(tip->_material->GetFloat("_Slider"), 420 / 2 + 10, 0.01f) << "half the frame plus the margin";
    engine::Vec4 c = tip->_material->GetVector("_Center");
    // The hole is drawn in the root canvas's space: it must land on the frame's centre on screen.
    engine::Transform* canvasRoot = App::UI()->GetUIRoot();
    // _Center is local to the root canvas while the frame has its own local space, so both points
    // are taken to world space before they are compared.
    Vec3 holeWorld = canvasRoot->TransformPoint({c.x, c.y, 0});
    Vec3 frameWorld = tip->_highLight->rectTransform()->TransformPoint({0, 0, 0});
    EXPECT_NEAR(holeWorld.x, frameWorld.x, 1e-3f);
    EXPECT_NEAR(holeWorld.y, frameWorld.y, 1e-3f);
    EXPECT_EQ(logic->calls, (std::vector<std::string>{"TutorialTipFindTreasure"}));

    float arrowRest = ArrowY(view);
    EXPECT_EQ(view->_hand->localScale(), (Vec3{1, 1, 1})) << "no pulse before the camera arrives";
    // Arrive plays the end of the camera's flight. The pulse starts at its small end, 0.7 by 0.8,
    // in the same call, so the scale can be checked before any frame runs; 0.2 seconds later x
    // must have grown past 0.75.
    logic->Arrive();
    EXPECT_EQ(view->_hand->localScale(), (Vec3{0.7f, 0.8f, 1}));
    Seconds(0.2f);
    EXPECT_GT(ArrowY(view), arrowRest + 10) << "the arrow bobs up";
    EXPECT_GT(view->_hand->localScale().x, 0.75f) << "the hand pulses";

    // Step 2: the first find closes the overlay and shows the list guide.
    Dispatch(GameConst::Event_FindTreasure);
    EXPECT_EQ(view->CurrentStep(), TutorialView::Step::TreasureList);
    EXPECT_EQ(CameraState(), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(Active(view, "root/tip_item_find_guide/parent"));
    EXPECT_FALSE(tip->_img->enabled());
    // A radius of 0 shuts the hole, so the material keeps nothing of the first step once the
    // overlay is closed.
    EXPECT_EQ(tip->_material->GetFloat("_Slider"), 0.f);
    EXPECT_TRUE(Active(view, "root/collect_ui_guide"));
    float stopped = ArrowY(view);
    Seconds(0.2f);
    EXPECT_EQ(ArrowY(view), stopped) << "the first arrow's loop ends with its step";
    // The level sends this event for each treasure found, so the view must react to it in the Find
    // step and ignore it afterwards.
    Dispatch(GameConst::Event_FindTreasure);
    EXPECT_EQ(view->CurrentStep(), TutorialView::Step::TreasureList) << "later finds do not move it on";

    // Step 3: the guide's button leads to the pinch, with the level screen letting touches through.
    view->_btnCollectUIGuide->Press();
    // The second press arrives when the step is already Zoom. Were it handled again,
    // SetViewClickable(false) would be recorded twice and tutorial_2_next_clk logged twice.
    view->_btnCollectUIGuide->Press();
    EXPECT_EQ(view->CurrentStep(), TutorialView::Step::Zoom);
    EXPECT_FALSE(Active(view, "root/collect_ui_guide"));
    EXPECT_TRUE(Active(view, "root/scale_guide"));
    // The middle switch is now free while the other two are held again, unlike the first step,
    // which holds all three.
    EXPECT_EQ(CameraState(), (std::vector<bool>{true, false, true})) << "no panning until the pinch";
    EXPECT_TRUE(LevelCameraViewHandler::IsTutorialScale);
    EXPECT_EQ(logic->calls, (std::vector<std::string>{"TutorialTipFindTreasure", "SetViewClickable(false)"}));

    auto own = view->_imgHand->sprite();
    ASSERT_NE(view->_spriteHandSuo, nullptr);
    // If the two pictures were the same, the checks of the swap below would pass without any swap.
    ASSERT_NE(own, view->_spriteHandSuo);
    // The picture is read 0.4, 0.6 and 1.1 seconds into the step. With a swap each half second
    // that gives the own picture, the pinching one, and the own one again.
    Seconds(0.4f);
    EXPECT_EQ(view->_imgHand->sprite(), own);
    Seconds(0.2f);
    EXPECT_EQ(view->_imgHand->sprite(), view->_spriteHandSuo) << "pinching picture after half a second";
    Seconds(0.5f);
    EXPECT_EQ(view->_imgHand->sprite(), own);

    // The pinch ends the tutorial and closes it.
    Dispatch(GameConst::Event_TutorialView_ScaleTutorial);
    // A pinch may be reported more than once before the view is gone; FinishTutorial must still be
    // recorded a single time.
    Dispatch(GameConst::Event_TutorialView_ScaleTutorial);
    EXPECT_EQ(view->CurrentStep(), TutorialView::Step::Done);
    EXPECT_EQ(CameraState(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(logic->calls, (std::vector<std::string>{"TutorialTipFindTreasure", "SetViewClickable(false)",
                                                      "FinishTutorial"}));
    // Closing is not immediate, so the view can still be asked for its step above and is looked
    // for again after two frames.
    Frames(2);
    EXPECT_EQ(Shown(), nullptr) << "closed and destroyed";

    // The list is compared whole, so a missing, repeated or misplaced event fails. The first find
    // logs tutorial_1_next_clk and the pinch logs both tutorial_3_next_clk and tutorial_complete.
    EXPECT_EQ(TutorialEvents(log),
              (std::vector<std::string>{"tutorial_begin", "tutorial_1_next_clk", "tutorial_2_imp",
                                        "tutorial_2_next_clk", "tutorial_3_imp", "tutorial_3_next_clk",
                                        "tutorial_complete"}));
}

TEST_F(TutorialViewTest, TheTutorialIsMarkedDoneWhenItOpensSoARestartSkipsIt) {
    ASSERT_TRUE(PlayerData::Instance().IsNewUser());
    TutorialView* view = OpenTutorial();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->LevelLogic(), logic.get());
    EXPECT_FALSE(PlayerData::Instance().IsNewUser());
    Restart(); // quit during step 1, without any later flush
    // The flag is read back from the stored records, so it must have been written when the view
    // opened and not merely set in memory.
    LoadRecords();
    EXPECT_TRUE(PlayerData::Instance().is_complete_new_user_tutorial);
    EXPECT_FALSE(PlayerData::Instance().IsNewUser());
}

// The first step is a chain of wait, flight and loops. A find can cut in at either of the first
// two links, and what is still pending must then do nothing when its time comes.
TEST_F(TutorialViewTest, AFindBeforeTheCameraArrivesSkipsTheRestOfTheFirstStep) {
    struct Case {
        const char* name;
        float findAfter; // seconds after the tutorial started
    };
    // The wait lasts half a second: 0.2 falls inside it, before a flight is asked for, and 0.6
    // falls after it, with the flight under way.
    for (Case k : {Case{"during the first wait", 0.2f}, Case{"during the camera flight", 0.6f}}) {
        SCOPED_TRACE(k.name);
        // Both cases share one logic, so calls recorded by the first would otherwise count against
        // the limit of one in the second.
        logic->calls.clear();
        TutorialView* view = OpenTutorial();
        ASSERT_NE(view, nullptr);
        float arrowRest = view->_rectItemFindGuideArrow->anchoredPosition().y;
        Seconds(k.findAfter);
        Dispatch(GameConst::Event_FindTreasure);
        EXPECT_EQ(view->CurrentStep(), TutorialView::Step::TreasureList);
        // In the first case this runs to 0.7 seconds, past the moment when the overlay would have
        // opened.
        Seconds(0.5f);
        // A late arrival must not start the arrow or the hand, which is why both are compared with
        // their rest values below.
        logic->Arrive();
        Seconds(0.2f);
        EXPECT_FALSE(Active(view, "root/tip_item_find_guide/parent")) << "the overlay stays closed";
        EXPECT_EQ(CameraState(), (std::vector<bool>{false, false, false}));
        EXPECT_EQ(view->_rectItemFindGuideArrow->anchoredPosition().y, arrowRest);
        EXPECT_EQ(view->_hand->localScale(), (Vec3{1, 1, 1}));
        EXPECT_LE(logic->calls.size(), 1u) << "at most the flight that was already on its way";
        App::UI()->Close<TutorialView>();
        Frames(2);
    }
}

// Covers the ways a tutorial ends without its normal finish: closed in the first step, its logic
// destroyed before or without a pinch, and closed during the pinch step.
TEST_F(TutorialViewTest, ClosedBeforeItsEndItFreesTheCameraAndNeverCallsALogicThatIsGone) {
    // Closed in the first step: the process-wide camera switches must not stay locked.
    OpenTutorial();
    ASSERT_EQ(CameraState(), (std::vector<bool>{true, true, true}));
    App::UI()->Close<TutorialView>();
    Frames(2);
    EXPECT_EQ(CameraState(), (std::vector<bool>{false, false, false}));

    // The level logic goes while the pinch step waits (the player found everything without pinching):
    // the tutorial closes itself, and a pinch reported meanwhile calls nothing that has gone.
    TutorialView* view = OpenTutorial();
    Dispatch(GameConst::Event_FindTreasure);
    view->_btnCollectUIGuide->Press();
    ASSERT_EQ(view->CurrentStep(), TutorialView::Step::Zoom);
    // The fixture owns the logic and the view merely refers to it, so after the reset LevelLogic
    // must read null instead of pointing at a destroyed object.
    logic.reset();
    EXPECT_EQ(view->LevelLogic(), nullptr);
    Dispatch(GameConst::Event_TutorialView_ScaleTutorial);
    EXPECT_EQ(view->CurrentStep(), TutorialView::Step::Done);
    Frames(2);
    EXPECT_EQ(Shown(), nullptr);

    logic = std::make_unique<RecordingLevelLogic>();
    view = OpenTutorial();
    Dispatch(GameConst::Event_FindTreasure);
    view->_btnCollectUIGuide->Press();
    logic.reset();
    // No event is sent this time. The view has to notice by itself, within a few frames, that its
    // logic has gone.
    Frames(3);
    EXPECT_EQ(Shown(), nullptr) << "a tutorial without its level closes itself";
    EXPECT_FALSE(LevelCameraViewHandler::IsTutorialScale);
    EXPECT_EQ(CameraState(), (std::vector<bool>{false, false, false}));

    // A view closed mid-pinch leaves no pending zoom report behind.
    logic = std::make_unique<RecordingLevelLogic>();
    view = OpenTutorial();
    Dispatch(GameConst::Event_FindTreasure);
    view->_btnCollectUIGuide->Press();
    App::UI()->Close<TutorialView>();
    Frames(2);
    EXPECT_FALSE(LevelCameraViewHandler::IsTutorialScale);
    EXPECT_EQ(CameraState(), (std::vector<bool>{false, false, false}));
}

// Uses the overlay controller directly, with a target away from the centre, so that a hole fixed
// at the middle of the screen could not pass.
TEST_F(TutorialViewTest, OverlayHoleFollowsTheGivenTargetAndClosingDisarmsIt) {
    TutorialView* view = OpenTutorial();
    TipShaderController* tip = view->_tipItemFindGuide.Get();
    ASSERT_NE(tip, nullptr);
    EXPECT_FALSE(tip->_noviceGuidanceHighLight->interactable()) << "disarmed when it wakes";

    // An off-centre target: the hand of the template (200 wide, at (70, -150) from the centre).
    engine::Image* hand = view->FindChildComponent<engine::Image>("root/tip_item_find_guide/parent/hand");
    ASSERT_NE(hand, nullptr);
    tip->ShowNoviceGuidanceHighLight(hand);
    EXPECT_TRUE(tip->_noviceGuidanceHighLight->interactable());
    engine::Vec4 c = tip->_material->GetVector("_Center");
    EXPECT_NEAR(c.x, 70, 0.01f);
    EXPECT_NEAR(c.y, -150, 0.01f);
    // The hand is 200 wide, so the radius is 200 / 2 + 10 = 110.
    EXPECT_NEAR(tip->_material->GetFloat("_Slider"), 110, 0.01f);
    EXPECT_EQ(tip->_img->transform()->GetSiblingIndex(),
              static_cast<int>(tip->_img->transform()->parent()->childCount()) - 1)
        << "drawn over its siblings";
    // The public conversion must give the same canvas point that went into _Center.
    Vec2 p = tip->WorldToCanvasPos(hand->rectTransform()->TransformPoint({0, 0, 0}));
    EXPECT_NEAR(p.x, 70, 0.01f);
    EXPECT_NEAR(p.y, -150, 0.01f);

    int presses = 0;
    // A listener is added first, so that the count of 0 after CloseTip shows that closing removed
    // it.
    tip->_noviceGuidanceHighLight->onClick.AddListener([&] { ++presses; });
    tip->CloseTip();
    EXPECT_EQ(tip->_noviceGuidanceHighLight->onClick.listenerCount(), 0);
    EXPECT_FALSE(tip->_noviceGuidanceHighLight->interactable());
    EXPECT_FALSE(tip->_img->enabled());
    EXPECT_FALSE(Active(view, "root/tip_item_find_guide/parent"));
    EXPECT_EQ(tip->_material->GetVector("_Center"), (engine::Vec4{}));
}

} // namespace
