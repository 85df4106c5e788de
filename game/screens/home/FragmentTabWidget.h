// A bottom tab of the home screen, one per page: its name (localised, re-set on a language change),
// selected and unselected colours and weight, a badge, and a short bounce when switched on. The
// home screen shows a single page, so no tab is initialised in this game.
#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/screens/home/EFragmentViewType.h"

class FragmentTabWidget : public engine::Behaviour {
    VT_COMPONENT(FragmentTabWidget)
public:
    engine::Ref<engine::Toggle> _toggle;
    engine::Ref<engine::GameObject> _tip;
    engine::Ref<engine::Text> _txtName;
    engine::Ref<engine::Selectable> _selectable;
    engine::Color _selectTxtColor{1, 1, 1, 1};
    engine::Color _unSelectTxtColor{0.7f, 0.7f, 0.7f, 1};
    EFragmentViewType _type = EFragmentViewType::Home;

    void InitWidget(EFragmentViewType type, bool isOn, std::function<void(bool)> onValueChanged);
    void SetTipActive(bool active);

    void Awake() override;
    void OnDestroy() override;

private:
    void SetName();
    void ApplyState(bool isOn);

    engine::Vec3 _scaleOriginal{1, 1, 1};
};
