// What a component tells the layout system about the size its rectangle wants: minimum, preferred
// and flexible size per axis (negative: no opinion). The highest layoutPriority on an object wins.
// Inputs are computed bottom-up, horizontal first, before any size is set.
#pragma once

namespace engine {

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float minWidth() const { return -1; }
    virtual float preferredWidth() const { return -1; }
    virtual float flexibleWidth() const { return -1; }
    virtual float minHeight() const { return -1; }
    virtual float preferredHeight() const { return -1; }
    virtual float flexibleHeight() const { return -1; }
    virtual int layoutPriority() const { return 0; }
    // True keeps the object out of its parent's layout group.
    virtual bool ignoreLayout() const { return false; }
};

} // namespace engine
