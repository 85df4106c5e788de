// The home screen's store page ("store"): a page of its own in the home screen's pages, whose showing
// and hiding are only logged. Nothing in the game shows it yet.
#pragma once
#include <string>

#include "game/screens/home/FragmentViewLogic.h"

class HomeView;

class StoreLogicFragmentView : public FragmentViewLogic<HomeView> {
    VT_COMPONENT(StoreLogicFragmentView)
public:
    std::string ScreenName() const override { return "store"; }
    void OnShowFragment() override;
    void OnHideFragment() override;
};
