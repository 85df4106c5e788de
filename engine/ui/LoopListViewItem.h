// An item shown by a virtualised list or grid view: the index it shows now and the template it was
// made from, so the view can park it for reuse when it scrolls out of sight.
#pragma once
#include <string>

#include "engine/ui/UIBehaviour.h"

namespace engine {

class LoopViewBase;

class LoopListViewItem : public UIBehaviour {
    VT_COMPONENT(LoopListViewItem)
public:
    int ItemIndex() const { return _itemIndex; }
    int Row() const { return _row; }
    int Column() const { return _column; }
    const std::string& ItemPrefabName() const { return _prefabName; }
    LoopViewBase* ParentView() const { return _view.Get(); }

private:
    friend class LoopViewBase;
    int _itemIndex = -1;
    int _row = -1;
    int _column = -1;
    std::string _prefabName;
    Ref<LoopViewBase> _view;
};

} // namespace engine
