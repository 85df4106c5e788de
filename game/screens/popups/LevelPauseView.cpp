/*
 * Connects the pause popup's controls to the event bus. The registration reads the three switches
 * from template fields, ScriptGenerator finds buttons and texts by their path in the hierarchy,
 * and OnBeforeStart then gives the switches their stored values and every button its listener.
 * Close and continue send the same event, so the logic sees no difference between them.
 */
#include "game/screens/popups/LevelPauseView.h"

#include "engine/assets/ComponentRegistry.h"
#include "framework/core/App.h"
#include "framework/core/EventKit.h"
#include "game/data/GameConst.h"
#include "game/data/SettingData.h"
#include "game/screens/popups/LevelPauseLogic.h"

VT_REGISTER_COMPONENT(LevelPauseView, [](engine::FieldReader& r, LevelPauseView& c) {
    r.ReadRef("soundBtnToggle", c.soundBtnToggle);
    r.ReadRef("musicBtnToggle", c.musicBtnToggle);
    r.ReadRef("vibrationBtnToggle", c.vibrationBtnToggle);
})
VT_UI_VIEW_ATTRIBUTE(LevelPauseView, UILayer::PopupLayer, false)

namespace {
// The bus is looked up at each tap; without one the tap is dropped.
void Dispatch(const std::string& id) {
    if (EventKit* bus = App::Event()) bus->DispatchEvent(id);
}
// The returned function holds its own copy of the id, because it runs long after this call has
// returned.
std::function<void(bool)> DispatchSwitch(const std::string& id) {
    return [id](bool value) {
        if (EventKit* bus = App::Event()) bus->DispatchEvent<bool>(id, value);
    };
}
} // namespace

std::shared_ptr<BaseLogic> LevelPauseView::CreateLogic(const UIArgs&) {
    return std::make_shared<LevelPauseLogic>(this);
}

// These paths must match the template's node names. OnBeforeStart checks each button before use,
// so one that is not found just gets no listener.
void LevelPauseView::ScriptGenerator() {
    btn_close = FindChildComponent<engine::Button>("root/panel/btn_close");
    txt_title = FindChildComponent<engine::Text>("root/panel/txt_title");
    btn_quit = FindChildComponent<engine::Button>("root/panel/btn_quit");
    txt_quit = FindChildComponent<engine::Text>("root/panel/btn_quit/txt_quit");
    btn_continue = FindChildComponent<engine::Button>("root/panel/btn_continue");
    txt_continue = FindChildComponent<engine::Text>("root/panel/btn_continue/txt_continue");
}

void LevelPauseView::OnBeforeStart() {
    UIView::OnBeforeStart();
    const SettingData& settings = SettingData::Instance();
    // The switch starts from the stored setting: with enable_sound false it opens off. A later
    // change only sends the new value as an event; nothing is written to the settings here.
    if (auto* t = soundBtnToggle.Get())
        t->Init(settings.enable_sound, DispatchSwitch(GameConst::Event_LevelPauseView_ToggleSound));
    if (auto* t = musicBtnToggle.Get())
        t->Init(settings.enable_music, DispatchSwitch(GameConst::Event_LevelPauseView_ToggleMusic));
    if (auto* t = vibrationBtnToggle.Get())
        t->Init(settings.enable_vibration, DispatchSwitch(GameConst::Event_LevelPauseView_ToggleVibration));
    if (auto* b = btn_close.Get())
        b->onClick.AddListener([] { Dispatch(GameConst::Event_LevelPauseView_ContinueClick); });
    if (auto* b = btn_continue.Get())
        b->onClick.AddListener([] { Dispatch(GameConst::Event_LevelPauseView_ContinueClick); });
    if (auto* b = btn_quit.Get())
        b->onClick.AddListener([] { Dispatch(GameConst::Event_LevelPauseView_QuitClick); });
}
