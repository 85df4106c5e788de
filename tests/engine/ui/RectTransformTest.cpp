/*
 * Checks how a rect gets its size and local position from its parent's rect, its anchors, pivot,
 * anchored position and size delta, and that setting a position or an offset works the same sums
 * backwards. The expected numbers are worked out by hand, often against a 200 by 100 parent with a
 * centred pivot, whose rect is (-100, -50, 200, 100) with y up. Later tests resize, re-parent,
 * copy or replace transforms and check which values hold and which are derived again. A probe
 * component counts the callbacks such changes send.
 */
#include <gtest/gtest.h>

#include "engine/ui/UIBehaviour.h"
#include "tests/engine/ui/UITestSupport.h"

using namespace engine;
using namespace uitest;

namespace {

class RectTransformTest : public UIFixture {};

// One layout and its result. expectRect is measured from the child's own pivot, while expectLocal
// is where that pivot lies in the parent's space, so the anchored position affects only the
// second.
struct AnchorCase {
    const char* what;
    Vec2 parentPivot, anchorMin, anchorMax, pivot, anchored, sizeDelta;
    Rect expectRect; // local rect
    Vec2 expectLocal;
};

TEST_F(RectTransformTest, AnchorsPivotAndSizeGiveRectAndLocalPosition) {
    // Size is the anchor span times the parent's size, plus sizeDelta. The pivot goes to the point
    // between the anchors that its own fraction picks, plus the anchored position. In "stretch
    // width only" the width is 200 - 20 = 180, and pivot x 0 picks the left anchor at -100, so
    // local x is -100 + 10 = -90. In "parent pivot corner" the parent's rect starts at (0, 0),
    // which puts the centre anchor at (100, 50) and the child at (101, 52).
    const AnchorCase cases[] = {
        {"centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {10, 20},
         {50, 30},
         {-25, -15, 50, 30},
         {10, 20}},
        {"stretch",
         {0.5f, 0.5f},
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -10},
         {-90, -45, 180, 90},
         {0, 0}},
        {"top-left", {0.5f, 0.5f}, {0, 1}, {0, 1}, {0, 1}, {5, -5}, {40, 20}, {0, -20, 40, 20}, {-95, 45}},
        {"bottom-right",
         {0.5f, 0.5f},
         {1, 0},
         {1, 0},
         {1, 0},
         {-10, 10},
         {40, 20},
         {-40, 0, 40, 20},
         {90, -40}},
        {"parent pivot corner",
         {0, 0},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {1, 2},
         {10, 10},
         {-5, -5, 10, 10},
         {101, 52}},
        {"stretch width only",
         {0.5f, 0.5f},
         {0, 0.5f},
         {1, 0.5f},
         {0, 0},
         {10, 0},
         {-20, 30},
         {0, 0, 180, 30},
         {-90, 0}},
        {"pivot shifts rect",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {1, 1},
         {0, 0},
         {20, 10},
         {-20, -10, 20, 10},
         {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RectTransform* parent = MakeRect("parent", nullptr, {200, 100});
        parent->SetPivot(c.parentPivot);
        RectTransform* child = MakeRect("child", parent);
        child->SetLayout(c.anchorMin, c.anchorMax, c.pivot, c.anchored, c.sizeDelta);
        EXPECT_RECT_NEAR(child->rect(), c.expectRect);
        EXPECT_VEC2_NEAR(child->localPosition().xy(), c.expectLocal);
        Object::DestroyImmediate(parent->gameObject());
    }
}

TEST_F(RectTransformTest, OffsetsAreEdgeDistancesFromTheAnchors) {
    RectTransform* parent = MakeRect("parent", nullptr, {200, 100});
    RectTransform* child = MakeRect("child", parent);
    child->SetAnchors({0, 0}, {1, 1});
    // The parent's corners are (-100, -50) and (100, 50), so the child's become (-90, -30) and
    // (70, 10), a size of 160 by 40. The size delta is offsetMax minus offsetMin: -30 - 10 = -40
    // and -40 - 20 = -60.
    child->SetOffsetMin({10, 20});
    child->SetOffsetMax({-30, -40});
    EXPECT_RECT_NEAR(InParent(child), (Rect{-90, -30, 160, 40}));
    EXPECT_VEC2_NEAR(child->offsetMin(), (Vec2{10, 20}));
    EXPECT_VEC2_NEAR(child->offsetMax(), (Vec2{-30, -40}));
    EXPECT_VEC2_NEAR(child->sizeDelta(), (Vec2{-40, -60}));
}

TEST_F(RectTransformTest, InsetFromEachParentEdge) {
    struct Case {
        RectTransform::Edge edge;
        Rect expect; // in parent space, parent rect (-100,-50,200,100)
    } cases[] = {
        {RectTransform::Edge::Left, {-90, -10, 30, 20}},
        {RectTransform::Edge::Right, {60, -10, 30, 20}},
        {RectTransform::Edge::Top, {-10, 10, 20, 30}},
        {RectTransform::Edge::Bottom, {-10, -40, 20, 30}},
    };
    // An inset of 10 with size 30 gives x = -100 + 10 = -90 from the left edge, and 100 - 10 - 30
    // = 60 from the right. Top and bottom work the same way from 50 and -50.
    for (const auto& c : cases) {
        RectTransform* parent = MakeRect("parent", nullptr, {200, 100});
        RectTransform* child = MakeRect("child", parent, {20, 20});
        child->SetPivot({0.3f, 0.7f}); // the inset does not depend on the pivot
        child->SetInsetAndSizeFromParentEdge(c.edge, 10, 30);
        Rect r = InParent(child);
        // The inset and size act along one axis, so only that axis is compared.
        if (c.edge == RectTransform::Edge::Left || c.edge == RectTransform::Edge::Right) {
            EXPECT_NEAR(r.x, c.expect.x, 1e-3f);
            EXPECT_NEAR(r.width, c.expect.width, 1e-3f);
        } else {
            EXPECT_NEAR(r.y, c.expect.y, 1e-3f);
            EXPECT_NEAR(r.height, c.expect.height, 1e-3f);
        }
        Object::DestroyImmediate(parent->gameObject());
    }
}

TEST_F(RectTransformTest, ResizingAParentReplacesTheWholeSubtree) {
    RectTransform* root = MakeRect("root", nullptr, {200, 100});
    RectTransform* panel = MakeRect("panel", root);
    panel->SetAnchors({0, 0}, {1, 1});
    panel->SetSizeDelta({-20, -20});
    RectTransform* badge = MakeRect("badge", panel, {10, 10});
    badge->SetLayout({1, 1}, {1, 1}, {1, 1}, {0, 0}, {10, 10}); // pinned to the panel's top-right
    // The panel is 180 by 80 about the centre, so its top-right corner is (90, 40). c[0] is the
    // bottom-left corner and c[2] the top-right one.
    Vec3 c[4];
    badge->GetWorldCorners(c);
    EXPECT_VEC2_NEAR(c[2].xy(), (Vec2{90, 40}));

    // Only the root is touched, yet the badge two levels down has to follow: the panel becomes 400
    // - 20 by 300 - 20, which puts its corner at (190, 140).
    root->SetSizeDelta({400, 300});
    EXPECT_RECT_NEAR(panel->rect(), (Rect{-190, -140, 380, 280}));
    badge->GetWorldCorners(c);
    EXPECT_VEC2_NEAR(c[0].xy(), (Vec2{180, 130}));
    EXPECT_VEC2_NEAR(c[2].xy(), (Vec2{190, 140}));

    // Scale applies before the shift: 190 * 2 + 1000 = 1380 and 140 * 2 + 500 = 780.
    root->SetLocalScale({2, 2, 1});
    root->SetLocalPosition({1000, 500, 0});
    badge->GetWorldCorners(c);
    EXPECT_VEC2_NEAR(c[2].xy(), (Vec2{1380, 780}));
}

TEST_F(RectTransformTest, MovingTheLocalPositionMovesTheAnchoredPosition) {
    RectTransform* parent = MakeRect("parent", nullptr, {200, 100});
    RectTransform* child = MakeRect("child", parent);
    child->SetAnchors({0, 0}, {0, 0});
    // The anchor is the parent's lower-left corner at (-100, -50), so x is -50 + 100 = 50 and y is
    // 0 + 50 = 50. Anchors do not affect z, which passes straight through.
    child->SetLocalPosition({-50, 0, 3});
    EXPECT_VEC2_NEAR(child->anchoredPosition(), (Vec2{50, 50}));
    EXPECT_FLOAT_EQ(child->anchoredPosition3D().z, 3);
    parent->SetSizeDelta({400, 100}); // anchored values hold when the parent changes
    EXPECT_VEC2_NEAR(child->anchoredPosition(), (Vec2{50, 50}));
    EXPECT_VEC2_NEAR(child->localPosition().xy(), (Vec2{-150, 0}));
    // The parent's left edge is now at -200, so world x 0 reads as 200 from the anchor.
    child->SetPosition({0, 0, 3});
    EXPECT_VEC2_NEAR(child->anchoredPosition(), (Vec2{200, 50}));
}

TEST_F(RectTransformTest, ReparentingKeepsWorldPositionOrAnchoredValuesAsAsked) {
    RectTransform* a = MakeRect("a", nullptr, {200, 100});
    RectTransform* b = MakeRect("b", nullptr, {400, 400});
    b->SetLocalPosition({1000, 0, 0});
    RectTransform* item = MakeRect("item", a, {10, 10});
    item->SetAnchors({0, 0}, {0, 0});
    item->SetAnchoredPosition({20, 30});
    Vec3 world = item->position();

    // The item stands at (-80, -20) in the world. The lower-left corner of b is at (800, -200), so
    // holding that place turns the anchored position into (-880, 180).
    item->SetParent(b, true);
    EXPECT_VEC2_NEAR(item->position().xy(), world.xy());
    EXPECT_VEC2_NEAR(item->anchoredPosition(), (Vec2{-80 - 1000 + 200, -20 + 200}));

    item->SetAnchoredPosition({20, 30});
    // With false the anchored values hold and the world position follows the new parent, so (20,
    // 30) under a lands on the first spot again.
    item->SetParent(a, false);
    EXPECT_VEC2_NEAR(item->anchoredPosition(), (Vec2{20, 30}));
    EXPECT_VEC2_NEAR(item->position().xy(), world.xy());
}

TEST_F(RectTransformTest, CopiesAndReplacedTransformsKeepTheLayout) {
    RectTransform* parent = MakeRect("parent", nullptr, {200, 100});
    RectTransform* tpl = MakeRect("tpl", parent);
    tpl->SetLayout({0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-40, 30});
    MakeRect("child", tpl, {5, 5})->SetAnchoredPosition({1, 2});

    GameObject* copy = GameObject::Instantiate(tpl->gameObject(), parent);
    // The cast fails if the copy got a plain transform instead of a rect. The expected place is
    // (-80, 10, 160, 30): width 200 - 40, top edge at 50 - 10 = 40.
    auto* crt = dynamic_cast<RectTransform*>(copy->transform());
    ASSERT_NE(crt, nullptr);
    EXPECT_RECT_NEAR(InParent(crt), InParent(tpl));
    auto* cchild = dynamic_cast<RectTransform*>(crt->Find("child"));
    ASSERT_NE(cchild, nullptr);
    EXPECT_VEC2_NEAR(cchild->anchoredPosition(), (Vec2{1, 2}));

    // A plain transform turned into a rect keeps its place and its children.
    GameObject* plain = GameObject::Create("plain", parent);
    plain->transform()->SetLocalPosition({7, 8, 0});
    GameObject::Create("kid", plain->transform());
    auto* rt = static_cast<RectTransform*>(plain->ReplaceTransform(std::make_unique<RectTransform>()));
    EXPECT_VEC2_NEAR(rt->localPosition().xy(), (Vec2{7, 8}));
    EXPECT_VEC2_NEAR(rt->anchoredPosition(), (Vec2{7, 8}));
    EXPECT_EQ(rt->childCount(), 1);
}

class DimensionProbe : public UIBehaviour {
public:
    int dims = 0, parents = 0, children = 0;
    void OnRectTransformDimensionsChange() override { ++dims; }
    void OnTransformParentChanged() override { ++parents; }
    void OnTransformChildrenChanged() override { ++children; }
};

TEST_F(RectTransformTest, TellsItsComponentsAboutSizeParentAndChildren) {
    RectTransform* parent = MakeRect("parent", nullptr, {200, 100});
    RectTransform* child = MakeRect("child", parent);
    child->SetAnchors({0, 0}, {1, 1});
    auto* probe = child->gameObject()->AddComponent<DimensionProbe>();
    auto* parentProbe = parent->gameObject()->AddComponent<DimensionProbe>();
    // The child is stretched across its parent, so going from 200 to 300 wide resizes it and the
    // probe hears of it once.
    parent->SetSizeDelta({300, 100});
    EXPECT_EQ(probe->dims, 1);
    child->SetAnchoredPosition({5, 5}); // a move is not a size change
    EXPECT_EQ(probe->dims, 1);
    RectTransform* other = MakeRect("other");
    // The new parent is 100 wide instead of 300, so this move counts as a parent change and as a
    // size change too.
    child->SetParent(other, false);
    EXPECT_EQ(probe->parents, 1);
    EXPECT_GE(parentProbe->children, 1);
    probe->SetEnabled(false);
    other->SetSizeDelta({1, 1});
    EXPECT_EQ(probe->dims, 2); // once more for the re-parent, none while disabled
}

} // namespace
