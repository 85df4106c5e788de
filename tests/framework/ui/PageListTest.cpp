#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/LoopGridView.h"
#include "engine/ui/LoopListView.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "framework/ui/LoopGridList.h"
#include "framework/ui/LoopList.h"
#include "framework/ui/PageList.h"
#include "support/ScreenPictures.h"
#include "tests/engine/ui/UITestSupport.h"
#include "tests/framework/ui/UIKitFixture.h"

using namespace engine;
using uitest::MakeRect;

TEST(PageListRule, EndOfDragChoosesThePageByVelocityAndCorner) {
    struct Case {
        float velocity;
        float corner; // x of the nearest page's left edge in the viewport
        int expected;
    } cases[] = {
        // Slower than a flick: back to the nearest page, whichever way and wherever its corner is.
        {49, 30, 3},
        {-49, -30, 3},
        {0, 0, 3},
        {-49.9f, 12, 3},
        // A flick: the corner decides.
        {51, 30, 2},   // content moving right, page 3 right of the edge: the earlier page
        {-51, 30, 3},  // moving left, page 3 right of the edge: page 3 comes in
        {51, -30, 3},  // moving right, page 3 left of the edge: page 3 comes back
        {-51, -30, 4}, // moving left, page 3 left of the edge: on to the next
        {51, 0, 2},    // exactly on the edge: one page in the flick's direction
        {-51, 0, 4},
        {50, 30, 2}, // 50 is already a flick
        {-50, -30, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PageList::ChooseSnapPage(c.velocity, c.corner, 3), c.expected)
            << "v " << c.velocity << " corner " << c.corner;
}

namespace {

// A canvas of 270x480 (the UIRoot scales the 1080x1920 design by a quarter), with a page list of
// three pages across the middle and its dots below.
class ListViewTest : public UIKitFixture {
protected:
    static constexpr int Width = 270, Height = 480;
    void SetUp() override {
        EngineFixture::SetUp();
        StartGraphics(Width, Height);
        StartHost();
        canvas = uiRoot->GetComponentInChildren<Canvas>();
        ASSERT_NE(canvas, nullptr);
        if (!EventSystem::current()) GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        RectTransform* backdrop = MakeRect("Backdrop", canvas->transform());
        backdrop->SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        backdrop->gameObject()->AddComponent<Image>()->SetColor(Color::FromHex("#bfe3ef")); // sky
        card = AssetDatabase::LoadSprite("Assets/VantorelleGame/Bundles/UI/common/panel_cream.png");
        ASSERT_NE(card, nullptr);
    }

    // A viewport of `size` design units at the canvas's centre, with its content.
    template <class View> View* MakeView(const char* name, Vec2 size, Vec2 at = {0, 0}) {
        RectTransform* vp = MakeRect(name, canvas->transform(), size);
        vp->SetAnchoredPosition(at);
        vp->gameObject()->AddComponent<RectMask2D>();
        vp->gameObject()->AddComponent<Image>()->SetColor(Color::FromHex("#f2d8a7")); // sand
        RectTransform* content = MakeRect("Content", vp, {0, 0});
        View* view = vp->gameObject()->template AddComponent<View>();
        view->content = content;
        return view;
    }
    // An item template: a cream card with a deep-teal label.
    GameObject* Template(Transform* parent, const char* name, Vec2 size) {
        RectTransform* rt = MakeRect(name, parent, size);
        auto* image = rt->gameObject()->AddComponent<Image>();
        image->SetSprite(card);
        image->SetType(Image::Type::Sliced);
        RectTransform* label = MakeRect("Label", rt, size * 0.5f);
        auto* text = label->gameObject()->AddComponent<Text>();
        text->SetFontSize(120);
        text->SetColor(Color::FromHex("#1f5f63"));
        text->SetAlignment(TextAnchor::MiddleCenter);
        return rt->gameObject();
    }
    static int ShownActive(LoopViewBase* view) {
        int n = 0;
        for (auto* item : view->content->gameObject()->GetComponentsInChildren<LoopListViewItem>(false))
            if (item->gameObject()->activeInHierarchy()) ++n;
        return n;
    }

    Canvas* canvas = nullptr;
    std::shared_ptr<Sprite> card;
};

} // namespace

TEST_F(ListViewTest, OnlyVisibleItemsExistAndLeavingOnesAreReused) {
    auto* view = MakeView<LoopListView>("List", {600, 1000});
    view->mItemPrefabDataList.push_back({Template(view->transform(), "Row", {600, 200}), 50, 0});
    auto* list = view->gameObject()->AddComponent<LoopList>();
    std::vector<int> asked;
    list->Init(1000, [&](LoopListView* v, int i) {
        asked.push_back(i);
        LoopListViewItem* item = v->NewListViewItem("Row");
        item->gameObject()->GetComponentInChildren<Text>()->SetText(std::to_string(i));
        return item;
    });
    // 1000 px of view over rows of 250: rows 0..3 are in view.
    EXPECT_EQ(asked, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(ShownActive(view), 4);
    list->GoToIndex(500);
    EXPECT_NE(view->GetShownItemByItemIndex(500), nullptr);
    EXPECT_EQ(view->GetShownItemByItemIndex(499), nullptr);
    EXPECT_EQ(ShownActive(view), 4);
    EXPECT_EQ(view->CreatedItemCount(), 4) << "the rows that left were handed out again";
    list->GoToIndex(500, 125); // half a row above: rows 499..503 show
    EXPECT_EQ(ShownActive(view), 5);
    EXPECT_EQ(view->ItemOffsetInViewport(500), 125);

    asked.clear();
    list->GoToIndex(1000); // the count itself is out of range: nothing moves
    list->GoToIndex(-1);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(list->OnGetItemByIndex(view, 1000), nullptr);
    EXPECT_EQ(list->OnGetItemByIndex(view, -1), nullptr);
    list->SetItemCount(1000, false);
    EXPECT_TRUE(asked.empty()) << "the same count refreshes nothing";
    list->SetItemCount(3, true);
    EXPECT_EQ(asked, (std::vector<int>{0, 1, 2, 0, 1, 2})) << "shown anew, then every shown item refreshed";
    EXPECT_EQ(ShownActive(view), 3);
    list->AddPrefab({}); // no template: ignored
    EXPECT_EQ(view->mItemPrefabDataList.size(), 1u);
}

TEST_F(ListViewTest, AGridShowsTheRowsInViewWithTheirRowsAndColumns) {
    auto* view = MakeView<LoopGridView>("Grid", {600, 600});
    view->mFixedColumnCount = 3;
    view->mItemPrefabDataList.push_back({Template(view->transform(), "Cell", {200, 200}), 0, 0});
    auto* grid = view->gameObject()->AddComponent<LoopGridList>();
    std::vector<std::array<int, 3>> asked;
    grid->Init(20, [&](LoopGridView* v, int i, int r, int c) {
        asked.push_back({i, r, c});
        return v->NewListViewItem("Cell");
    });
    ASSERT_EQ(asked.size(), 9u); // three rows of three
    EXPECT_EQ(asked[4], (std::array<int, 3>{4, 1, 1}));
    asked.clear();
    grid->GoToIndex(19); // the last row (6): the view ends at the content's end, rows 4..6
    EXPECT_NE(view->GetShownItemByItemIndex(19), nullptr);
    EXPECT_EQ(view->GetShownItemByItemIndex(11), nullptr);
    EXPECT_EQ(view->ShownItemCount(), 8) << "rows 4 and 5 full, row 6 has 18 and 19";
    EXPECT_EQ(grid->OnGetItemByIndex(view, 20, 6, 2), nullptr);
}

TEST_F(ListViewTest, PageListSnapsPageByPageAndItsDotsFollow) {
    auto* view = MakeView<LoopListView>("Pages", {800, 1000}, {0, 100});
    view->mArrangeType = ListItemArrangeType::LeftToRight;
    GameObject* page = Template(view->transform(), "Page", {800, 1000});
    view->mItemPrefabDataList.push_back({page, 0, 0});

    RectTransform* dots = MakeRect("Dots", canvas->transform(), {400, 80});
    dots->SetAnchoredPosition({0, -520});
    RectTransform* dot = MakeRect("Dot", dots, {60, 60});
    dot->gameObject()->AddComponent<Image>()->SetColor(Color{0, 0, 0, 0});
    for (auto [name, color] : {std::pair{"DotNormal", Color::FromHex("#f2d8a7")},
                               std::pair{"DotSelect", Color::FromHex("#1f5f63")}})
        MakeRect(name, dot, {48, 48})->gameObject()->AddComponent<Image>()->SetColor(color);

    auto* pages = view->gameObject()->AddComponent<PageList>();
    pages->_hasDot = true;
    pages->_isClickEvent = true;
    pages->dotsRoot = dots;
    pages->dotTemplate = dot->gameObject();
    std::vector<int> finished;
    pages->onSnapFinish = [&](LoopListView*, LoopListViewItem* item) {
        finished.push_back(item ? item->ItemIndex() : -1);
    };
    pages->Init(
        3,
        [&](LoopListView* v, int i) {
            LoopListViewItem* item = v->NewListViewItem("Page");
            item->gameObject()->GetComponentInChildren<Text>()->SetText(std::to_string(i + 1));
            return item;
        },
        /*snapSpeed=*/40);
    // Dots sit side by side (a layout group would place them; here by hand).
    for (size_t i = 0; i < pages->Dots().size(); ++i)
        static_cast<RectTransform*>(pages->Dots()[i].dotElemRoot->transform())
            ->SetAnchoredPosition({-100.f + 100 * i, 0});
    ASSERT_EQ(pages->Dots().size(), 3u);
    EXPECT_EQ(pages->Dots()[1].dotElemRoot->name, "dot1");
    auto selected = [&] {
        int s = -1;
        for (size_t i = 0; i < pages->Dots().size(); ++i)
            if (pages->Dots()[i].dotSelect->activeSelf()) s = static_cast<int>(i);
        return s;
    };
    EXPECT_EQ(selected(), 0);
    Frames(1);
    EXPECT_EQ(finished, (std::vector<int>{0})) << "at rest on a page, the snap is finished at once";
    finished.clear();

    // A flick to the left from page 0 moves on to page 1, however far it was dragged.
    const Vec2 centre = RectTransformUtility::ScreenCenterOf(view->rectTransform());
    EventSystem* es = EventSystem::current();
    es->ProcessPointer(0, centre, true, false);
    for (int i = 1; i <= 10; ++i) {
        es->ProcessPointer(0, centre - Vec2{5.f * i, 0}, false, false);
        Frames(1);
    }
    EXPECT_GT(-view->AxisVelocity(), PageList::FlickSpeed);
    EXPECT_EQ(view->CurSnapNearestItemIndex(), 0) << "dragged a quarter page";
    es->ProcessPointer(0, centre - Vec2{50, 0}, false, true);
    Frames(200);
    EXPECT_EQ(view->CurSnapNearestItemIndex(), 1);
    EXPECT_NEAR(view->ItemOffsetInViewport(1), 0, 0.2f);
    EXPECT_EQ(finished, (std::vector<int>{1}));
    EXPECT_EQ(selected(), 1);

    // A tap on the shown page's dot does nothing; on the last dot it turns there.
    pages->OnDotClicked(1);
    Frames(5);
    EXPECT_EQ(finished.size(), 1u);
    const Vec2 lastDot = RectTransformUtility::ScreenCenterOf(
        static_cast<RectTransform*>(pages->Dots()[2].dotElemRoot->transform()));
    es->ProcessPointer(0, lastDot, true, false);
    es->ProcessPointer(0, lastDot, false, true);
    Frames(200);
    EXPECT_EQ(view->CurSnapNearestItemIndex(), 2);
    EXPECT_EQ(selected(), 2);
    EXPECT_EQ(finished.back(), 2);
    EXPECT_EQ(view->ShownItemCount(), 1) << "only the page in view exists";

    const std::string shot = std::string(VT_BINARY_DIR) + "/page_list.png";
    ASSERT_TRUE(Graphics::SaveScreenshot(shot));
    pictures::Picture pic = pictures::ReadScreen();
    // Page 3's cream card fills the view; the third dot is deep teal, the others sand.
    EXPECT_EQ(view->GetShownItemByItemIndex(2)->gameObject()->GetComponentInChildren<Text>()->text(), "3");
    EXPECT_LE(pictures::Distance(pic.At(70, 300), pictures::Hex(0xfff4df)), 6);
    EXPECT_LE(pictures::Distance(pic.At(160, 370), pictures::Hex(0x1f5f63)), 6);
    EXPECT_LE(pictures::Distance(pic.At(110, 370), pictures::Hex(0xf2d8a7)), 6);

    // Fewer pages: ResetDots removes the surplus from the end.
    pages->Init(2, [&](LoopListView* v, int) { return v->NewListViewItem("Page"); });
    EXPECT_EQ(pages->Dots().size(), 5u) << "each Init adds its dots";
    pages->ResetDots();
    EXPECT_EQ(pages->Dots().size(), 2u);
}
