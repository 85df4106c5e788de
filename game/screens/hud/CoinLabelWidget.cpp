/*
 * Shows a number taken from a callback and keeps the label in step with it. InitWidget stores the
 * callback, wires the button and subscribes to events. A coin change then rewrites the text at
 * once, while a coin flight counts from the number on the label to the callback's current value.
 * Both routes kill the running count first, so two writers do not compete for the label.
 */
#include "game/screens/hud/CoinLabelWidget.h"

#include <charconv>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/tween/DOTween.h"
#include "framework/core/App.h"
#include "framework/core/EventKit.h"
#include "game/data/GameConst.h"
#include "game/screens/widgets/ButtonAnimation.h"

using namespace engine;

VT_REGISTER_COMPONENT(CoinLabelWidget, [](FieldReader& r, CoinLabelWidget& c) {
    r.ReadRef("imgIcon", c._imgIcon);
    r.ReadRef("txtNum", c._txtNum);
    r.ReadRef("transAdd", c._transAdd);
    r.ReadRef("btnWidget", c._btnWidget);
})

namespace {
// The whole text as a decimal integer, or nothing.
bool ParseInt(const std::string& s, int& out) {
    // The end check rejects trailing characters: "12a" fails although 12 has already been written
    // to out, so callers must go by the result. Empty text and numbers too large for an int fail
    // too.
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}
} // namespace

ButtonAnimation* CoinLabelWidget::BtnAnim() {
    if (!_btnAnim) {
        if (Button* b = _btnWidget.Get()) _btnAnim = b->GetComponent<ButtonAnimation>();
    }
    return _btnAnim.Get();
}

void CoinLabelWidget::InitWidget(std::function<void()> clickAction, std::function<int()> playerCoinHandler,
                                 bool btnActive, bool isListenerCoinChange) {
    _playerCoinHandler = std::move(playerCoinHandler);
    if (Button* b = _btnWidget.Get()) {
        // Drops the listeners added in code before, so initialising again replaces the click
        // action.
        b->onClick.RemoveAllListeners();
        if (clickAction) b->onClick.AddListener(UIEvent<>::Listener(std::move(clickAction)));
    }
    // Asked after the wiring above, so an empty clickAction leaves the count at 0 and switches the
    // press animation off.
    bool hasAction = _btnWidget && _btnWidget->onClick.listenerCount() > 0;
    if (ButtonAnimation* anim = BtnAnim()) anim->SetEnabled(hasAction);
    // A second initialisation replaces the first one's subscriptions instead of doubling them.
    RemoveListener();
    if (EventKit* events = App::Event()) {
        // Only the coin-change subscription is optional; flights are followed either way. Passing
        // this as the target lets OnDestroy remove both in one call.
        if (isListenerCoinChange)
            events->AddEvent(GameConst::Event_CoinChange,
                             EventDelegate<std::string, int, int>(this, &CoinLabelWidget::OnCoinChange),
                             this);
        events->AddEvent(GameConst::Event_FlyAddItem,
                         EventDelegate<EPropId, float, float>(this, &CoinLabelWidget::OnFlyAddItem), this);
    }
    SetBtnActive(btnActive);
    RefreshWidget();
}

void CoinLabelWidget::SetBtnActive(bool active) {
    if (Transform* add = _transAdd.Get()) add->gameObject()->SetActive(active);
    if (Button* b = _btnWidget.Get()) b->SetInteractable(active);
}

int CoinLabelWidget::CurrentValue() const {
    return _playerCoinHandler ? _playerCoinHandler() : 0;
}

void CoinLabelWidget::RefreshWidget() {
    Text* text = _txtNum.Get();
    if (!text) return;
    // A count still running would overwrite the fresh text on its next step.
    _countTween.Kill();
    // Without a source the label is blank, not "0", and UpdateToCurrentNum then leaves it alone
    // because blank text does not parse.
    text->SetText(_playerCoinHandler ? std::to_string(_playerCoinHandler()) : std::string());
}

void CoinLabelWidget::RemoveListener() {
    EventKit* events = App::Event();
    if (!events) return;
    events->RemoveEvent(GameConst::Event_CoinChange,
                        EventDelegate<std::string, int, int>(this, &CoinLabelWidget::OnCoinChange));
    events->RemoveEvent(GameConst::Event_FlyAddItem,
                        EventDelegate<EPropId, float, float>(this, &CoinLabelWidget::OnFlyAddItem));
}

Vec3 CoinLabelWidget::GetIconPos() const {
    if (Image* icon = _imgIcon.Get()) return icon->transform()->position();
    return transform()->position();
}

void CoinLabelWidget::OnDestroy() {
    _countTween.Kill();
    if (EventKit* events = App::Event()) events->RemoveEventTarget(this);
}

void CoinLabelWidget::OnCoinChange(std::string, int, int) {
    RefreshWidget();
}

void CoinLabelWidget::OnFlyAddItem(EPropId item, float delay, float duration) {
    if (item != EPropId::Coin) return;
    UpdateToCurrentNum(delay, duration);
}

void CoinLabelWidget::UpdateToCurrentNum(float delay, float duration) {
    Text* text = _txtNum.Get();
    if (!text) return;
    // Read now, not after the delay, so the source must already include the coins in flight. With
    // "120" on the label and 150 in the source, the label counts from 120 to 150.
    int end = CurrentValue();
    int shown = 0;
    if (!ParseInt(text->text(), shown)) return;
    _countTween.Kill();
    Ref<Text> target(text);
    // The getter and setter share this value, and the label is held by Ref because it may go
    // before the count ends.
    auto value = std::make_shared<int>(shown);
    _countTween = DOTween::To<int>([value] { return *value; },
                                   [value, target](int v) {
                                       *value = v;
                                       if (Text* t = target.Get()) t->SetText(std::to_string(v));
                                   },
                                   end, duration)
                      .SetDelay(delay)
                      .SetTarget(this);
}
