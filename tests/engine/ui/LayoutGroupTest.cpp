/*
 * Checks where layout groups and fitters put their children, using sizes worked out by hand. Most
 * tests build a small tree, run a layout pass and compare child rects measured from the parent's
 * top-left corner, with y growing downwards. The pass is either forced on one root or left to
 * UISystem::PreRender, which shows that pending changes are picked up before drawing. The aspect
 * ratio test needs neither, since its fitter reacts as soon as a property or the parent's size
 * changes.
 */
#include <gtest/gtest.h>

#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UITestSupport.h"

using namespace engine;
using namespace uitest;

namespace {

class LayoutTest : public UIFixture {
protected:
    // Children start at 10x10, so a result of 10 means the group left the size alone. A flexW of
    // -1 claims no spare room: in the first case below, children stay at their preferred widths
    // although 70 is left over.
    RectTransform* Child(RectTransform* parent, const std::string& name, float prefW, float prefH,
                         float flexW = -1) {
        RectTransform* c = MakeRect(name, parent, {10, 10});
        auto* le = c->gameObject()->AddComponent<LayoutElement>();
        le->SetPreferredWidth(prefW);
        le->SetPreferredHeight(prefH);
        le->SetFlexibleWidth(flexW);
        return c;
    }
};

TEST_F(LayoutTest, HorizontalGroupPlacesChildrenByFlags) {
    // Without expansion, x advances by width plus spacing: 10, 10 + 50 + 5 = 65, 65 + 100 + 5 =
    // 170. Expansion splits the spare 300 - 230 = 70 three ways, adding 23.333 to each width.
    // Centred children use 3 * 10 + 2 * 5 = 40 of the inner 280, so they start at 10 + 240 / 2 =
    // 130, and vertically at 5 + (90 - 10) / 2 = 45. Right alignment puts the whole 70 in front,
    // giving 80.
    struct Case {
        const char* what;
        bool controlWidth, expandWidth;
        TextAnchor align;
        float x[3], w[3], top[3], h[3];
        float preferredWidth;
    } cases[] = {
        // group 300x100, padding l10 r10 t5 b5, spacing 5; children prefer 50x20, 100x40, 50x20
        {"control, no expand",
         true,
         false,
         TextAnchor::UpperLeft,
         {10, 65, 170},
         {50, 100, 50},
         {5, 5, 5},
         {90, 90, 90},
         230},
        {"control and expand",
         true,
         true,
         TextAnchor::UpperLeft,
         {10, 88.333f, 216.667f},
         {73.333f, 123.333f, 73.333f},
         {5, 5, 5},
         {90, 90, 90},
         230},
        // own sizes (10 wide) are kept; the leftover space is split by the alignment after the left padding
        {"centred, no control",
         false,
         false,
         TextAnchor::MiddleCenter,
         {130, 145, 160},
         {10, 10, 10},
         {45, 45, 45},
         {10, 10, 10},
         60},
        {"right aligned, control",
         true,
         false,
         TextAnchor::LowerRight,
         {80, 135, 240},
         {50, 100, 50},
         {5, 5, 5},
         {90, 90, 90},
         230},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RectTransform* group = MakeRect("group", nullptr, {300, 100});
        auto* h = group->gameObject()->AddComponent<HorizontalLayoutGroup>();
        h->SetPadding({10, 10, 5, 5});
        h->SetSpacing(5);
        h->SetChildAlignment(c.align);
        h->SetChildControlWidth(c.controlWidth);
        // One flag drives both axes, so heights are the full inner 90 in the controlled cases and
        // the child's own 10 otherwise. With the height filled, the vertical part of the alignment
        // has no effect.
        h->SetChildControlHeight(c.controlWidth);
        h->SetChildForceExpandWidth(c.expandWidth);
        h->SetChildForceExpandHeight(true);
        RectTransform* kids[3] = {Child(group, "a", 50, 20), Child(group, "b", 100, 40),
                                  Child(group, "c", 50, 20)};
        LayoutRebuilder::ForceRebuildLayoutImmediate(group);
        for (int i = 0; i < 3; ++i) {
            Vec2 tl = FromTopLeft(kids[i]);
            Rect r = InParent(kids[i]);
            EXPECT_NEAR(tl.x, c.x[i], 1e-2f) << i;
            EXPECT_NEAR(r.width, c.w[i], 1e-2f) << i;
            EXPECT_NEAR(tl.y, c.top[i], 1e-2f) << i;
            EXPECT_NEAR(r.height, c.h[i], 1e-2f) << i;
        }
        // Padding and spacing count towards the preferred width: 20 + 200 + 10 = 230 with control.
        // Without control the children's own sizes are summed instead: 20 + 30 + 10 = 60.
        EXPECT_NEAR(LayoutUtility::GetPreferredWidth(group), c.preferredWidth, 1e-3f);
        // Removes this case's group so that the next one starts from a fresh tree.
        Object::DestroyImmediate(group->gameObject());
    }
}

TEST_F(LayoutTest, ShrinkingBelowPreferredLerpsTowardsMinimum) {
    RectTransform* group = MakeRect("group", nullptr, {110, 50});
    auto* h = group->gameObject()->AddComponent<HorizontalLayoutGroup>();
    h->SetChildForceExpandWidth(false);
    RectTransform* a = Child(group, "a", 100, 10);
    RectTransform* b = Child(group, "b", 100, 10);
    a->gameObject()->GetComponent<LayoutElement>()->SetMinWidth(50);
    b->gameObject()->GetComponent<LayoutElement>()->SetMinWidth(50);
    LayoutRebuilder::ForceRebuildLayoutImmediate(group); // min 100, preferred 200, size 110
    // The size lies (110 - 100) / (200 - 100) = 0.1 of the way from minimum to preferred, so each
    // child gets 50 + 0.1 * 50 = 55. Together they fill the 110 exactly, and b starts where a
    // ends.
    EXPECT_NEAR(InParent(a).width, 55, 1e-3f);
    EXPECT_NEAR(FromTopLeft(b).x, 55, 1e-3f);
}

TEST_F(LayoutTest, VerticalGroupWithFitterGrowsToItsContentAndReverses) {
    RectTransform* list = MakeRect("list", nullptr, {200, 10});
    // With the pivot on the top edge, the list grows downwards when the fitter changes its height.
    list->SetPivot({0.5f, 1});
    auto* v = list->gameObject()->AddComponent<VerticalLayoutGroup>();
    v->SetPadding({0, 0, 10, 20});
    v->SetSpacing(4);
    v->SetChildForceExpandHeight(false);
    auto* fit = list->gameObject()->AddComponent<ContentSizeFitter>();
    fit->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    RectTransform* rows[3];
    for (int i = 0; i < 3; ++i)
        rows[i] = Child(list, "row" + std::to_string(i), -1, 30.f + 10 * i);
    LayoutRebuilder::ForceRebuildLayoutImmediate(list);
    EXPECT_NEAR(list->rect().height, 10 + 30 + 4 + 40 + 4 + 50 + 20, 1e-3f);
    EXPECT_NEAR(FromTopLeft(rows[2]).y, 10 + 30 + 4 + 40 + 4, 1e-3f);
    EXPECT_NEAR(InParent(rows[1]).width, 200, 1e-3f); // width controlled and expanded

    // Reversing swaps the order of the rows but not the padding: the last row now starts at the
    // top padding of 10, and the bottom still keeps 20.
    v->SetReverseArrangement(true);
    LayoutRebuilder::ForceRebuildLayoutImmediate(list);
    EXPECT_NEAR(FromTopLeft(rows[2]).y, 10, 1e-3f);
    EXPECT_NEAR(FromTopLeft(rows[0]).y, 10 + 50 + 4 + 40 + 4, 1e-3f);
}

TEST_F(LayoutTest, InactiveAndIgnoredChildrenAreLeftOutAndChangesRelayoutBeforeDrawing) {
    RectTransform* row = MakeRect("row", nullptr, {300, 50});
    auto* h = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    h->SetChildForceExpandWidth(false);
    h->SetSpacing(10);
    RectTransform* a = Child(row, "a", 40, 10);
    RectTransform* hidden = Child(row, "hidden", 40, 10);
    RectTransform* floating = Child(row, "floating", 40, 10);
    RectTransform* b = Child(row, "b", 40, 10);
    hidden->gameObject()->SetActive(false);
    // The floating child stays active but takes no slot, and the group must not move it from the
    // position set next.
    floating->gameObject()->GetComponent<LayoutElement>()->SetIgnoreLayout(true);
    floating->SetAnchoredPosition({123, 4});
    UISystem::PreRender();
    // Only a and b take slots, so b starts at 40 + 10. Counting the hidden or the floating child
    // would push it to 100 or beyond.
    EXPECT_NEAR(FromTopLeft(b).x, 50, 1e-3f);
    EXPECT_VEC2_NEAR(floating->anchoredPosition(), (Vec2{123, 4}));

    hidden->gameObject()->SetActive(true); // no layout component reacts; the group notices before drawing
    UISystem::PreRender();
    // The hidden child now sits between a and b and adds another 40 + 10.
    EXPECT_NEAR(FromTopLeft(b).x, 100, 1e-3f);

    // Changing the sibling order alone must also cause a new layout, as slots follow that order: b
    // moves to 0 and a to 50.
    b->SetSiblingIndex(0);
    UISystem::PreRender();
    EXPECT_NEAR(FromTopLeft(b).x, 0, 1e-3f);
    EXPECT_NEAR(FromTopLeft(a).x, 50, 1e-3f);
    // The pass must leave nothing queued, or layout work would carry over into later frames.
    EXPECT_EQ(LayoutRebuilder::PendingCount(), 0u);
}

TEST_F(LayoutTest, NestedGroupsSizeFromTheInsideOut) {
    RectTransform* col = MakeRect("col", nullptr, {10, 10});
    auto* v = col->gameObject()->AddComponent<VerticalLayoutGroup>();
    v->SetChildForceExpandHeight(false);
    v->SetChildForceExpandWidth(false);
    auto* fit = col->gameObject()->AddComponent<ContentSizeFitter>();
    fit->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fit->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    // The rows have no LayoutElement; the column learns their sizes from the horizontal group on
    // each row. That makes the order matter: cells must be measured before rows, and rows before
    // the column's fitter can size it.
    for (int r = 0; r < 2; ++r) {
        RectTransform* row = MakeRect("row", col);
        auto* h = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
        h->SetSpacing(2);
        h->SetChildForceExpandWidth(false);
        // The second row has one more cell, so the rows want 64 and 86. The column must take the
        // larger width, while the heights add up to 15 + 15.
        for (int i = 0; i < 3 + r; ++i)
            Child(row, "cell", 20, 15);
    }
    LayoutRebuilder::ForceRebuildLayoutImmediate(col);
    EXPECT_NEAR(col->rect().width, 4 * 20 + 3 * 2, 1e-3f);
    EXPECT_NEAR(col->rect().height, 30, 1e-3f);
}

TEST_F(LayoutTest, GridFillsCellsFromTheStartCorner) {
    // Cells repeat every 110 across and 60 down. With two columns, child 4 opens the third row at
    // 0,120, and three rows need 3 * 50 + 2 * 10 = 170. The flexible grid fits three columns into
    // 330, so child 4 is in the middle one, and the x is 110 from either corner. Filling columns
    // first puts three children in the first column, which leaves child 4 second in the next one.
    struct Case {
        const char* what;
        GridLayoutGroup::Constraint constraint;
        int count;
        GridLayoutGroup::Corner corner;
        GridLayoutGroup::Axis axis;
        Vec2 expectLast; // top-left of child 4 from the grid's top-left
        float prefHeight;
    } cases[] = {
        {"two columns",
         GridLayoutGroup::Constraint::FixedColumnCount,
         2,
         GridLayoutGroup::Corner::UpperLeft,
         GridLayoutGroup::Axis::Horizontal,
         {0, 120},
         170},
        {"two rows",
         GridLayoutGroup::Constraint::FixedRowCount,
         2,
         GridLayoutGroup::Corner::UpperLeft,
         GridLayoutGroup::Axis::Horizontal,
         {110, 60},
         110},
        {"flexible from upper right",
         GridLayoutGroup::Constraint::Flexible,
         0,
         GridLayoutGroup::Corner::UpperRight,
         GridLayoutGroup::Axis::Horizontal,
         {110, 60},
         110},
        {"columns first",
         GridLayoutGroup::Constraint::FixedColumnCount,
         2,
         GridLayoutGroup::Corner::UpperLeft,
         GridLayoutGroup::Axis::Vertical,
         {110, 60},
         170},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RectTransform* grid = MakeRect("grid", nullptr, {330, 170});
        auto* g = grid->gameObject()->AddComponent<GridLayoutGroup>();
        g->SetCellSize({100, 50});
        g->SetSpacing({10, 10});
        g->SetConstraint(c.constraint);
        // The flexible case has no count, so the setter is skipped for it.
        if (c.count) g->SetConstraintCount(c.count);
        g->SetStartCorner(c.corner);
        g->SetStartAxis(c.axis);
        RectTransform* kids[5];
        for (int i = 0; i < 5; ++i)
            kids[i] = MakeRect("k" + std::to_string(i), grid, {1, 1});
        LayoutRebuilder::ForceRebuildLayoutImmediate(grid);
        EXPECT_VEC2_NEAR(FromTopLeft(kids[4]), c.expectLast);
        // The cell size replaces the 1x1 the children were made with.
        EXPECT_VEC2_NEAR(InParent(kids[4]).size(), (Vec2{100, 50}));
        EXPECT_NEAR(LayoutUtility::GetPreferredHeight(grid), c.prefHeight, 1e-3f);
        Object::DestroyImmediate(grid->gameObject());
    }
}

TEST_F(LayoutTest, AspectRatioFitterModes) {
    // The ratio is width over height. From 80x60, keeping the width gives 80 / 2 = 40 for the
    // height, and keeping the height gives 60 * 2 = 120 for the width. In the 200x200 parent,
    // fitting is limited by the width, giving 200x100, while enveloping must reach the full
    // height, giving 400x200.
    struct Case {
        AspectRatioFitter::AspectMode mode;
        Vec2 expectSize;
    } cases[] = {
        {AspectRatioFitter::AspectMode::WidthControlsHeight, {80, 40}},
        {AspectRatioFitter::AspectMode::HeightControlsWidth, {120, 60}},
        {AspectRatioFitter::AspectMode::FitInParent, {200, 100}},
        {AspectRatioFitter::AspectMode::EnvelopeParent, {400, 200}},
    };
    for (const auto& c : cases) {
        RectTransform* parent = MakeRect("parent", nullptr, {200, 200});
        RectTransform* pic = MakeRect("pic", parent, {80, 60});
        auto* f = pic->gameObject()->AddComponent<AspectRatioFitter>();
        f->SetAspectRatio(2);
        f->SetAspectMode(c.mode);
        // Read straight after the setter, with no layout pass in between.
        EXPECT_VEC2_NEAR(pic->rect().size(), c.expectSize);
        if (c.mode == AspectRatioFitter::AspectMode::FitInParent) {
            // The width still limits the fit, as 100 / 2 = 50 is below 300, and the picture must
            // stay centred after the resize.
            parent->SetSizeDelta({100, 300}); // follows the parent
            EXPECT_VEC2_NEAR(pic->rect().size(), (Vec2{100, 50}));
            EXPECT_VEC2_NEAR(pic->localPosition().xy(), (Vec2{0, 0}));
        }
        Object::DestroyImmediate(parent->gameObject());
    }
}

} // namespace
