/*
 * Checks the row of stage nodes, both the one in the level's info panel and the full-screen one,
 * which use different node classes, colours and sizes. InitStageWidget takes nodes from the row's
 * pool, SetWidgetShowStage sets their looks and the line at once, AnimChange2CurrentStage does it
 * over time, and Dispose gives the nodes back. Stages count from 1, and the line's value is (stage
 * - 1) / (total - 1). Most checks go through ExpectLook, which compares what a node displays with
 * one of four looks.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "WidgetFixture.h"
#include "engine/async/Task.h"
#include "engine/pool/GameObjectPool.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/level/widgets/FullScreenStageNode.h"
#include "game/level/widgets/LevelStageNode.h"
#include "game/level/widgets/StageWidget.h"
#include "game/level/widgets/TextOutline.h"

using namespace engine;
using namespace vt_widgets;

namespace {

// Template is a node as its prefab has it, before a state is set. It is checked like NotStarted
// except for the number's colour, which is left open.
enum class Look { Template, NotStarted, InProgress, Finished };

// What a node shows, read from its widgets.
struct Shown {
    bool numberShown;
    std::string number;
    Color numberColor;
    bool outline;
    float scale;
    std::shared_ptr<Sprite> picture; // the override; null for the template picture
};

// Works for both node classes because they name these members alike. The picture is reported as
// null when the active sprite is the image's own, so a null means that no state has replaced it.
template <class Node> Shown Read(Node* n) {
    return {n->_txtNodeNum->gameObject()->activeSelf(),
            n->_txtNodeNum->text(),
            n->_txtNodeNum->color(),
            n->_txtOutline->IsShown(),
            n->transform()->localScale().x,
            n->_imgNode->activeSprite() == n->_imgNode->sprite() ? nullptr : n->_imgNode->activeSprite()};
}

class StageWidgetTest : public WidgetFixture {
protected:
    // The name picks the template the row is made from, and with it the class of its nodes.
    StageWidget* Row(const std::string& name = "StageWidget") { return Make<StageWidget>(name); }
    // notStarted and inProgress are the number's colour and the node's scale for the row under
    // test, as the two kinds of row differ in them. Each is read for its own look alone, so
    // callers pass {} or 0 where it does not matter.
    template <class Node>
    void ExpectLook(StageWidget* row, int stage, Look look, Color notStarted, float inProgress) {
        // The cast also checks the class: a row that built the other kind of node gives null here.
        auto* node = dynamic_cast<Node*>(row->Node(stage));
        ASSERT_NE(node, nullptr) << stage;
        Shown s = Read(node);
        SCOPED_TRACE("stage " + std::to_string(stage));
        switch (look) {
        case Look::Template:
        case Look::NotStarted:
            EXPECT_TRUE(s.numberShown);
            EXPECT_EQ(s.picture, nullptr);
            EXPECT_FALSE(s.outline);
            EXPECT_FLOAT_EQ(s.scale, 1.f);
            if (look == Look::NotStarted) {
                EXPECT_EQ(s.numberColor, notStarted);
            }
            break;
        case Look::InProgress:
            EXPECT_TRUE(s.numberShown);
            EXPECT_EQ(s.picture, row->spriteNodeDoing);
            EXPECT_EQ(s.numberColor, Color::White());
            EXPECT_TRUE(s.outline);
            EXPECT_NEAR(s.scale, inProgress, 1e-4);
            break;
        case Look::Finished:
            EXPECT_FALSE(s.numberShown);
            EXPECT_EQ(s.picture, row->spriteNodeFinish);
            EXPECT_FALSE(s.outline);
            EXPECT_FLOAT_EQ(s.scale, 1.f);
            break;
        }
    }
};

TEST_F(StageWidgetTest, InitBuildsNumberedNodesEvenlyAlongTheLineAndLeavesTheirTemplateLook) {
    StageWidget* row = Row();
    row->InitStageWidget(5);
    ASSERT_EQ(row->TotalStageNum(), 5);
    EXPECT_FLOAT_EQ(row->_sliderStage->value(), 0.f);
    float step = 0;
    for (int i = 1; i <= 5; ++i) {
        auto* node = dynamic_cast<LevelStageNode*>(row->Node(i));
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->stage, i);
        EXPECT_EQ(node->_txtNodeNum->text(), std::to_string(i));
        ExpectLook<LevelStageNode>(row, i, Look::Template, {}, 0);
        if (i > 1) {
            float d = row->GetStageNodePos(i).x - row->GetStageNodePos(i - 1).x;
            // The gap between the first two nodes is the measure for all later gaps.
            if (i == 2) step = d;
            EXPECT_GT(d, 0);
            EXPECT_NEAR(d, step, 1e-3) << "evenly spaced";
        }
    }
    // Five stages give nodes 1 to 5, so 6 and 0 lie just outside on either side and must give a
    // zero position.
    EXPECT_EQ(row->GetStageNodePos(6), Vec3{}) << "no such node";
    EXPECT_EQ(row->GetStageNodePos(0), Vec3{});
}

TEST_F(StageWidgetTest, ShowingAStageFinishesTheOnesBeforeItAndFillsTheLineUpToIt) {
    StageWidget* row = Row();
    row->InitStageWidget(5);
    row->SetWidgetShowStage(3);
    EXPECT_EQ(row->CurStageNum(), 3);
    // Stage 3 of 5 lies at (3 - 1) / (5 - 1) = 0.5 of the line.
    EXPECT_FLOAT_EQ(row->_sliderStage->value(), 0.5f);
    const Color faint{0, 0, 0, 0.3f};
    Look expected[] = {Look::Finished, Look::Finished, Look::InProgress, Look::NotStarted, Look::NotStarted};
    for (int i = 1; i <= 5; ++i)
        ExpectLook<LevelStageNode>(row, i, expected[i - 1], faint, 1.5f);

    // Moving back must undo looks as well: node 3 loses its picture, outline and larger scale, and
    // the line empties.
    row->SetWidgetShowStage(1); // a node may go back to not started
    EXPECT_FLOAT_EQ(row->_sliderStage->value(), 0.f);
    ExpectLook<LevelStageNode>(row, 1, Look::InProgress, faint, 1.5f);
    ExpectLook<LevelStageNode>(row, 3, Look::NotStarted, faint, 1.5f);

    row->SetPrevStageNodeFinish(1);
    ExpectLook<LevelStageNode>(row, 1, Look::Finished, faint, 1.5f);
    // Neither 0 nor 9 has a node in a row of five; both calls must pass without effect.
    row->SetPrevStageNodeFinish(0); // nothing before the first stage
    row->SetPrevStageNodeFinish(9);
}

// With one stage the line's formula would be 0 / 0, so the row has to set 0 itself instead of
// passing NaN to the slider.
TEST_F(StageWidgetTest, ASingleStageRowKeepsAnEmptyLine) {
    StageWidget* row = Row();
    row->InitStageWidget(1);
    row->SetWidgetShowStage(1);
    EXPECT_FALSE(std::isnan(row->_sliderStage->value()));
    EXPECT_FLOAT_EQ(row->_sliderStage->value(), 0.f);
    ExpectLook<LevelStageNode>(row, 1, Look::InProgress, {}, 1.5f);
}

// The outline is drawn by copies of the number's text, which have to keep up with its wording and
// its visibility.
TEST_F(StageWidgetTest, OutlineFollowsTheNumberAndHidesWithIt) {
    StageWidget* row = Row();
    row->InitStageWidget(2);
    auto* node = dynamic_cast<LevelStageNode*>(row->Node(2));
    ASSERT_NE(node, nullptr);
    row->SetWidgetShowStage(2);
    TextOutline* outline = node->_txtOutline.Get();
    ASSERT_FALSE(outline->copies.empty());
    for (auto& copy : outline->copies) {
        EXPECT_TRUE(copy->enabled());
        EXPECT_EQ(copy->text(), "2");
        EXPECT_EQ(copy->color(), outline->effectColor);
    }
    node->_txtNodeNum->SetText("7");
    // The copies take over a changed text on a later frame, not inside SetText, so one frame must
    // pass first.
    Frames(1);
    EXPECT_EQ(outline->copies[0]->text(), "7");
    // A finished node hides its number, and copies left enabled would show an outline around
    // nothing.
    row->SetWidgetShowStage(3); // past the last node: every node finished
    for (auto& copy : outline->copies)
        EXPECT_FALSE(copy->enabled());
}

TEST_F(StageWidgetTest, DisposeReturnsTheNodesToTheRowsOwnPoolForTheNextLevel) {
    StageWidget* info = Row();
    StageWidget* full = Row("FullScreenStageWidget");
    info->InitStageWidget(4);
    full->InitStageWidget(4);
    // The pool is looked up while the row still has its nodes, since Node(1) is null after
    // Dispose.
    auto* infoPool = GameObjectPool::PoolOf(info->Node(1)->gameObject());
    ASSERT_NE(infoPool, nullptr);
    // Each row has its own pool, so disposing one cannot take nodes from the other.
    EXPECT_NE(infoPool, GameObjectPool::PoolOf(full->Node(1)->gameObject()));
    info->Dispose();
    EXPECT_EQ(info->Node(1), nullptr);
    EXPECT_EQ(infoPool->SpawnedCount(), 0);
    EXPECT_EQ(infoPool->DespawnedCount(), 4);
    ASSERT_NE(full->Node(4), nullptr) << "the other row keeps its nodes";
    EXPECT_TRUE(full->Node(4)->gameObject()->activeSelf());
    info->InitStageWidget(3);
    EXPECT_EQ(infoPool->SpawnedCount(), 3);
    // Four nodes went back and three were taken out again, which leaves 4 - 3 = 1 waiting; fresh
    // copies would have left all four.
    EXPECT_EQ(infoPool->DespawnedCount(), 1) << "copies are reused";
    // A reused node still carries what it showed before, so it must be numbered anew.
    EXPECT_EQ(dynamic_cast<LevelStageNode*>(info->Node(3))->_txtNodeNum->text(), "3");
}

TEST_F(StageWidgetTest, AdvancingTheFullScreenRowToTheThirdOfFiveStepsTheLineTwiceThenAnimatesNodeThree) {
    StageWidget* row = Row("FullScreenStageWidget");
    row->InitStageWidget(5);
    auto advance = row->AnimChange2CurrentStage(3);
    const Color faint{1, 1, 1, 0.24f};
    ExpectLook<FullScreenStageNode>(row, 1, Look::Finished, faint, 1.3f);
    Seconds(0.45f);
    EXPECT_GT(row->_sliderStage->value(), 0.15f) << "the first step of the line";
    EXPECT_LT(row->_sliderStage->value(), 0.25f);
    // Node 2 keeps its look until the line has reached it, and turns finished as the second step
    // begins.
    ExpectLook<FullScreenStageNode>(row, 2, Look::Template, faint, 1.3f);
    Seconds(0.1f);
    ExpectLook<FullScreenStageNode>(row, 2, Look::Finished, faint, 1.3f);
    EXPECT_GE(row->_sliderStage->value(), 0.25f) << "the second step";
    EXPECT_LT(row->_sliderStage->value(), 0.5f);
    Seconds(0.45f);
    EXPECT_NEAR(row->_sliderStage->value(), 0.5f, 1e-4);
    Seconds(0.2f);
    auto* node3 = row->Node(3);
    EXPECT_GT(node3->transform()->localScale().x, 1.3f) << "swells past its size first";
    // The task covers the node's animation too, so it must still be open after the line has
    // arrived.
    EXPECT_FALSE(advance.IsCompleted());
    Seconds(0.2f);
    ASSERT_TRUE(advance.IsCompleted());
    EXPECT_TRUE(advance.GetResult());
    ExpectLook<FullScreenStageNode>(row, 3, Look::InProgress, faint, 1.3f);
    ExpectLook<FullScreenStageNode>(row, 4, Look::Template, faint, 1.3f);
    EXPECT_EQ(row->CurStageNum(), 0) << "the full-screen row never records its stage";
}

// A target equal to the current stage, or beyond the last node, is refused: the task is complete
// on return, with false as its result, and neither line nor nodes change. An advance to stage 3
// from the same state then shows that the refusals did no harm.
TEST_F(StageWidgetTest, AdvancingToTheCurrentStageOrPastTheLastChangesNothing) {
    StageWidget* row = Row("FullScreenStageWidget");
    row->InitStageWidget(3);
    row->SetWidgetShowStage(2);
    for (int target : {2, 4}) {
        auto advance = row->AnimChange2CurrentStage(target);
        ASSERT_TRUE(advance.IsCompleted()) << target;
        EXPECT_FALSE(advance.GetResult());
        EXPECT_FLOAT_EQ(row->_sliderStage->value(), 0.5f);
        ExpectLook<FullScreenStageNode>(row, 2, Look::InProgress, {}, 1.3f);
    }
    auto advance = row->AnimChange2CurrentStage(3);
    // Early in the advance, node 2 already has its finished picture but has not yet shrunk from
    // 1.3 to 1, so the picture and the scale change at different speeds.
    Seconds(0.3f);
    Shown leaving = Read(dynamic_cast<FullScreenStageNode*>(row->Node(2)));
    EXPECT_EQ(leaving.picture, row->spriteNodeFinish) << "the finished look comes at once";
    EXPECT_FALSE(leaving.numberShown);
    EXPECT_GT(leaving.scale, 1.f) << "while it shrinks back";
    Seconds(1.5f);
    ASSERT_TRUE(advance.IsCompleted());
    EXPECT_TRUE(advance.GetResult());
    // Stage 3 of 3 is the end of the line: (3 - 1) / (3 - 1) = 1.
    EXPECT_FLOAT_EQ(row->_sliderStage->value(), 1.f);
    ExpectLook<FullScreenStageNode>(row, 3, Look::InProgress, {}, 1.3f);
}

TEST_F(StageWidgetTest, FlyingNodeShowsTheNumberItIsGiven) {
    // This node is made on its own, outside a row, so it has no stage pictures to draw on; its
    // number and scale must work all the same.
    auto* node = Make<FullScreenStageNode>("FullScreenStageNode");
    node->SetNodeNum(4);
    EXPECT_EQ(node->_txtNodeNum->text(), "4");
    node->SetInProgressState(); // without a row it keeps its own picture
    EXPECT_EQ(node->_imgNode->activeSprite(), node->_imgNode->sprite());
    EXPECT_NEAR(node->transform()->localScale().x, 1.3f, 1e-4);
}

} // namespace
