// Where the settings popup reaches services that live outside the screens: the in-app web page for
// the privacy and terms links, and the hidden debug panel. The page defaults to the platform's
// address opener (https: only). Opening the debug panel always stores the debug switch "IsOpenCheat"
// (game/data/DebugSwitches); the panel itself lives in a layer above and installs OpenDebugPanel to
// start its console and show it. Tests replace both.
#pragma once
#include <functional>
#include <string>

class SettingPopupServices {
public:
    // Opens `url` as an in-app page with its toolbar, not waiting for it to load.
    static inline std::function<void(const std::string& url)> OpenPage;
    // Starts the debug console and shows its panel (the switch is already stored).
    static inline std::function<void()> OpenDebugPanel;

    static void CallOpenPage(const std::string& url);
    // Stores the debug switch on, then opens the panel when one is installed.
    static void CallOpenDebugPanel();
    static void Reset();
};
