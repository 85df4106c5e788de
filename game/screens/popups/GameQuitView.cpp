/*
 * Closes the quit popup or ends the application, depending on the button tapped. ScriptGenerator
 * finds the widgets by path, OnBeforeStart hooks the two buttons up, and OnEnter sizes the text
 * background. The close button and the device back key share one helper.
 */
#include "game/screens/popups/GameQuitView.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "framework/core/App.h"
#include "framework/ui/UIKit.h"

VT_REGISTER_COMPONENT(GameQuitView, [](engine::FieldReader& r, GameQuitView& c) {
    r.ReadRef("txtLayoutContent", c.txtLayoutContent);
})
VT_UI_VIEW_ATTRIBUTE(GameQuitView, UILayer::PopupLayer, false)

namespace {
// Closes by view type, so the button listener needs no pointer to the popup.
void CloseQuitView() {
    if (auto* ui = App::UI()) ui->Close<GameQuitView>();
}
} // namespace

void GameQuitView::ScriptGenerator() {
    btn_close = FindChildComponent<engine::Button>("root/panel/btn_close");
    txt_title = FindChildComponent<engine::Text>("root/panel/txt_title");
    img_bg = FindChildComponent<engine::Image>("root/panel/img_bg");
    txt_desc = FindChildComponent<engine::Text>("root/panel/img_bg/txt_desc");
    btn_quit = FindChildComponent<engine::Button>("root/panel/btn_quit");
    txt_quit = FindChildComponent<engine::Text>("root/panel/btn_quit/txt_quit");
}

void GameQuitView::OnBeforeStart() {
    UIPopup::OnBeforeStart();
    if (auto* b = btn_quit.Get()) b->onClick.AddListener([] { engine::Application::Quit(); });
    if (auto* b = btn_close.Get()) b->onClick.AddListener([] { CloseQuitView(); });
}

void GameQuitView::OnEnter() {
    // The layout is refreshed before the base's enter step, so that step starts with the
    // background already sized.
    if (auto* layout = txtLayoutContent.Get()) layout->Refresh();
    UIPopup::OnEnter();
}

void GameQuitView::OnDeviceBack() {
    CloseQuitView();
}
