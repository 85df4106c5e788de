/*
 * Shows the player's lives, or an icon while they are unlimited, beside a countdown label.
 * InitWidget wires the button, subscribes to three life events and draws once. Each event leads to
 * RefreshWidget, which reads everything again from the player record and the countdown manager, so
 * the widget keeps no copy that could go stale.
 */
#include "game/screens/hud/LifeLabelWidget.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "framework/core/App.h"
#include "framework/core/EventKit.h"
#include "game/data/GameConst.h"
#include "game/data/PlayerData.h"
#include "game/data/PlayerLifeCountDownMgr.h"
#include "game/screens/widgets/ButtonAnimation.h"

using namespace engine;

VT_REGISTER_COMPONENT(LifeLabelWidget, [](FieldReader& r, LifeLabelWidget& c) {
    r.ReadRef("imgIcon", c._imgIcon);
    r.ReadRef("imgUnlimitedIcon", c._imgUnlimitedIcon);
    r.ReadRef("txtNum", c._txtNum);
    r.ReadRef("txtCountDownTime", c._txtCountDownTime);
    r.ReadRef("transAdd", c._transAdd);
    r.ReadRef("btnWidget", c._btnWidget);
})

void LifeLabelWidget::InitWidget(std::function<void()> clickAction, bool btnActive) {
    // Old listeners go first so that a second call replaces the click action. The animation is
    // enabled by the resulting listener count, so a button without an action gives no press
    // feedback.
    if (Button* b = _btnWidget.Get()) {
        b->onClick.RemoveAllListeners();
        if (clickAction) b->onClick.AddListener(UIEvent<>::Listener(std::move(clickAction)));
        if (!_btnAnim) _btnAnim = b->GetComponent<ButtonAnimation>();
        if (ButtonAnimation* anim = _btnAnim.Get()) anim->SetEnabled(b->onClick.listenerCount() > 0);
    }
    // Clears the subscriptions of an earlier InitWidget, which would otherwise refresh the widget
    // twice per event.
    RemoveListener();
    if (EventKit* events = App::Event()) {
        events->AddEvent(GameConst::Event_LifeChange,
                         EventDelegate<std::string, int, int>(this, &LifeLabelWidget::OnLifeChange), this);
        events->AddEvent(GameConst::Event_LifeCountDownUpdate,
                         EventDelegate<>(this, &LifeLabelWidget::OnRefreshEvent), this);
        events->AddEvent(GameConst::Event_UnlimitedLifeStateChange,
                         EventDelegate<>(this, &LifeLabelWidget::OnRefreshEvent), this);
    }
    SetBtnActive(btnActive);
    RefreshWidget();
}

void LifeLabelWidget::SetBtnActive(bool active) {
    if (Transform* add = _transAdd.Get()) add->gameObject()->SetActive(active);
    if (Button* b = _btnWidget.Get()) b->SetInteractable(active);
}

void LifeLabelWidget::RefreshWidget() {
    const PlayerData& player = PlayerData::Instance();
    bool unlimited = player.IsLifeUnlimited();
    if (Text* num = _txtNum.Get()) {
        // While lives are unlimited the number keeps its old text but is hidden. When the state
        // ends, the text is set before the object is shown, so the old number does not appear.
        if (!unlimited) num->SetText(std::to_string(player.life.life));
        num->gameObject()->SetActive(!unlimited);
    }
    if (Image* icon = _imgUnlimitedIcon.Get()) icon->gameObject()->SetActive(unlimited);
    if (Text* countDown = _txtCountDownTime.Get())
        countDown->SetText(PlayerLifeCountDownMgr::Instance()->GetCountDownLabel());
}

void LifeLabelWidget::RemoveListener() {
    EventKit* events = App::Event();
    if (!events) return;
    // Each delegate must repeat the event, signature and method used in InitWidget to match its
    // subscription.
    events->RemoveEvent(GameConst::Event_LifeChange,
                        EventDelegate<std::string, int, int>(this, &LifeLabelWidget::OnLifeChange));
    events->RemoveEvent(GameConst::Event_LifeCountDownUpdate,
                        EventDelegate<>(this, &LifeLabelWidget::OnRefreshEvent));
    events->RemoveEvent(GameConst::Event_UnlimitedLifeStateChange,
                        EventDelegate<>(this, &LifeLabelWidget::OnRefreshEvent));
}

Vec3 LifeLabelWidget::GetIconPos() const {
    if (Image* icon = _imgIcon.Get()) return icon->transform()->position();
    return transform()->position();
}

void LifeLabelWidget::OnDestroy() {
    // Removes by target, which works because InitWidget passed this as the last argument of each
    // AddEvent.
    if (EventKit* events = App::Event()) events->RemoveEventTarget(this);
}

// The event's values are ignored; the player record is the source.
void LifeLabelWidget::OnLifeChange(std::string, int, int) {
    RefreshWidget();
}

void LifeLabelWidget::OnRefreshEvent() {
    RefreshWidget();
}
