/*
 * Runs the chest popup from its arguments to the payout: the constructor reads them, OnBeforeStart
 * wires the buttons, the bar and the labels, OnOpenAnim starts the opening, and a claim starts the
 * payout. Both kinds of claim meet in StartReceive, where one flag lets a single payout through.
 * The two coroutines are static and hold the view by Ref instead of using the logic, so they look
 * the view up again after their waits. The coins are added before the flight starts, so the flight
 * only shows what is already paid.
 */
#include "game/screens/chest/ChestRewardLogic.h"

#include <algorithm>
#include <string>
#include <utility>

#include "delivery/ResKit.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/async/CancellationToken.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "framework/audio/AudioKit.h"
#include "framework/core/App.h"
#include "framework/core/EventKit.h"
#include "framework/core/LogKit.h"
#include "framework/ui/UIKit.h"
#include "game/data/EPropId.h"
#include "game/data/GameConst.h"
#include "game/data/ILUtil.h"
#include "game/data/PlayerData.h"
#include "game/data/TipUtil.h"
#include "game/screens/chest/ChestRewardView.h"
#include "game/screens/chest/CoinRewardItem.h"
#include "game/screens/chest/MulSliderWidget.h"
#include "game/screens/hud/CoinLabelWidget.h"
#include "game/services/OlvoSDKService.h"
#include "sdk/OlvoSDK.h"

using namespace engine;

namespace {
// Also rejects a view that is marked for destruction but still resolves, so that no new animation
// or payout step starts on a popup on its way out.
ChestRewardView* Alive(const Ref<ChestRewardView>& view) {
    ChestRewardView* v = view.Get();
    return v && !v->IsDestroyPending() ? v : nullptr;
}

void Dispatch(const std::string& id) {
    if (EventKit* events = App::Event()) events->DispatchEvent(id);
}

std::string Plus(int n) {
    return "+" + std::to_string(n);
}

void PlayUISound(const std::string& clip) {
    if (AudioKit* audio = App::Audio()) audio->PlaySound(clip, SoundType::UI);
}

// Goes through the resource kit only when it has a default package, and otherwise loads the same
// address from the asset database. The result can be null, and the payout then goes on without a
// flight.
std::shared_ptr<const Template> LoadCoinEffect() {
    ResKit* res = App::Res();
    if (res && res->DefaultPackage())
        return res->LoadAsset<Template>(CoinRewardItem::PrefabAddress, GameConst::ResTag_Effects);
    return AssetDatabase::LoadTemplate(CoinRewardItem::PrefabAddress);
}
} // namespace

// A short list is logged but not refused. Each argument is read behind its own size check: with
// two arguments the multipliers and the coins are set, while the chest's position and size keep
// their defaults.
ChestRewardLogic::ChestRewardLogic(ChestRewardView* view, const UIArgs& args) : _rewardView(view) {
    if (args.size() < 4)
        LogKit::E("ChestRewardView: expected four arguments (multipliers, coins, chest position, chest "
                  "size), got " +
                  std::to_string(args.size()));
    if (!args.empty())
        if (const auto* muls = args[0].TryGet<std::vector<int>>()) _mulArr = *muls;
    if (args.size() > 1) _coin = args[1].Get<int>();
    if (args.size() > 2) {
        // The position may come as a Vec3 or as a Vec2, which is placed at z = 0. Another type
        // leaves the default.
        if (const Vec3* p = args[2].TryGet<Vec3>())
            _chestMoveStartPos = *p;
        else if (const Vec2* p2 = args[2].TryGet<Vec2>())
            _chestMoveStartPos = {p2->x, p2->y, 0};
    }
    if (args.size() > 3)
        if (const Vec2* s = args[3].TryGet<Vec2>()) _chestMoveStartSize = *s;
}

// The event handlers are bound to this object, so none may outlive it. Unsubscribing here as well
// covers a logic that is deleted without OnDestroy.
ChestRewardLogic::~ChestRewardLogic() {
    Unsubscribe();
    if (EventKit* events = App::Event()) events->TargetDestroyed(this);
}

void ChestRewardLogic::OnBeforeStart() {
    ChestRewardView* view = _rewardView.Get();
    if (!view) return;
    if (EventKit* events = App::Event()) {
        events->AddEvent(GameConst::Event_ChestView_ClaimBtnClick,
                         EventDelegate<>(this, &ChestRewardLogic::OnClaimBtnClick), view);
        events->AddEvent(GameConst::Event_ChestView_ADClaimBtnClick,
                         EventDelegate<>(this, &ChestRewardLogic::OnADClaimBtnClick), view);
    }
    if (Image* chest = view->imgChest.Get()) {
        _chestInitPos = chest->transform()->position();
        Rect r = chest->rectTransform()->rect();
        _chestInitSize = {r.width, r.height};
    }
    // The bar outlives no popup, so the reports go through the popup to whichever logic it holds.
    Ref<ChestRewardView> ref(view);
    if (MulSliderWidget* bar = view->mulSliderWidget.Get()) {
        bar->InitWidget(_mulArr, [ref](int mul) {
            if (ChestRewardView* v = ref.Get())
                if (ChestRewardLogic* logic = v->Logic()) logic->OnMulUpdate(mul);
        });
        // Must follow InitWidget, which parks the pointer at its start and takes the callback that
        // the swing reports to.
        bar->StartMovePoint();
    }
    if (Text* t = view->txt_coin_num.Get()) t->SetText(std::to_string(_coin));
    // What a video claim pays before the bar reports a zone.
    if (Text* t = view->txt_coin_mul_num.Get()) t->SetText(std::to_string(_coin));
    if (Text* t = view->txtRewardCoin.Get()) t->SetText(Plus(_coin));
}

