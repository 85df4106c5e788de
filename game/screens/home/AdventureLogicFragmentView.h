// The home screen's adventure page ("challenge"): a page of its own in the home screen's pages, whose showing
// and hiding are only logged. Nothing in the game shows it yet.
#pragma once
#include <string>

#include "game/screens/home/FragmentViewLogic.h"

class HomeView;

class AdventureLogicFragmentView : public FragmentViewLogic<HomeView> {
    VT_COMPONENT(AdventureLogicFragmentView)
public:
    std::string ScreenName() const override { return "challenge"; }
    void OnShowFragment() override;
    void OnHideFragment() override;
};
