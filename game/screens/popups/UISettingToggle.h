// A settings-list row with an on/off switch. A tap flips the shown value and then reports the new
// value to OnClickToggle; setting Value from code changes the look only. It starts off when it wakes,
// whatever the template shows; the owner sets the stored value.
#pragma once
#include <functional>

#include "engine/ui/Button.h"
#include "game/screens/popups/UISettingItemBase.h"

class UISettingToggle : public UISettingItemBase {
    VT_COMPONENT(UISettingToggle)
public:
    engine::Ref<engine::RectTransform> _toggleTrans;
    engine::Ref<engine::Button> _btnItem;
    engine::Ref<engine::GameObject> _onObject;
    engine::Ref<engine::GameObject> _offObject;
    engine::Ref<engine::RectTransform> _txtDescTrans;
    engine::Vec3 _iconStartPos;
    engine::Vec3 _toggleStartPos;
    std::function<void(bool)> OnClickToggle;

    bool Value() const { return _value; }
    void SetValueProperty(bool v) { SetValue(v); }
    void SetValue(bool v);
    int Id() const { return _id; }
    void SetId(int id) { _id = id; }
    void SetToggleImage(std::shared_ptr<engine::Sprite> on, std::shared_ptr<engine::Sprite> off);
    void SetBackground(std::shared_ptr<engine::Sprite> sprite);
    void UpdateByDevice() {}

    void Init() override;
    int UpdateLayout() override;

private:
    void OnClickSwitch();
    bool _value = false;
    int _id = 0;
    bool _listening = false;
};