void ChestRewardLogic::OnOpenAnim() {
    Show(_rewardView).Forget();
}

void ChestRewardLogic::OnDestroy() {
    Unsubscribe();
    BaseLogic::OnDestroy();
}

// The delegates are built again from the same object and methods, and have to match the ones added
// in OnBeforeStart. An event added there needs its counterpart here.
void ChestRewardLogic::Unsubscribe() {
    EventKit* events = App::Event();
    if (!events) return;
    events->RemoveEvent(GameConst::Event_ChestView_ClaimBtnClick,
                        EventDelegate<>(this, &ChestRewardLogic::OnClaimBtnClick));
    events->RemoveEvent(GameConst::Event_ChestView_ADClaimBtnClick,
                        EventDelegate<>(this, &ChestRewardLogic::OnADClaimBtnClick));
}

// Keeps the multiplier as reported but shows at least the base coins: with 50 coins, a report of 0
// shows 50 and a report of 3 shows 150. The video claim applies the same floor, so the label and
// the payment agree.
void ChestRewardLogic::OnMulUpdate(int mul) {
    _currentMul = mul;
    if (ChestRewardView* view = _rewardView.Get())
        if (Text* t = view->txt_coin_mul_num.Get()) t->SetText(std::to_string(std::max(1, mul) * _coin));
}

void ChestRewardLogic::OnClaimBtnClick() {
    StartReceive(1);
}

// The receiving flag stays down while the video runs and goes up only in the reward callback, so a
// video that earns nothing leaves the plain claim open.
void ChestRewardLogic::OnADClaimBtnClick() {
    if (_isReceiving) return;
    if (!Olvo::OlvoSDK::IsRewardAdReady()) {
        TipUtil::ShowTip(ILUtil::Translate("tip/ad_no_ready"));
        return;
    }
    // The multiplier on show at the tap is the one paid, whatever the pointer did before.
    const int mul = std::max(1, _currentMul);
    ChestRewardView* view = _rewardView.Get();
    // Stopped only after the readiness check, so a tap with no video ready leaves the pointer
    // swinging.
    if (MulSliderWidget* bar = view ? view->mulSliderWidget.Get() : nullptr) bar->StopPoint();
    // The callback carries a Ref and a copy of the multiplier, not this object: the logic may be
    // gone when the video ends, so it is fetched again through the view.
    Ref<ChestRewardView> ref(view);
    OlvoSDKService::TryShowRadAD(
        VideoCategory,
        [ref, mul] {
            // The video was watched whatever became of the popup meanwhile.
            Dispatch(GameConst::Event_RadsADRewarded);
            ChestRewardView* v = Alive(ref);
            if (ChestRewardLogic* logic = v ? v->Logic() : nullptr) logic->StartReceive(mul);
        },
        nullptr);
}

void ChestRewardLogic::StartReceive(int mul) {
    if (_isReceiving) return;
    // Set before the coroutine starts and not cleared again, so a second tap or a late reward is
    // turned away for the rest of this logic's life.
    _isReceiving = true;
    ReceiveReward(_rewardView, _coin, mul).Forget();
}

// Both waits are bound to the view's destruction, so closing the popup early ends the opening
// there. The bar starts to grow after 1.1 + 1.0 = 2.1 s and takes 0.5 s. The buttons start 0.2 s
// later, so everything is in place at 2.8 s.
Task<void> ChestRewardLogic::Show(Ref<ChestRewardView> view) {
    ChestRewardView* v = Alive(view);
    if (!v) co_return;
    CancellationToken token = GetCancellationTokenOnDestroy(v);
    if (Animator* anim = v->animChest.Get()) anim->SetEnabled(true);
    PlayUISound(GameConst::Audio_BoxPopup);
    co_await Delay(PopupSoundSeconds, token);
    PlayUISound(GameConst::Audio_BoxOpen);
    co_await Delay(OpenSoundSeconds, token);
    // The pointer from before the waits may be stale by now, so it is taken from the Ref again.
    v = Alive(view);
    if (!v) co_return;
    Sequence enter = DOTween::Sequence();
    if (MulSliderWidget* bar = v->mulSliderWidget.Get()) enter.Append(DOScale(bar->transform(), 1.f, 0.5f));
    if (Transform* buttons = v->trans_btns_parent.Get()) enter.Insert(0.2f, DOScale(buttons, 1.f, 0.5f));
    enter.SetTarget(v);
}

