/*
 * Builds each level widget from its real template and checks that the parts its code relies on are
 * connected. One log capture spans all the builds, and its lines are examined at the end, so a
 * problem in any of the templates fails the test with its own message.
 */
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "engine/core/Debug.h"
#include "game/level/TreasureItem.h"
#include "game/level/widgets/FullScreenStageNode.h"
#include "game/level/widgets/LevelInfoWidget.h"
#include "game/level/widgets/LevelStageNode.h"
#include "game/level/widgets/StageWidget.h"
#include "game/level/widgets/TreasureCollectItem.h"

using namespace engine;
using namespace vt_widgets;

namespace {

class WidgetTemplatesTest : public WidgetFixture {};

// A misspelt field or key only warns and is then ignored, so the widget would quietly miss a part.
TEST_F(WidgetTemplatesTest, EveryWidgetTemplateBuildsWithoutAWarningAndWiresItsParts) {
    // Must exist before the first template is built, or that template's warnings would be missed.
    LogCapture log;
    auto* cell = Make<TreasureItem>("TreasureItem");
    ASSERT_TRUE(cell && cell->cgMask && cell->imgIcon && cell->imgOK && cell->txtNum);
    EXPECT_NE(cell->AspectRatioFitter(), nullptr);
    // The flight and the type change move and scale this parent, so it can't be the cell itself.
    EXPECT_NE(cell->imgIcon->transform()->parent(), cell->transform()) << "the icon has its own parent";

    auto* collect = Make<TreasureCollectItem>("TreasureCollectItem");
    ASSERT_TRUE(collect && collect->_canvas && collect->_imgTreasure && collect->_aspectRatioFitter &&
                collect->_objParticleTrail && collect->_objParticleExplosion);
    EXPECT_TRUE(collect->_canvas->overrideSorting);

    auto* info = Make<LevelInfoWidget>("LevelInfoWidget");
    ASSERT_TRUE(info && info->_scroll && info->_sliderProgress && info->_txtProgress && info->_txtLevel &&
                info->StageWidget() && info->TreasureItemParent() && info->widgetTopPos);
    EXPECT_NE(info->ContentTreasureList(), nullptr);

    // Both templates carry the same StageWidget component, so they go through the same checks.
    for (const char* name : {"StageWidget", "FullScreenStageWidget"}) {
        auto* row = Make<StageWidget>(name);
        ASSERT_TRUE(row && row->_sliderStage && row->nodeRoot && row->spriteNodeDoing &&
                    row->spriteNodeFinish)
            << name;
        // The nodes are asked for only after the row has been set up for 2 stages; Node(2) then
        // has to exist.
        row->InitStageWidget(2);
        EXPECT_NE(row->Node(2), nullptr) << name;
    }
    auto* level = Make<LevelStageNode>("LevelStageNode");
    ASSERT_TRUE(level && level->_imgNode && level->_txtNodeNum && level->_txtOutline);
    auto* full = Make<FullScreenStageNode>("FullScreenStageNode");
    ASSERT_TRUE(full && full->_imgNode && full->_txtNodeNum && full->_txtOutline);

    // Any captured line above or beside plain Log level counts as a failure, and its text names
    // the cause.
    for (const auto& line : log.Lines())
        EXPECT_EQ(line.level, LogLevel::Log) << line.text;
}

} // namespace
