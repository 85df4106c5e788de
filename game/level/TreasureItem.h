// One cell of the level screen's treasure list: the treasure type it stands for, how many instances
// are to be found and how many remain, and the widgets that show it (icon, counter, check mark, dim
// mask), each optional. The display modes create cells, count finds into them, mark them done and
// give them another type. The fly-in and collect animations belong to the level screen.
#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/level/TreasureItemData.h"

namespace engine {
class CanvasGroup;
class Image;
class Text;
} // namespace engine

class TreasureItem : public engine::Behaviour {
    VT_COMPONENT(TreasureItem)
public:
    std::string id;
    engine::Ref<engine::CanvasGroup> cgMask;
    engine::Ref<engine::Image> imgIcon;
    engine::Ref<engine::Image> imgOK;
    engine::Ref<engine::Text> txtNum;

    void Init(const TreasureItemData& data);
    // "found/total", hidden for a type with a single instance.
    void UpdateTextShow();
    // One instance fewer to find.
    void UpdateProgress();
    // Marks the type done; returns how long the caller waits for the mark (seconds).
    float ShowFindComplete();
    // The cell takes another type and asks the level screen to re-test its highlight.
    void ShowNewTreasure(const TreasureItemData& data);
    void UpdateInCameraShow(bool isInCamera);
    bool IsComplete() const { return _currentNum <= 0; }
    int TotalNum() const { return _totalNum; }
    int CurrentNum() const { return _currentNum; }
    bool IsDoneShown() const { return _doneShown; }

private:
    void ShowIcon(const TreasureItemData& data);
    int _totalNum = 0;
    int _currentNum = 0;
    bool _doneShown = false;
};
