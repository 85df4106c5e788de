/*
 * Connects the success screen's widgets to its logic. Some references come from the template's
 * fields and the rest are looked up by child path. On entering, the logic starts first; the view
 * then puts the widgets into the hidden or enlarged state from which the queue's tweens reveal
 * them. Button taps go out as global events that the logic has subscribed to, so the view calls no
 * logic method for them.
 */
#include "game/screens/success/LevelSuccessView.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/tween/DOTween.h"
#include "framework/core/App.h"
#include "framework/core/EventKit.h"
#include "framework/core/LogKit.h"
#include "framework/ui/UIViewAttribute.h"
#include "game/data/GameConst.h"
#include "game/screens/preview/ScenePreviewWidget.h"
#include "game/screens/success/LevelSuccessLogic.h"

using namespace engine;

VT_REGISTER_COMPONENT(LevelSuccessView, [](FieldReader& r, LevelSuccessView& v) {
    r.ReadRef("scenePreviewWidget", v.scenePreviewWidget);
    r.ReadRef("imgChest", v.imgChest);
})
VT_UI_VIEW_ATTRIBUTE(LevelSuccessView, UILayer::MiddleLayer, false)

namespace {
void Dispatch(const std::string& id) {
    if (EventKit* events = App::Event()) events->DispatchEvent(id);
}
// Invisible and not tappable until a step scales it in.
void ScaleZero(Component* c) {
    if (c) c->transform()->SetLocalScale({0, 0, 1});
}
// A missing child is logged and gives null; the code that uses these references tests them first.
GameObject* FindObject(const UIBase* view, const char* path) {
    if (Transform* t = view->FindChild(path)) return t->gameObject();
    LogKit::E(std::string("LevelSuccessView: no child \"") + path + "\"");
    return nullptr;
}
} // namespace

std::shared_ptr<BaseLogic> LevelSuccessView::CreateLogic(const UIArgs&) {
    return std::make_shared<LevelSuccessLogic>(this);
}

LevelSuccessLogic* LevelSuccessView::Logic() const {
    // The cast is unchecked and relies on CreateLogic making a LevelSuccessLogic. It gives null
    // while there is no logic.
    return static_cast<LevelSuccessLogic*>(_baseLogic.get());
}

// The paths must match the child names in the template; a renamed child leaves its reference
// empty.
void LevelSuccessView::ScriptGenerator() {
    obj_guang01 = FindObject(this, "obj_guang01");
    sld_chest = FindChildComponent<Slider>("sld_chest");
    txt_slider_progress = FindChildComponent<Text>("sld_chest/txt_slider_progress");
    obj_btns = FindObject(this, "obj_btns");
    btn_next = FindChildComponent<Button>("obj_btns/btn_next");
    txt_btn_next = FindChildComponent<Text>("obj_btns/btn_next/txt_btn_next");
    btn_home = FindChildComponent<Button>("obj_btns/btn_home");
}

void LevelSuccessView::OnEnter() {
    // The logic first: it builds the queue and starts the first step, whose tweens read their start
    // values at their first update, after the scales below.
    UIView::OnEnter();
    if (Button* b = btn_next.Get()) {
        // Clearing first keeps one tap to one event if the button already had listeners.
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([] { Dispatch(GameConst::Event_LevelSuccessView_NextBtnClick); });
    }
    if (Button* b = btn_home.Get()) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([] { Dispatch(GameConst::Event_LevelSuccessView_HomeBtnClick); });
    }
    // PreviewPop switches it on again after the pop.
    if (GameObject* light = obj_guang01.Get()) light->SetActive(false);
    ScaleZero(sld_chest.Get());
    ScaleZero(btn_next.Get());
    ScaleZero(btn_home.Get());
    if (ScenePreviewWidget* preview = scenePreviewWidget.Get())
        preview->transform()->SetLocalScale({PreviewStartScale, PreviewStartScale, 1});
}
