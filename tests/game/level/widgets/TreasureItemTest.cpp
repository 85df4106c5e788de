/*
 * Checks a treasure cell's counter, icon, check mark and mask, and then the flight that brings its
 * icon into a clipped list. MakeCell builds the cell from its template and calls Init, after which
 * the tests call the cell's methods and step frames to watch its animations. Some changes must
 * show at once and others only after an animation, so many checks are made both before and after
 * time moves. The second fixture adds the list around the cell, because the flight takes the icon
 * out of the list's mask and later puts it back.
 */
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "framework/core/EventKit.h"
#include "game/data/GameConst.h"
#include "game/level/TreasureItem.h"

using namespace engine;
using namespace vt_widgets;

namespace {

class TreasureItemTest : public WidgetFixture {
protected:
    TreasureItem* MakeCell(const std::string& id, int num, std::shared_ptr<Sprite> icon = nullptr,
                           Transform* parent = nullptr) {
        TreasureItem* cell = Make<TreasureItem>("TreasureItem", parent);
        cell->Init({id, icon ? icon : SpriteOf(64, 32), num});
        return cell;
    }
    // The counter, and the pill drawn behind it, which never shows empty.
    static bool CounterShown(TreasureItem* c) {
        // Returns the counter's visibility and, on the way, checks that the pill agrees with it,
        // so each caller tests both.
        const bool shown = c->txtNum->gameObject()->activeSelf();
        EXPECT_NE(c->imgNumBg.Get(), nullptr);
        if (c->imgNumBg) {
            EXPECT_EQ(c->imgNumBg->gameObject()->activeSelf(), shown) << "the pill goes with it";
        }
        return shown;
    }
    static std::string Counter(TreasureItem* c) { return c->txtNum->text(); }
    // The icon's parent is what shrinks and flies, while the cell's own transform does the hit
    // bounce.
    static Transform* IconParent(TreasureItem* c) { return c->imgIcon->transform()->parent(); }
};

TEST_F(TreasureItemTest, CounterShowsFoundOverTotalAndStaysHiddenForASingleInstance) {
    struct Case {
        int num;
        bool shown;
        std::string first, afterOne;
    } cases[] = {{1, false, "", ""}, {3, true, "0/3", "1/3"}, {2, true, "0/2", "1/2"}};
    for (const Case& c : cases) {
        TreasureItem* cell = MakeCell("key", c.num);
        EXPECT_EQ(CounterShown(cell), c.shown) << c.num;
        if (c.shown) {
            EXPECT_EQ(Counter(cell), c.first);
        }
        cell->UpdateProgress();
        EXPECT_EQ(CounterShown(cell), c.shown) << "progress leaves the counter's visibility alone";
        if (c.shown) {
            EXPECT_EQ(Counter(cell), c.afterOne);
        }
        // CurrentNum counts what is still to be found, unlike the text, which counts what has been
        // found: after one find out of 3 the text is "1/3" and CurrentNum is 2. Only a total of 1
        // is complete after a single find.
        EXPECT_EQ(cell->CurrentNum(), c.num - 1);
        EXPECT_EQ(cell->IsComplete(), c.num == 1);
    }
}

TEST_F(TreasureItemTest, InitHidesTheIconUntilShownAndFitsItsAspect) {
    TreasureItem* cell = MakeCell("kite", 2, SpriteOf(90, 45));
    EXPECT_EQ(cell->id, "kite");
    EXPECT_EQ(cell->TotalNum(), 2);
    EXPECT_FALSE(cell->imgIcon->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(cell->AspectRatioFitter()->aspectRatio(), 2.f);
    EXPECT_FLOAT_EQ(cell->imgOK->fillAmount(), 0.f);
    EXPECT_FLOAT_EQ(cell->cgMask->alpha, 0.f);
    EXPECT_EQ(cell->imgIcon->color(), Color::White());
    cell->SetTreasureActive();
    EXPECT_TRUE(cell->imgIcon->gameObject()->activeSelf());
}

TEST_F(TreasureItemTest, DoneCellHalfFadesItsIconUntilItTakesAnotherTypeWhichRestoresIt) {
    TreasureItem* cell = MakeCell("mug", 1);
    cell->SetTreasureActive();
    EXPECT_FLOAT_EQ(cell->ShowFindComplete(), 0.8f);
    // Read without stepping a frame: the fade is immediate, while the check mark has barely begun
    // to fill and needs up to 33 frames.
    EXPECT_FLOAT_EQ(cell->imgIcon->color().a, 0.5f) << "at once";
    EXPECT_LT(cell->imgOK->fillAmount(), 0.2f) << "the check fills over time";
    Seconds(0.55f);
    EXPECT_FLOAT_EQ(cell->imgOK->fillAmount(), 1.f);
    Seconds(1);
    EXPECT_FLOAT_EQ(cell->imgIcon->color().a, 0.5f) << "stays faded while done";

    // Collects the cells passed with the highlight event. The handler must be added before
    // ShowNewTreasure, which raises the event during the call.
    std::vector<TreasureItem*> asked;
    App::Event()->AddEvent(GameConst::Event_CheckTreasureHighlight,
                           EventDelegate<TreasureItem*>([&](TreasureItem* c) { asked.push_back(c); }));
    auto next = SpriteOf(40, 80);
    cell->ShowNewTreasure({"lamp", next, 3});
    EXPECT_EQ(asked, std::vector<TreasureItem*>{cell}) << "the highlight is re-tested at once";
    // The id and counter change at once, but the icon, its colour and the check mark belong to the
    // old treasure until the icon has shrunk away. At 3 frames the old fade is still there; by 21
    // frames the swap is done and the scale is back to 1.
    EXPECT_EQ(cell->id, "lamp");
    EXPECT_EQ(Counter(cell), "0/3");
    EXPECT_TRUE(CounterShown(cell));
    Seconds(0.05f);
    EXPECT_LT(IconParent(cell)->localScale().x, 1.f) << "the old icon shrinks away first";
    EXPECT_FLOAT_EQ(cell->imgIcon->color().a, 0.5f);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(IconParent(cell)->localScale().x, 1.f);
    EXPECT_EQ(cell->imgIcon->sprite(), next);
    EXPECT_EQ(cell->imgIcon->color(), Color::White());
    EXPECT_FLOAT_EQ(cell->imgOK->fillAmount(), 0.f);
    // The new sprite is 40x80, so the ratio becomes 40 / 80 = 0.5.
    EXPECT_FLOAT_EQ(cell->AspectRatioFitter()->aspectRatio(), 0.5f);
}

TEST_F(TreasureItemTest, ANewTypeWhileTheCheckStillFillsLeavesTheCheckEmpty) {
    TreasureItem* cell = MakeCell("mug", 1);
    cell->ShowFindComplete();
    Seconds(0.1f);
    // Only 6 frames into the fill. The fill has to be stopped by the change of type, or it would
    // go on and leave the new treasure marked as found.
    cell->ShowNewTreasure({"lamp", SpriteOf(8, 8), 1});
    Seconds(1);
    EXPECT_FLOAT_EQ(cell->imgOK->fillAmount(), 0.f);
}

TEST_F(TreasureItemTest, MaskDimsTheCellOnlyWhenNothingIsInView) {
    TreasureItem* cell = MakeCell("key", 2);
    // Goes out of view, into view and out again, so both directions are covered and not just the
    // first change.
    for (auto [inView, alpha] : {std::pair{false, 0.66f}, {true, 0.f}, {false, 0.66f}}) {
        cell->UpdateInCameraShow(inView);
        EXPECT_FLOAT_EQ(cell->cgMask->alpha, alpha) << inView;
    }
}

// A masked horizontal list like the info panel's: the clipper's parent is where a flying icon is drawn.
class TreasureFlyInTest : public TreasureItemTest {
protected:
    // Builds list, viewport with the mask, content and cell, each inside the one before. The
    // icon's resting place is recorded in world space for the flight and in local space for the
    // landing, and both must be read before any flight moves it.
    void SetUp() override {
        TreasureItemTest::SetUp();
        list = MakeRect("list", canvas, {800, 220});
        RectTransform* viewport = MakeRect("viewport", list, {800, 220});
        viewport->gameObject()->AddComponent<RectMask2D>();
        content = MakeRect("content", viewport, {800, 220});
        cell = MakeCell("key", 2, nullptr, content);
        static_cast<RectTransform*>(cell->transform())->SetAnchoredPosition({300, -110});
        rest = IconParent(cell)->position();
        restLocal = IconParent(cell)->localPosition();
    }
    RectTransform* list = nullptr;
    RectTransform* content = nullptr;
    TreasureItem* cell = nullptr;
    Vec3 rest, restLocal;
};

TEST_F(TreasureFlyInTest, IconFliesFromTheStartAboveTheClippingAndComesHomeWithAHitBounce) {
    Vec3 start = rest + Vec3{-4, 6, 0};
    cell->TreasureFlyIn(start, 0.3f, 0.1f);
    Transform* icon = IconParent(cell);
    EXPECT_TRUE(cell->imgIcon->gameObject()->activeSelf());
    EXPECT_TRUE(cell->IsFlyingIn());
    EXPECT_EQ(icon->parent(), list) << "out from under the list's mask";
    EXPECT_NEAR((icon->position() - start).Magnitude(), 0, 1e-3);
    // This is 5 frames, one short of the 0.1 s delay.
    Seconds(0.08f);
    EXPECT_NEAR((icon->position() - start).Magnitude(), 0, 1e-3) << "waits out its delay at the start";
    // 17 frames in all, about 0.28 s: the delay is over and the icon is about 0.18 s into its 0.3
    // s flight, so it must be strictly between start and rest.
    Seconds(0.2f);
    float midway = (icon->position() - rest).Magnitude();
    EXPECT_GT(midway, 0.01f);
    EXPECT_LT(midway, (start - rest).Magnitude());
    // 26 frames in all, about 0.43 s, which is past the 0.4 s of delay and flight together.
    Seconds(0.15f);
    EXPECT_FALSE(cell->IsFlyingIn());
    EXPECT_EQ(IconParent(cell), icon);
    EXPECT_EQ(icon->parent(), cell->transform()) << "clipped by the list again";
    EXPECT_NEAR((icon->localPosition() - restLocal).Magnitude(), 0, 1e-3);
    Seconds(0.05f);
    EXPECT_LT(cell->transform()->localScale().x, 1.f) << "the cell's hit bounce";
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(cell->transform()->localScale().x, 1.f);
}

TEST_F(TreasureFlyInTest, ACellGoneMidFlightTakesItsFlyingIconWithIt) {
    cell->TreasureFlyIn(rest + Vec3{0, 5, 0}, 0.3f, 0);
    // During the flight the icon hangs under the list and not under the cell, so destroying the
    // cell doesn't remove it through the hierarchy; the cell has to do that itself. The Ref turns
    // false once its object is destroyed, which a raw pointer could not show.
    Ref<Transform> icon(IconParent(cell));
    Frames(3);
    Object::Destroy(cell->gameObject());
    Frames(2);
    EXPECT_FALSE(icon) << "no orphan icon left over the list";
    Seconds(0.5f);
    // The one child left is the viewport.
    EXPECT_EQ(list->childCount(), 1);
}

} // namespace
