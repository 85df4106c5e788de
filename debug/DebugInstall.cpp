// The debug panel installs itself into the layers below it, which never include debug/: the game
// root's module start-up creates the options container and starts the console when it is enabled,
// and the settings popup's version taps open the panel.
#include "debug/SROptions.h"
#include "game/screens/popups/SettingPopupServices.h"
#include "game/screens/root/Root.h"

namespace {

struct DebugInstall {
    DebugInstall() {
        Root::SROptionsCheatInit = [] {
            SROptions::OnStartup();
            SROptions::SROptionsCheatInit();
        };
        SettingPopupServices::OpenDebugPanel = [] { SROptions::OpenPanel(); };
    }
};
const DebugInstall installed;

} // namespace
