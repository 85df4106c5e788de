/*
 * Finds the home screen's bars, settings button and scroll area by path, sets up the counters, and
 * turns taps into events for HomeLogic. The counters and the main page come from the registered
 * fields, the rest from ScriptGenerator; references are tested before use, so a missing child
 * drops its own part of the screen. HomeLogic calls back in for the page, the page size, the top
 * bar and the opening argument.
 */
#include "game/screens/home/HomeView.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/tween/DOTween.h"
#include "engine/ui/UITweens.h"
#include "framework/core/App.h"
#include "framework/core/EventKit.h"
#include "framework/ui/UIViewAttribute.h"
#include "game/data/GameConst.h"
#include "game/data/PlayerData.h"
#include "game/screens/home/HomeLogic.h"
#include "game/screens/home/MainLogicFragmentView.h"
#include "game/screens/hud/CoinLabelWidget.h"
#include "game/screens/hud/LifeLabelWidget.h"
#include "sdk/OlvoSDK.h"

using namespace engine;

VT_REGISTER_COMPONENT(HomeView, [](FieldReader& r, HomeView& v) {
    r.ReadRef("coinLabelWidget", v._coinLabelWidget);
    r.ReadRef("lifeLabelWidget", v._lifeLabelWidget);
    r.ReadRef("mainLogicFragment", v._mainLogicFragment);
})
VT_UI_VIEW_ATTRIBUTE(HomeView, UILayer::SceneLayer, true)

std::shared_ptr<BaseLogic> HomeView::CreateLogic(const UIArgs&) {
    return std::make_shared<HomeLogic>(this);
}

void HomeView::ScriptGenerator() {
    rect_top = dynamic_cast<RectTransform*>(FindChild("root/safe/rect_top"));
    btn_setting = FindChildComponent<Button>("root/safe/rect_top/btn_setting");
    scr_center = FindChildComponent<ScrollRect>("root/safe/scr_center");
    rect_bottom = dynamic_cast<RectTransform*>(FindChild("root/safe/rect_bottom"));
    // Cleared first so that a second run does not list the page twice; with no main page wired the
    // list stays empty.
    _fragmentToggles.clear();
    if (MainLogicFragmentView* page = _mainLogicFragment.Get()) {
        FragmentToggle main;
        main.fragmentViewType = EFragmentViewType::Home;
        main.logicFragmentView = page;
        main.IsDefaultShow = true;
        _fragmentToggles.push_back(main);
    }
}

void HomeView::OnEnter() {
    UIView::OnEnter();
    if (Button* b = btn_setting.Get()) {
        // Clears the button's listeners before adding one, so entering again leaves a single
        // dispatch per tap.
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([] {
            if (EventKit* events = App::Event())
                events->DispatchEvent(GameConst::Event_HomeView_SettingBtnClick);
        });
    }
    // The counter gets a function rather than a number, so the current coin total is read at each
    // call.
    if (CoinLabelWidget* coin = _coinLabelWidget.Get())
        coin->InitWidget(
            nullptr, [] { return PlayerData::Instance().coin; }, false, true);
    if (LifeLabelWidget* life = _lifeLabelWidget.Get()) {
        if (!GameConst::IsEnablePlayerLife) {
            life->gameObject()->SetActive(false);
        } else {
            life->gameObject()->SetActive(true);
            life->InitWidget(
                [] {
                    if (EventKit* events = App::Event())
                        events->DispatchEvent(GameConst::Event_HomeView_LifeLabelClick);
                },
                true);
        }
    }
}

void HomeView::OnRefresh() {
    UIView::OnRefresh();
    if (CoinLabelWidget* coin = _coinLabelWidget.Get()) coin->RefreshWidget();
}

bool HomeView::TakeShowInterstitialArg() {
    bool ask = false;
    // Opened with {true}, the first call returns true and the second false; a first argument that
    // is not a boolean also gives false.
    if (!_args.empty()) {
        if (const bool* b = _args[0].TryGet<bool>()) ask = *b;
    }
    _args.clear();
    return ask;
}

void HomeView::EnterLevelSetWidgetActive(bool active) {
    if (RectTransform* top = rect_top.Get()) top->gameObject()->SetActive(active);
    if (active)
        Olvo::OlvoSDK::ShowBanner("");
    else
        Olvo::OlvoSDK::HideBanner();
}

Vec2 HomeView::GetFragmentSize() const {
    ScrollRect* scroll = scr_center.Get();
    if (!scroll) return {};
    // A scroll view with no viewport set is measured by its own rectangle.
    RectTransform* viewport =
        scroll->viewport ? scroll->viewport.Get() : dynamic_cast<RectTransform*>(scroll->transform());
    if (!viewport) return {};
    return {viewport->rect().width, viewport->rect().height};
}

void HomeView::Scroll2IndexFragment(int index, bool immediately, float duration) {
    ScrollRect* scroll = scr_center.Get();
    if (!scroll || !scroll->content) return;
    RectTransform* content = scroll->content.Get();
    // Stops a slide still running on the content, which would otherwise go on moving it away from
    // the new position.
    DOTween::Kill(content);
    // Pages lie side by side, each one viewport wide: index 2 with a width of 1080 puts the
    // content at x = -2160.
    float x = -GetFragmentSize().x * static_cast<float>(index);
    Vec2 pos = content->anchoredPosition();
    if (immediately)
        content->SetAnchoredPosition({x, pos.y});
    else
        DOAnchorPosX(content, x, duration);
}

MainLogicFragmentView* HomeView::MainFragment() const {
    return _mainLogicFragment.Get();
}
