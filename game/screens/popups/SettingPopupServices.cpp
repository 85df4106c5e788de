/*
 * Sends a page or debug request to a replaceable hook when one is set, and otherwise to a built-in
 * default. The hooks are static, so a replacement holds for the whole program until Reset.
 */
#include "game/screens/popups/SettingPopupServices.h"

#include "engine/core/Debug.h"
#include "engine/platform/UrlOpener.h"
#include "framework/core/LocalStorageKit.h"
#include "game/data/GameStore.h"

void SettingPopupServices::CallOpenPage(const std::string& url) {
    // A set hook takes over completely; the address check below belongs to the default path only.
    if (OpenPage) {
        OpenPage(url);
        return;
    }
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. An empty address, or one starting with "http:", is logged and not opened.
    if (!engine::UrlOpener::IsAllowed(url) || url.rfind("https:", 0) != 0) {
        engine::Debug::LogError("Settings: refused to open the page \"" + url + "\" (https: only)");
        return;
    }
    engine::UrlOpener::OpenURL(url);
}

void SettingPopupServices::CallOpenDebugPanel() {
    if (OpenDebugPanel) {
        OpenDebugPanel();
        return;
    }
    // The flag is set before Save so that this save includes it.
    if (auto* storage = GameStore::Storage()) storage->SetData(IsOpenCheatKey, true);
    GameStore::Save();
    engine::Debug::Log("Settings: debug switch on");
}

void SettingPopupServices::Reset() {
    OpenPage = nullptr;
    OpenDebugPanel = nullptr;
}
