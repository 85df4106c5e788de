// The SDK's debugger page: tabs of options (name, content, an optional click action and copy
// button), filled with the base information rows when first made, drawn full screen over the game
// (engine::ServicePage) with a tab bar and a close button. Its advertisement-status view lists the
// service's state and each unit's instead. The page is shown only once the services are ready;
// showing and closing it are reported through OlvoSDK::Callbacks::SDK::OnDebuggerDisplayed.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/cloud/ServicePage.h"
#include "sdk/OlvoSDKCallbacks.h"

namespace Olvo {

struct OptionLayout {
    std::string tab;
    std::string name;
    std::string content;
    std::function<void()> onClick;
    bool copyButton = false;
};

class OlvoDebugger {
public:
    struct Tab {
        std::string name;
        std::vector<OptionLayout> options;
    };

    static inline SdkEvent<> OnClosed;

    // "Tab/Option"; a uri without "/" files the option under "Tab" as "Opt".
    OptionLayout& AddOption(const std::string& uri, const std::string& content,
                            std::function<void()> clickHandler = nullptr);
    const std::vector<Tab>& Tabs() const { return _tabs; }
    const OptionLayout* Find(const std::string& uri) const;
    bool IsShown() const { return _shown; }
    bool IsAdStatusShown() const { return _adStatus; }
    // Draws the page on its first tab, or the advertisement-status view, with what the rows hold now.
    void Show(bool adStatus);
    void Close();
    // What is drawn (tests and a tester's taps go through it).
    engine::ServicePage& Page() { return _page; }
    // The advertisement-status rows as they stand: the service, consent and each unit.
    static std::vector<OptionLayout> AdStatusRows();

    // The page, made on first use (with the base rows unless turned off before).
    static OlvoDebugger& Instance();
    static inline bool UseBaseOptions = true;
    static void ResetForTests();

private:
    void AddBaseOptions();
    void Closed();
    std::vector<Tab> _tabs;
    engine::ServicePage _page;
    bool _shown = false;
    bool _adStatus = false;
};

} // namespace Olvo
