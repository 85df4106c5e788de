// An on/off widget: a click flips it and calls its value listeners; its graphic (the check mark) shows
// only while it is on. In a toggle group, turning it on turns the others off.
#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
    VT_COMPONENT(Toggle)
public:
    enum class ToggleTransition { None, Fade };

    Toggle() = default;
    Toggle(const Toggle& o);

    bool isOn() const { return _isOn; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    ToggleGroup* group() const { return _group.Get(); }
    void SetGroup(ToggleGroup* g);

    ToggleTransition toggleTransition = ToggleTransition::Fade;
    Ref<Graphic> graphic;
    UIEvent<bool> onValueChanged;

    void OnPointerClick(PointerEventData& e) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const CloneMap& map) override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic(bool instant);
    bool _isOn = true;
    Ref<ToggleGroup> _group;
};

} // namespace engine
