// Where the settings popup reaches services that live outside the screens: the in-app web page for
// the privacy and terms links, and the hidden debug panel. Until those services are in the build the
// defaults stand in: pages go to the platform's address opener (https: only), and the debug switch
// "IsOpenCheat" is stored with the panel left to its owner. Tests replace both.
#pragma once
#include <functional>
#include <string>

class SettingPopupServices {
public:
    static constexpr const char* IsOpenCheatKey = "IsOpenCheat";

    // Opens `url` as an in-app page with its toolbar, not waiting for it to load.
    static inline std::function<void(const std::string& url)> OpenPage;
    // Turns the debug switch on and shows the debug console.
    static inline std::function<void()> OpenDebugPanel;

    static void CallOpenPage(const std::string& url);
    static void CallOpenDebugPanel();
    static void Reset();
};
