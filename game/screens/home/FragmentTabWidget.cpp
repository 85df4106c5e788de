/*
 * Drives one tab from its toggle: InitWidget sets the starting look silently, then a listener
 * restyles the tab, passes the new state to the caller and plays a bounce when it turns on. The
 * name is looked up from _type, at setup and again on each language change event. Awake has to
 * record the resting scale before the first bounce, which returns to it.
 */
#include "game/screens/home/FragmentTabWidget.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "framework/core/App.h"
#include "framework/core/EventKit.h"
#include "game/data/GameConst.h"
#include "game/data/ILUtil.h"

using namespace engine;

VT_REGISTER_COMPONENT(FragmentTabWidget, [](FieldReader& r, FragmentTabWidget& c) {
    r.ReadRef("toggle", c._toggle);
    r.ReadRef("tip", c._tip);
    r.ReadRef("txtName", c._txtName);
    r.Read("selectTxtColor", c._selectTxtColor);
    r.Read("unSelectTxtColor", c._unSelectTxtColor);
    // The names stand in the order of the enum's values: Store 0, Home 1, Adventure 2.
    r.ReadEnum("type", c._type, {"Store", "Home", "Adventure"});
})

void FragmentTabWidget::Awake() {
    _scaleOriginal = transform()->localScale();
}

void FragmentTabWidget::InitWidget(EFragmentViewType type, bool isOn,
                                   std::function<void(bool)> onValueChanged) {
    _type = type;
    if (EventKit* events = App::Event()) {
        // The same object and method are removed before being added, so a repeated InitWidget
        // leaves one subscription instead of one more each time.
        EventDelegate<> onLanguage(this, &FragmentTabWidget::SetName);
        events->RemoveEvent(GameConst::Event_LanguageChange, onLanguage);
        events->AddEvent(GameConst::Event_LanguageChange, onLanguage, this);
    }
    SetTipActive(false);
    SetName();
    Toggle* toggle = _toggle.Get();
    if (!toggle) return;
    // Setting the state without notifying keeps the caller's callback and the bounce out of the
    // setup, which is why ApplyState is called directly afterwards.
    toggle->SetIsOnWithoutNotify(isOn);
    ApplyState(isOn);
    // Clearing first lets a later InitWidget replace the earlier callback. It also drops listeners
    // that other code added to this toggle.
    toggle->onValueChanged.RemoveAllListeners();
    Ref<FragmentTabWidget> self(this);
    toggle->onValueChanged.AddListener([self, onValueChanged](bool on) {
        FragmentTabWidget* tab = self.Get();
        if (!tab) return;
        tab->ApplyState(on);
        if (onValueChanged) onValueChanged(on);
        if (!on) return;
        Transform* t = tab->transform();
        Vec3 rest = tab->_scaleOriginal;
        // A bounce still running would compete for the same scale, so it is stopped first;
        // SetTarget below is what lets this Kill find the sequence. Both steps aim at multiples of
        // the stored scale, not the current one, so interrupted bounces do not add up: from 1 the
        // tab goes to 0.85 in 0.15 s and back to 1 in 0.25 s.
        DOTween::Kill(t);
        DOTween::Sequence()
            .Append(DOScale(t, rest * 0.85f, 0.15f).SetEase(Ease::InOutCubic))
            .Append(DOScale(t, rest, 0.25f))
            .SetTarget(t);
    });
}

void FragmentTabWidget::ApplyState(bool isOn) {
    if (Toggle* toggle = _toggle.Get()) toggle->SetInteractable(isOn);
    if (Text* name = _txtName.Get()) {
        name->SetColor(isOn ? _selectTxtColor : _unSelectTxtColor);
        name->SetFontStyle(isOn ? FontStyle::Bold : FontStyle::Normal);
    }
}

void FragmentTabWidget::SetName() {
    Text* name = _txtName.Get();
    if (!name) return;
    switch (_type) {
    case EFragmentViewType::Store:
        name->SetText(ILUtil::Translate("store"));
        break;
    case EFragmentViewType::Home:
        name->SetText(ILUtil::Translate("home"));
        break;
    case EFragmentViewType::Adventure:
        name->SetText(ILUtil::Translate("adventure"));
        break;
    default:
        name->SetText("");
    }
}

void FragmentTabWidget::SetTipActive(bool active) {
    if (GameObject* tip = _tip.Get()) tip->SetActive(active);
}

void FragmentTabWidget::OnDestroy() {
    if (EventKit* events = App::Event()) events->RemoveEventTarget(this);
}
