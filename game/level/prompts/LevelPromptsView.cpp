/*
 * Fills the prompt popup when it opens and closes it from either button. ScriptGenerator binds the
 * widgets by their template paths, and DoOpenAnim then reads the open arguments for a picture and
 * connects the buttons. Both clicks end in ClosePrompts, which also tells the rest of the game
 * that the popup went away.
 */
#include "game/level/prompts/LevelPromptsView.h"

#include <typeindex>

#include "engine/render/Sprite.h"
#include "framework/core/App.h"
#include "framework/core/EventKit.h"
#include "framework/ui/UIKit.h"
#include "game/data/GameConst.h"
#include "game/level/LevelLinks.h"
#include "game/level/RadaVevSceneData.h"

VT_UI_VIEW(LevelPromptsView, UILayer::PopupLayer, false)

namespace {
// The comma expression runs the registration during static initialisation; the constant exists
// only to trigger it.
[[maybe_unused]] const bool kLinked =
    (LevelLinks::RegisterView("LevelPromptsView", std::type_index(typeid(LevelPromptsView))), true);

// The scene data may arrive as a weak handle or as a raw pointer. Too few arguments or another
// type give null, and the template's picture stays.
RadaVevSceneData* SceneDataArg(const UIArgs& args) {
    if (args.size() < 2) return nullptr;
    if (auto* ref = args[1].TryGet<engine::Ref<RadaVevSceneData>>()) return ref->Get();
    if (auto* raw = args[1].TryGet<RadaVevSceneData*>()) return *raw;
    return nullptr;
}
} // namespace

void LevelPromptsView::ScriptGenerator() {
    btn_close = FindChildComponent<engine::Button>("root/panel/btn_close");
    img_close = FindChildComponent<engine::Image>("root/panel/btn_close/img_close");
    txt_title = FindChildComponent<engine::Text>("root/panel/txt_title");
    img_mask = FindChildComponent<engine::Image>("root/panel/img_mask");
    img_prompt = FindChildComponent<engine::Image>("root/panel/img_mask/img_prompt");
    txt_desc = FindChildComponent<engine::Text>("root/panel/txt_desc");
    btn_play = FindChildComponent<engine::Button>("root/panel/btn_play");
}

void LevelPromptsView::DoOpenAnim() {
    if (RadaVevSceneData* data = SceneDataArg(Args()); data && data->promptTexture)
        if (engine::Image* img = img_prompt.Get()) img->SetOverrideSprite(data->promptTexture);
    // Replaced rather than added, so reopening the popup keeps one listener per button.
    if (engine::Button* b = btn_close.Get()) {
        engine::UIEvent<>::Listener close(this, &LevelPromptsView::OnCloseBtnClick);
        b->onClick.RemoveListener(close);
        b->onClick.AddListener(close);
    }
    if (engine::Button* b = btn_play.Get()) {
        engine::UIEvent<>::Listener play(this, &LevelPromptsView::OnPlayBtnClick);
        b->onClick.RemoveListener(play);
        b->onClick.AddListener(play);
    }
    // The base animation starts last, with the picture and the listeners already in place.
    UIPopup::DoOpenAnim();
}

void LevelPromptsView::DoCloseAnim() {
    UIPopup::DoCloseAnim();
}

void LevelPromptsView::OnPlayBtnClick() {
    ClosePrompts();
}

void LevelPromptsView::OnCloseBtnClick() {
    ClosePrompts();
}

void LevelPromptsView::ClosePrompts() {
    // The close is requested before the event goes out, so listeners are told after the request.
    if (auto* ui = App::UI()) ui->Close<LevelPromptsView>();
    if (EventKit* bus = App::Event()) bus->DispatchEvent(GameConst::Event_LevelPromptsView_Close);
}
