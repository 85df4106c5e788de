/*
 * Binds the popup's widgets and passes its input on, leaving every decision to the logic.
 * References come from two sources: the template's fields through the registration, and child
 * paths through ScriptGenerator. OnBeforeStart hides the bar and the buttons by scale, and the
 * logic's opening sequence scales them back up. A tap becomes an event that the logic subscribes
 * to, so the buttons hold no pointer to either object.
 */
#include "game/screens/chest/ChestRewardView.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "framework/core/App.h"
#include "framework/core/EventKit.h"
#include "framework/core/LogKit.h"
#include "framework/ui/UIViewAttribute.h"
#include "game/data/GameConst.h"
#include "game/data/PlayerData.h"
#include "game/screens/chest/ChestRewardLogic.h"
#include "game/screens/chest/MulSliderWidget.h"
#include "game/screens/hud/CoinLabelWidget.h"

using namespace engine;

// These names are keys in the template's data, so renaming one here means changing the template as
// well.
VT_REGISTER_COMPONENT(ChestRewardView, [](FieldReader& r, ChestRewardView& v) {
    r.ReadRef("viewCanvasGroup", v.viewCanvasGroup);
    r.ReadRef("coinLabelWidget", v.coinLabelWidget);
    r.ReadRef("mulSliderWidget", v.mulSliderWidget);
    r.ReadRef("transChestRoot", v.transChestRoot);
    r.ReadRef("imgChest", v.imgChest);
    r.ReadRef("animChest", v.animChest);
    r.ReadRef("transRewardCoin", v.transRewardCoin);
    r.ReadRef("txtRewardCoin", v.txtRewardCoin);
})
VT_UI_VIEW_ATTRIBUTE(ChestRewardView, UILayer::PopupLayer, false)

namespace {
void Dispatch(const std::string& id) {
    if (EventKit* events = App::Event()) events->DispatchEvent(id);
}
} // namespace

std::shared_ptr<BaseLogic> ChestRewardView::CreateLogic(const UIArgs& args) {
    return std::make_shared<ChestRewardLogic>(this, args);
}

// The unchecked cast relies on CreateLogic, which makes no other type. The result is null while no
// logic is held, so callers must test it.
ChestRewardLogic* ChestRewardView::Logic() const {
    return static_cast<ChestRewardLogic*>(_baseLogic.get());
}

// The paths mirror the template's hierarchy, and moving a child there breaks its lookup. The
// references are tested before each use, so a missing widget drops its own part and not the popup.
void ChestRewardView::ScriptGenerator() {
    trans_btns_parent = FindChild("trans_btns_parent");
    if (!trans_btns_parent) LogKit::E("ChestRewardView: no child \"trans_btns_parent\"");
    btn_ad_claim = FindChildComponent<Button>("trans_btns_parent/btn_ad_claim");
    txt_coin_mul_num = FindChildComponent<Text>("trans_btns_parent/btn_ad_claim/content/txt_coin_mul_num");
    btn_claim = FindChildComponent<Button>("trans_btns_parent/btn_claim");
    txt_coin_num = FindChildComponent<Text>("trans_btns_parent/btn_claim/img-coin/txt_coin_num");
}

void ChestRewardView::OnBeforeStart() {
    // Zero in x and y hides them without deactivating them, so the pointer can already be swinging
    // when the bar grows in. z stays 1.
    if (MulSliderWidget* bar = mulSliderWidget.Get()) bar->transform()->SetLocalScale({0, 0, 1});
    if (Transform* buttons = trans_btns_parent.Get()) buttons->SetLocalScale({0, 0, 1});
    UIPopup::OnBeforeStart();
    // It counts only through the coins' flight, not on every change of the wallet.
    if (CoinLabelWidget* coins = coinLabelWidget.Get())
        coins->InitWidget(
            nullptr, [] { return PlayerData::Instance().coin; }, false, false);
    if (Button* b = btn_ad_claim.Get()) {
        // Clearing first keeps one tap to one event if this runs again on the same buttons.
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([] { Dispatch(GameConst::Event_ChestView_ADClaimBtnClick); });
    }
    if (Button* b = btn_claim.Get()) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([] { Dispatch(GameConst::Event_ChestView_ClaimBtnClick); });
    }
}

// Completion is reported at once; the visible opening is the logic's own timed sequence.
void ChestRewardView::DoOpenAnim() {
    OnOpenAnimComplete();
}

void ChestRewardView::DoCloseAnim() {
    OnCloseAnimComplete();
}

void ChestRewardView::HideCoinReward() {
    if (Transform* t = transRewardCoin.Get()) t->gameObject()->SetActive(false);
}

// The returned sequence belongs to the chest image, so killing the image's tweens stops it.
// Without an image it is empty, and callers can still chain on it.
Sequence ChestRewardView::MoveChest2Target(Vec3 startPos, Vec2 startSize, Vec3 targetPos, Vec2 targetSize,
                                           float duration) {
    Image* chest = imgChest.Get();
    if (!chest) return DOTween::Sequence();
    RectTransform* rect = chest->rectTransform();
    float scaleX = transChestRoot ? transChestRoot->localScale().x : 1.f;
    // Guards the division below. The root's scale is applied again on screen, so a start width of
    // 200 under a scale of 0.5 is set as 400 and looks like 200. Both axes use the x scale.
    if (scaleX == 0) scaleX = 1.f;
    chest->transform()->SetPosition(startPos);
    rect->SetSizeDelta({startSize.x / scaleX, startSize.y / scaleX});
    return DOTween::Sequence()
        .Append(DOMove(chest->transform(), targetPos, duration))
        .Join(DOSizeDelta(rect, targetSize, duration))
        .SetTarget(chest);
}
