// Base of full-screen views: the view lifecycle of UIBase unchanged (the logic gets OnEnter and
// OnExit, and "OnUIViewShowAtTop" is dispatched on entry and refresh). It adds no animation.
#pragma once
#include "framework/ui/UIBase.h"

class UIView : public UIBase {
public:
    UIView() = default;
    UIView(const UIView& o) = default;
};
