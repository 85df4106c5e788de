// The home screen: the hub between levels, with the coin counter and settings button in its top
// bar and one page (the main page: level number, chest progress, the level's preview and Play).
// The view finds its widgets and forwards taps as events; HomeLogic and the page do the work. It is
// created once and only hidden afterwards, so later opens refresh it.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "framework/ui/UIView.h"
#include "game/screens/home/EFragmentViewType.h"
#include "game/screens/home/FragmentViewLogic.h"

class CoinLabelWidget;
class LifeLabelWidget;
class FragmentTabWidget;
class MainLogicFragmentView;

class HomeView : public UIView {
    VT_COMPONENT(HomeView)
public:
    using EFragmentViewType = ::EFragmentViewType;
    struct FragmentToggle {
        EFragmentViewType fragmentViewType = EFragmentViewType::Home;
        engine::Ref<FragmentViewLogic<HomeView>> logicFragmentView;
        engine::Ref<FragmentTabWidget> FragmentTab;
        bool IsDefaultShow = false;
    };

    HomeView() = default;
    HomeView(const HomeView&) = default;

    engine::Ref<engine::RectTransform> rect_top;
    engine::Ref<engine::Button> btn_setting;
    engine::Ref<engine::ScrollRect> scr_center;
    engine::Ref<engine::RectTransform> rect_bottom;
    engine::Ref<CoinLabelWidget> _coinLabelWidget;
    engine::Ref<LifeLabelWidget> _lifeLabelWidget;
    std::vector<FragmentToggle> _fragmentToggles;
    engine::Ref<MainLogicFragmentView> _mainLogicFragment;
    FragmentToggle* _currentFragmentToggle = nullptr;

    // Shows or hides the top bar, with the banner advertisement.
    void EnterLevelSetWidgetActive(bool active);
    // The size of the page area (the scroll view's viewport).
    engine::Vec2 GetFragmentSize() const;
    // Scrolls the pages to one (unused: the home screen has one page).
    void Scroll2IndexFragment(int index, bool immediately, float duration);
    MainLogicFragmentView* MainFragment() const;
    // Whether this open asked for the go-home interstitial (argument 0 is a boolean true); the arguments
    // are consumed, so a later open without arguments asks for nothing.
    bool TakeShowInterstitialArg();

protected:
    std::shared_ptr<BaseLogic> CreateLogic(const UIArgs& args) override;
    void ScriptGenerator() override;
    void OnEnter() override;
    void OnRefresh() override;
};
