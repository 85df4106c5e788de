// A horizontal list that snaps page by page, with optional page dots: a flick moves on by at most one
// page (see OnEndDrag), the dots show the page nearest the snap point, and with click events on a tap
// on a dot turns to its page. Sits on the object of the engine's LoopListView (left to right).
#pragma once
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/LoopListView.h"

class PageList : public engine::Behaviour {
    VT_COMPONENT(PageList)
public:
    using PageFactory = std::function<engine::LoopListViewItem*(engine::LoopListView* view, int pageIndex)>;
    using SnapCallback = std::function<void(engine::LoopListView* view, engine::LoopListViewItem* item)>;

    struct DotElement {
        engine::Ref<engine::GameObject> dotElemRoot;
        engine::Ref<engine::GameObject> dotNormal;
        engine::Ref<engine::GameObject> dotSelect;
    };

    // Below this speed (canvas units a second) a released page goes back to the nearest page.
    static constexpr float FlickSpeed = 50;

    SnapCallback onSnapFinish;
    bool _hasDot = false;
    bool _isClickEvent = false;
    engine::Ref<engine::LoopListView> loopListView;
    engine::Ref<engine::Transform> dotsRoot;
    engine::Ref<engine::GameObject> dotTemplate; // children "DotNormal" and "DotSelect"

    void Init(int pageCount, PageFactory onGetItemByIndex, float snapSpeed = 10,
              float snapFinishThreshold = 0.1f);
    void GoToIndex(int index, float offset = 0);

    void ResetDots();
    void AppendDots(int count);
    void CreateDots(int count);
    void RemoveDots(int count);
    void RefreshAllDots(int selectedIndex);
    void UpdateAllDots();
    void InitAllDots();
    void CreateOneDot(engine::Transform* parent, engine::GameObject* dotTemplateObject);

    engine::LoopListViewItem* OnGetItemByIndex(engine::LoopListView* view, int pageIndex);
    void OnSnapNearestChanged(engine::LoopListView* view, engine::LoopListViewItem* item);
    void OnSnapFinish(engine::LoopListView* view, engine::LoopListViewItem* item);
    void OnEndDrag(engine::LoopListView* view);
    void OnDotClicked(int index);

    // The page a released drag snaps to: the nearest page n while the speed is under FlickSpeed,
    // otherwise by where n's left edge is (`cornerX`, 0 at the viewport's left) and which way the
    // content moves (v > 0: to the right, back towards earlier pages).
    static int ChooseSnapPage(float velocity, float cornerX, int nearest);

    int PageCount() const { return _pageCount; }
    const std::vector<DotElement>& Dots() const { return _dotElemList; }

private:
    PageFactory _onGetItemByIndex;
    int _pageCount = 0;
    std::vector<DotElement> _dotElemList;
};
