// A free settings-list row of spacers, icon, label and arrow laid out in a line: the right-middle
// spacer takes what the others leave of the row's width. A tap calls OnClickItem when the owner has
// set it. CreateLayoutItem builds the bare shape of such a row beside this one; nothing uses it yet.
#pragma once
#include <functional>
#include <string>

#include "engine/ui/Button.h"
#include "game/screens/popups/UISettingItemBase.h"

class UISettingsLayout : public UISettingItemBase {
    VT_COMPONENT(UISettingsLayout)
public:
    engine::Ref<engine::RectTransform> _arrowTrans;
    engine::Ref<engine::Button> _btnItem;
    engine::Ref<engine::RectTransform> _splitLeft;
    engine::Ref<engine::RectTransform> _splitLeftMiddle;
    engine::Ref<engine::RectTransform> _splitRight;
    engine::Ref<engine::RectTransform> _splitRighrMiddle;
    std::function<void()> OnClickItem;

    // A new row object named `itemName` under this row's parent, with a horizontal layout (children
    // middle-left, sizes and scales left alone, both directions expanding) holding the empty children
    // "LGO", "icon" (an image), "LMGO", "content" (a text), "RMGO", "toggle" (a text) and "RGO". The
    // other arguments are not read. Returns this row.
    UISettingsLayout* CreateLayoutItem(const std::string& itemName, const std::string& iconName,
                                       const std::string& content, const std::string& toggle,
                                       const std::string& theme);
    void UpdateByDevice() {}

    void Init() override;
    int UpdateLayout() override;

private:
    bool _listening = false;
};
