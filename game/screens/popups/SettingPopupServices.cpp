/*
 * Routes the popup's page and debug-panel requests to the installed hooks; without a hook, a page
 * goes to the platform's opener and the panel request only stores the switch.
 */
#include "game/screens/popups/SettingPopupServices.h"

#include "engine/core/Debug.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/UrlOpener.h"
#include "game/data/DebugSwitches.h"

void SettingPopupServices::CallOpenPage(const std::string& url) {
    if (OpenPage) {
        OpenPage(url);
        return;
    }
    // rfind with position 0 matches only at the very start, so it is a prefix test; "HTTPS:" in
    // capitals does not pass it.
    if (!engine::UrlOpener::IsAllowed(url) || url.rfind("https:", 0) != 0) {
        engine::Debug::LogError("Settings: refused to open the page \"" + url + "\" (https: only)");
        return;
    }
    engine::UrlOpener::OpenURL(url);
}

void SettingPopupServices::CallOpenDebugPanel() {
    DebugSwitches::SetIsOpenCheat(true);
    // Saved before the hook runs, so the panel starts with the switch already on.
    engine::PrefsStore::Save();
    engine::Debug::Log("Settings: debug switch on");
    if (OpenDebugPanel) OpenDebugPanel();
}

void SettingPopupServices::Reset() {
    OpenPage = nullptr;
    OpenDebugPanel = nullptr;
}
