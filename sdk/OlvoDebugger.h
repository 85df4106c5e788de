// The SDK's debugger page as data: tabs of options (name, content, an optional click action and
// copy button), filled with the base information rows when first made. The page is shown only once
// the services are ready; showing and closing it are reported through
// OlvoSDK::Callbacks::SDK::OnDebuggerDisplayed.
#pragma once
#include <functional>
#include <string>
#include <vector>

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
    void Show(bool adStatus);
    void Close();

    // The page, made on first use (with the base rows unless turned off before).
    static OlvoDebugger& Instance();
    static inline bool UseBaseOptions = true;
    static void ResetForTests();

private:
    void AddBaseOptions();
    std::vector<Tab> _tabs;
    bool _shown = false;
    bool _adStatus = false;
};

} // namespace Olvo
