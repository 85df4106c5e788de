/*
 * Checks the level's info panel: the label or stage row at its top, the progress bar, and the
 * scrolling treasure list. Each test builds the panel on a canvas through WidgetFixture, and the
 * list tests add their cells before calling InitLevelInfoWidget. A scroll is a task that runs as
 * time advances, so these tests let a little more than its duration pass before reading the
 * position.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "WidgetFixture.h"
#include "engine/async/CancellationTokenSource.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/level/TreasureItem.h"
#include "game/level/widgets/LevelInfoWidget.h"
#include "game/level/widgets/StageWidget.h"

using namespace engine;
using namespace vt_widgets;

namespace {

class LevelInfoWidgetTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        panel = MakeRect("rect_level_infos", canvas, {1080, 340});
        info = Make<LevelInfoWidget>("LevelInfoWidget", panel);
    }
    // Puts n cells under the widget's own list parent, with ids t0, t1 and so on. The number of
    // cells decides whether the list is wider than its viewport: the tests use 3 for one that fits
    // and 12 for one that does not.
    std::vector<TreasureItem*> Cells(int n) {
        std::vector<TreasureItem*> out;
        for (int i = 0; i < n; ++i) {
            auto* cell = Make<TreasureItem>("TreasureItem", info->TreasureItemParent());
            cell->Init({"t" + std::to_string(i), SpriteOf(16, 16), 1});
            out.push_back(cell);
        }
        return out;
    }
    // Where the cell's middle is, measured from the viewport's left edge.
    float InView(TreasureItem* cell) const {
        // Local x counts from the viewport's pivot, so xMin is subtracted to count from the left
        // edge. In a view 800 wide with a centred pivot, xMin is -400 and a cell at local 0 gives
        // 400.
        RectTransform* view = info->_scroll->viewRect();
        Vec3 local = view->InverseTransformPoint(cell->transform()->position());
        return local.x - view->rect().xMin();
    }
    float ViewWidth() const { return info->_scroll->viewRect()->rect().width; }

    RectTransform* panel = nullptr;
    LevelInfoWidget* info = nullptr;
};

TEST_F(LevelInfoWidgetTest, OrdinaryLevelsShowTheLevelLabelAndStageLevelsTheStageRow) {
    info->InitLevelInfoWidget(false, 4, 0);
    EXPECT_TRUE(info->_txtLevel->gameObject()->activeSelf());
    EXPECT_EQ(info->_txtLevel->text(), "Level 4");
    EXPECT_FALSE(info->StageWidget()->gameObject()->activeSelf());

    // The same widget is initialised again with the other kind of level, so the label shown by the
    // first call has to be hidden by the second.
    info->InitLevelInfoWidget(true, 5, 3);
    EXPECT_FALSE(info->_txtLevel->gameObject()->activeSelf());
    ASSERT_TRUE(info->StageWidget()->gameObject()->activeSelf());
    EXPECT_EQ(info->StageWidget()->TotalStageNum(), 3);
    EXPECT_NE(info->StageWidget()->Node(3), nullptr);
    // A zero vector is the answer for a stage without a node, as the end of this test shows after
    // Dispose.
    EXPECT_NE(info->GetStageNodePos(2), Vec3{});
    info->SetStageWidgetShowStage(2);
    EXPECT_EQ(info->StageWidget()->CurStageNum(), 2);
    info->Dispose();
    EXPECT_EQ(info->StageWidget()->Node(1), nullptr);
    EXPECT_EQ(info->GetStageNodePos(2), Vec3{});
}

TEST_F(LevelInfoWidgetTest, ProgressShowsFoundOverTotalWithAMatchingBar) {
    struct Case {
        int found, total;
        std::string text;
        float bar;
    } cases[] = {{3, 12, "3/12", 0.25f}, {0, 7, "0/7", 0.f}, {7, 7, "7/7", 1.f}, {0, 0, "0/0", 0.f}};
    // The bar is found / total, as in 3 / 12 = 0.25. With 0 of 0 that division would give NaN, so
    // the bar must be set to 0 there.
    for (const Case& c : cases) {
        info->SetLevelProgress(c.found, c.total);
        EXPECT_EQ(info->_txtProgress->text(), c.text);
        EXPECT_FALSE(std::isnan(info->_sliderProgress->value()));
        EXPECT_FLOAT_EQ(info->_sliderProgress->value(), c.bar) << c.text;
    }
}

TEST_F(LevelInfoWidgetTest, AListThatFitsItsViewportNeitherScrollsNorMovesToACell) {
    auto cells = Cells(3);
    info->InitLevelInfoWidget(false, 1, 0);
    EXPECT_FALSE(info->_scroll->horizontal);
    float before = info->TreasureItemParent()->anchoredPosition().x;
    // The first and last cells are the ones a scroll would move furthest for. The task must still
    // complete, since a caller may be waiting on it.
    for (TreasureItem* cell : {cells[0], cells[2]}) {
        auto move = info->ScrollMoveToTargetItem(cell, 0.2f, {});
        Seconds(0.3f);
        ASSERT_TRUE(move.IsCompleted());
        EXPECT_FLOAT_EQ(info->TreasureItemParent()->anchoredPosition().x, before);
    }
}

TEST_F(LevelInfoWidgetTest, ALongListBringsEachFoundCellIntoView) {
    auto cells = Cells(12);
    info->InitLevelInfoWidget(false, 1, 0);
    ASSERT_TRUE(info->_scroll->horizontal);
    // Without this overflow there would be nothing to scroll, and the positions below would mean
    // nothing.
    ASSERT_GT(info->TreasureItemParent()->rect().width, ViewWidth());

    // The last cell cannot be centred without pulling the list past its end, so the scroll stops
    // at 1, its right limit.
    auto toEnd = info->ScrollMoveToTargetItem(cells[11], 0.2f, {});
    Seconds(0.3f);
    ASSERT_TRUE(toEnd.IsCompleted());
    EXPECT_NEAR(info->_scroll->horizontalNormalizedPosition(), 1.f, 1e-3);
    EXPECT_LT(InView(cells[11]), ViewWidth());

    auto middle = info->ScrollMoveToTargetItem(cells[6], 0.2f, {});
    Seconds(0.3f);
    ASSERT_TRUE(middle.IsCompleted());
    EXPECT_NEAR(InView(cells[6]), ViewWidth() / 2, 1.f) << "a cell in the middle of the list is centred";

    // Cell 1 is too near the start to be centred, so the position is held at 0.
    auto toStart = info->ScrollMoveToTargetItem(cells[1], 0.2f, {});
    Seconds(0.3f);
    ASSERT_TRUE(toStart.IsCompleted());
    EXPECT_NEAR(info->_scroll->horizontalNormalizedPosition(), 0.f, 1e-3);
    EXPECT_GT(InView(cells[1]), 0);
}

TEST_F(LevelInfoWidgetTest, AScrollEndsCancelledWhenItsTokenIsCancelled) {
    auto cells = Cells(12);
    info->InitLevelInfoWidget(false, 1, 0);
    CancellationTokenSource source;
    auto move = info->ScrollMoveToTargetItem(cells[11], 0.5f, source.Token());
    // Cancels at 0.1 of 0.5 seconds, with the tween well under way. The task must then end as
    // cancelled instead of staying open.
    Seconds(0.1f);
    source.Cancel();
    Seconds(0.1f);
    ASSERT_TRUE(move.IsCompleted());
    EXPECT_TRUE(move.IsCanceled());
    float stopped = info->TreasureItemParent()->anchoredPosition().x;
    // The scroll would have ended at 0.5 seconds; this wait runs to 0.7, so a tween still alive
    // would have moved the list.
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(info->TreasureItemParent()->anchoredPosition().x, stopped) << "the tween stopped too";
}

} // namespace
