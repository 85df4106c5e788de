// The acceptance list: the levels the review server returned, all of them or (toggle on) only those
// not yet accepted on this platform, in a recycling list of 200-unit cells. A cell plays its level in
// the review mode; Back returns to the home screen. It has no logic object and reads the lists of
// FirebaseServerHelper each time it loads.
#pragma once
#include "debug/FirebaseServerHelper.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoopListView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "framework/ui/UIView.h"

class AcceptanceListView : public UIView {
    VT_COMPONENT(AcceptanceListView)
public:
    static constexpr float CellSize = 200;

    engine::Ref<engine::Button> btn_back;
    engine::Ref<engine::ScrollRect> scr_level_list;
    engine::Ref<engine::Toggle> toggle_show_unacceptance_levels;
    engine::Ref<engine::LoopListView> _scroller;
    // Set in the template: the cell copied for every shown entry, carrying AcceptanceLevelItem.
    engine::Ref<engine::GameObject> _scrollerCell;

    // The list the cells show now: the not-yet-accepted one with the toggle on, else the full one.
    const std::vector<AcceptanceDBItemConfig>* Shown() const;
    int GetNumberOfCells() const;
    // Loads the list again from the first cell.
    void ReloadList();
    void OnBack();
    // Back on top (the review level and its popup closed): the shown cells read the lists again,
    // so a level just passed shows its new state.
    void OnRefresh() override;

protected:
    std::shared_ptr<BaseLogic> CreateLogic(const UIArgs&) override { return nullptr; }
    void ScriptGenerator() override;
    void OnBeforeStart() override;
    void OnEnter() override;

private:
    engine::LoopListViewItem* CellAt(engine::LoopListView* view, int index);
};
