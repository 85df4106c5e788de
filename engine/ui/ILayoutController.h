// A component that sets rectangle sizes during a layout pass, horizontal then vertical, top-down.
// Self controllers (size fitters) size their own rectangle and run before the groups on the same
// object; layout groups place and size their children.
#pragma once

namespace engine {

class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
    virtual bool IsSelfController() const { return false; }
    virtual bool IsLayoutGroup() const { return false; }
};

} // namespace engine
