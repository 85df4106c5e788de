/*
 * Fills a recycling list from the two level lists held by FirebaseServerHelper and keeps no copy
 * of its own. Shown picks the list by the toggle, and the cell count and CellAt both go through
 * it, so size and contents come from the same source. OnEnter must resolve the scroller and
 * register the cell template before ReloadList starts the list. Later toggle changes run
 * ReloadList again, while OnRefresh updates the cells in place.
 */
#include "debug/AcceptanceListView.h"

#include <typeindex>

#include "debug/AcceptanceLevelItem.h"
#include "engine/assets/ComponentRegistry.h"
#include "framework/core/App.h"
#include "framework/ui/UIKit.h"
#include "game/level/LevelLinks.h"
#include "game/screens/home/HomeView.h"

VT_REGISTER_COMPONENT(AcceptanceListView, [](engine::FieldReader& r, AcceptanceListView& c) {
    r.ReadRef("scrollerCell", c._scrollerCell);
})
VT_UI_VIEW_ATTRIBUTE(AcceptanceListView, UILayer::SceneLayer, false)

namespace {
// The level controller opens the list by name after a review level is lost.
[[maybe_unused]] const bool kLinked =
    (LevelLinks::RegisterView("AcceptanceListView", std::type_index(typeid(AcceptanceListView))), true);
} // namespace

void AcceptanceListView::ScriptGenerator() {
    btn_back = FindChildComponent<engine::Button>("top/btn_back");
    scr_level_list = FindChildComponent<engine::ScrollRect>("scr_level_list");
    toggle_show_unacceptance_levels =
        FindChildComponent<engine::Toggle>("bottom/toggle_show_unacceptance_levels");
}

void AcceptanceListView::OnBeforeStart() {
    UIView::OnBeforeStart();
    if (engine::Toggle* t = toggle_show_unacceptance_levels.Get()) {
        engine::Ref<AcceptanceListView> self(this);
        t->onValueChanged.AddListener([self](bool) {
            if (AcceptanceListView* v = self.Get()) v->ReloadList();
        });
    }
}

void AcceptanceListView::OnEnter() {
    UIView::OnEnter();
    if (engine::Button* b = btn_back.Get()) {
        engine::Ref<AcceptanceListView> self(this);
        b->onClick.AddListener([self] {
            if (AcceptanceListView* v = self.Get()) v->OnBack();
        });
    }
    engine::ScrollRect* scroll = scr_level_list.Get();
    // The child is looked up as a plain ScrollRect, but only a LoopListView can recycle cells.
    // With another type _scroller stays null, and ReloadList and OnRefresh then do nothing.
    _scroller = scroll ? dynamic_cast<engine::LoopListView*>(scroll) : nullptr;
    // CellAt requests cells by this template's name, so it is registered before the first load.
    // The empty check keeps a repeated OnEnter from adding it twice.
    if (engine::LoopListView* list = _scroller.Get();
        list && _scrollerCell && list->mItemPrefabDataList.empty())
        list->mItemPrefabDataList.push_back({_scrollerCell, 0, 0});
    ReloadList();
}

// Null means the chosen list was never loaded, which callers treat as no cells. Without a toggle
// the full list is used.
const std::vector<AcceptanceDBItemConfig>* AcceptanceListView::Shown() const {
    const FirebaseServerHelper& helper = FirebaseServerHelper::Instance();
    engine::Toggle* t = toggle_show_unacceptance_levels.Get();
    const auto& list = t && t->isOn() ? helper.AllUnArtAcceptanceLevelDatas() : helper.AllLevelDatas();
    return list ? &*list : nullptr;
}

int AcceptanceListView::GetNumberOfCells() const {
    const auto* list = Shown();
    return list ? static_cast<int>(list->size()) : 0;
}

void AcceptanceListView::ReloadList() {
    engine::LoopListView* list = _scroller.Get();
    if (!list) return;
    list->InitListView(GetNumberOfCells(),
                       [this](engine::LoopListView* view, int index) { return CellAt(view, index); });
}

// The count is set before the cells are redrawn, because an accepted level leaves the
// not-yet-accepted list and an old index could lie past its end.
void AcceptanceListView::OnRefresh() {
    UIView::OnRefresh();
    engine::LoopListView* list = _scroller.Get();
    if (!list) return;
    list->SetListItemCount(GetNumberOfCells(), false);
    list->RefreshAllShownItem();
}

engine::LoopListViewItem* AcceptanceListView::CellAt(engine::LoopListView* view, int index) {
    const auto* list = Shown();
    engine::GameObject* cell = _scrollerCell.Get();
    // The list can have shrunk since the count was given, so the index is checked against its
    // present size: with 3 entries, index 3 yields no cell.
    if (!list || !cell || index < 0 || index >= static_cast<int>(list->size())) return nullptr;
    engine::LoopListViewItem* item = view->NewListViewItem(cell->name);
    if (!item) return nullptr;
    if (auto* level = item->gameObject()->GetComponent<AcceptanceLevelItem>())
        level->InitItem((*list)[index]);
    return item;
}

void AcceptanceListView::OnBack() {
    UIKit* ui = App::UI();
    if (!ui) return;
    ui->OpenSync<HomeView>();
    ui->Close<AcceptanceListView>();
}