// Coins and multiplier come in by value because the logic that started this may be destroyed
// during one of the waits.
Task<void> ChestRewardLogic::ReceiveReward(Ref<ChestRewardView> view, int coin, int mul) {
    ChestRewardView* v = Alive(view);
    if (!v) co_return;
    const int reward = coin * mul;
    if (Button* b = v->btn_ad_claim.Get()) b->gameObject()->SetActive(false);
    if (Button* b = v->btn_claim.Get()) b->gameObject()->SetActive(false);
    if (MulSliderWidget* bar = v->mulSliderWidget.Get()) bar->gameObject()->SetActive(false);
    if (Animator* anim = v->animChest.Get()) {
        anim->SetEnabled(false);
        anim->gameObject()->SetActive(false);
    }
    // At x1 the count is skipped, since the label already shows the base coins. With 50 coins at
    // x3 it runs from +50 to +150 in half a second.
    if (mul >= 2) {
        Ref<Text> label = v->txtRewardCoin;
        if (Text* t = label.Get()) {
            t->SetText(Plus(coin));
            // The tween's getter and setter share this value and keep it alive between them,
            // independent of this coroutine. The setter reaches the label through a Ref, so a
            // label destroyed midway is skipped.
            auto shown = std::make_shared<int>(coin);
            Tween count = DOTween::To<int>([shown] { return *shown; },
                                           [shown, label](int n) {
                                               *shown = n;
                                               if (Text* l = label.Get()) l->SetText(Plus(n));
                                           },
                                           reward, 0.5f)
                              .SetTarget(t);
            CancellationToken token = GetCancellationTokenOnDestroy(v);
            co_await count.AsTask(token);
            v = Alive(view);
            if (!v) co_return;
        }
    }
    if (Transform* plus = v->transRewardCoin.Get()) plus->gameObject()->SetActive(false);
    // The whole reward is added at once; the flying coins carry no amounts. It has to come before
    // the event below, or the save made there would hold the chest's step without the coins.
    PlayerData::Instance().AddProp(RewardCategory, EPropId::Coin, reward);
    // The chest moves on with the payment: its record stores the next step and flushes, so the coins
    // and the step reach the disk in one save. A close or a kill during the flight must not leave the
    // coins paid and the chest still full, to pay again.
    Dispatch(GameConst::Event_ChestView_ReceiveChest);

    // The group hidden above keeps its position, so the coins start where the label stood. Without
    // a counter the end equals the start.
    Vec3 start = v->transRewardCoin ? v->transRewardCoin->position() : v->transform()->position();
    Vec3 end = v->coinLabelWidget ? v->coinLabelWidget->GetIconPos() : start;
    Ref<GameObject> effect;
    // Arrival times of the first and the last coin. They stay 0 when the effect cannot be shown,
    // and the wait below is then 0 s as well.
    std::pair<float, float> times{0.f, 0.f};
    if (auto tpl = LoadCoinEffect()) {
        if (GameObject* go = TemplateLoader::Instantiate(*tpl, v->transform())) {
            effect = go;
            if (CoinRewardItem* item = go->GetComponent<CoinRewardItem>())
                times = item->ShowCoinReward(start, end, 0.2f, 0.6f, 0.1f);
        }
    } else {
        LogKit::E(std::string("ChestRewardLogic: no coin effect at ") + CoinRewardItem::PrefabAddress);
    }
    // Listeners get the time until the first arrival and the span from first to last: arrivals at
    // 1.0 s and 1.5 s are sent as 1.0 and 0.5.
    if (EventKit* events = App::Event())
        events->DispatchEvent(GameConst::Event_FlyAddItem, EPropId::Coin, times.first,
                              times.second - times.first);
    // Not bound to the popup: the coins are paid, so the flight ends even if the popup goes now.
    co_await Delay(times.second);
    // The effect is a child of the popup and may have been destroyed along with it. The Ref is
    // then empty and nothing is left to clean up.
    if (GameObject* go = effect.Get()) {
        // Coins still on their way end here, without their arrival.
        if (CoinRewardItem* item = go->GetComponent<CoinRewardItem>())
            for (auto& c : item->coins)
                if (Image* img = c.Get()) DOKill(img);
        Object::Destroy(go);
    }
    v = Alive(view);
    if (!v) co_return;
    CancellationToken bound = GetCancellationTokenOnDestroy(v);
    co_await Delay(0.2, bound);
    if (!Alive(view)) co_return;
    // The close is requested first, so the success screen's next action is not triggered ahead of
    // it.
    if (UIKit* kit = App::UI()) kit->Close<ChestRewardView>();
    Dispatch(GameConst::Event_LevelSuccessView_PlayNextAction);
}
