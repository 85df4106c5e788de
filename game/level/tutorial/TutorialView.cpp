/*
 * Runs the tutorial as a small state machine in which _step is the shared guard: a handler or
 * resumed coroutine that finds another step returns without acting. Control passes from OnEnter to
 * the find step, then through a find event to the treasure list, a button press to the zoom step
 * and a scale event to the end. Requests to the level go out as an event or through LevelLogic(),
 * which checks that the logic still lives. Leaving early is handled by Update, which closes the
 * view when the logic dies, and by OnDestroy, which releases the camera switches.
 */
#include "game/level/tutorial/TutorialView.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/async/CancellationToken.h"
#include "engine/core/GameObject.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/UITweens.h"
#include "framework/core/App.h"
#include "framework/core/EventKit.h"
#include "framework/core/LogKit.h"
#include "framework/ui/UIKit.h"
#include "game/data/ExtensionUtil.h"
#include "game/data/GameConst.h"
#include "game/data/ILUtil.h"
#include "game/data/PlayerData.h"
#include "game/level/LevelCameraViewHandler.h"
#include "game/services/GameAnalytics.h"

using namespace engine;

// The quoted strings are the keys under which the template's values are read, so renaming a member
// here must leave its string matching the template.
VT_REGISTER_COMPONENT(TutorialView, [](FieldReader& r, TutorialView& c) {
    r.ReadRefList("bgTextLayouts", c.bgTextLayouts);
    r.ReadRef("_tipItemFindGuide", c._tipItemFindGuide);
    r.ReadRef("_rectItemFindGuideArrow", c._rectItemFindGuideArrow);
    r.ReadRef("_hand", c._hand);
    r.ReadRef("_transCollectUIGuide", c._transCollectUIGuide);
    r.ReadRef("_btnCollectUIGuide", c._btnCollectUIGuide);
    r.ReadRef("_rectCollectUIGuideArrow", c._rectCollectUIGuideArrow);
    r.ReadRef("_transScaleGuide", c._transScaleGuide);
    r.ReadRef("_imgHand", c._imgHand);
    r.ReadSprite("_spriteHandSuo", c._spriteHandSuo);
    r.ReadRefList("labels", c.labels);
    r.Read("labelTerms", c.labelTerms);
})
VT_UI_VIEW_ATTRIBUTE(TutorialView, UILayer::TopLayer, false)

TutorialView::TutorialView(const TutorialView& o)
    : UIView(o), bgTextLayouts(o.bgTextLayouts), _tipItemFindGuide(o._tipItemFindGuide),
      _rectItemFindGuideArrow(o._rectItemFindGuideArrow), _hand(o._hand),
      _transCollectUIGuide(o._transCollectUIGuide), _btnCollectUIGuide(o._btnCollectUIGuide),
      _rectCollectUIGuideArrow(o._rectCollectUIGuideArrow), _transScaleGuide(o._transScaleGuide),
      _imgHand(o._imgHand), _spriteHandSuo(o._spriteHandSuo), labels(o.labels), labelTerms(o.labelTerms) {}

// The pointer is wrapped as ITutorialLevelLogic*, the same type OnEnter asks for when it unwraps
// the argument. Returns null when there is no UI kit.
TutorialView* TutorialView::Open(ITutorialLevelLogic* levelLogic) {
    UIKit* ui = App::UI();
    if (!ui) return nullptr;
    return ui->OpenSync<TutorialView>({UIArg(levelLogic)});
}

// The weak pointer expires with the logic because the logic owns the only shared token behind it.
// Ask again at each use instead of keeping the result across a wait.
ITutorialLevelLogic* TutorialView::LevelLogic() const {
    return _levelLogicLife.expired() ? nullptr : _levelLogic;
}

void TutorialView::OnEnter() {
    UIView::OnEnter();
    PlayerData::Instance().CompleteTutorial();
    ShowLabels();
    StartFindTreasureTutorial().Forget();
    _levelLogic = nullptr;
    _levelLogicLife.reset();
    if (!Args().empty())
        if (auto* const* logic = Args().front().TryGet<ITutorialLevelLogic*>(); logic && *logic) {
            _levelLogic = *logic;
            _levelLogicLife = (*logic)->TutorialLife();
        }
    if (!_levelLogic) LogKit::E("TutorialView: opened without the level logic");
}

// Subscribes before the wait, so a find in the first half second already counts and the overlay is
// then never shown.
Task<void> TutorialView::StartFindTreasureTutorial() {
    _step = Step::Find;
    GameAnalytics::TutorialBegin();
    if (EventKit* events = App::Event())
        events->AddEvent(GameConst::Event_FindTreasure, EventDelegate<>(this, &TutorialView::OnFindTreasure));
    LevelCameraViewHandler::SetLevelCameraHandlerState(true, true, true);
    // The view can be destroyed during the wait, so members may be touched afterwards only once
    // this reference has been tested.
    Ref<TutorialView> self(this);
    co_await Delay(StartWait, GetCancellationTokenOnDestroy(this));
    // A find during the wait has already moved the tutorial on.
    if (!self || _step != Step::Find) co_return;
    if (TipShaderController* tip = _tipItemFindGuide.Get()) tip->ShowNoviceGuidanceHighLight();
    if (EventKit* events = App::Event())
        events->DispatchEvent(GameConst::Event_TutorialView_FindTreasureTutorial,
                              ITutorialLevelLogic::FindTreasureCallback([self] {
                                  // The camera flight may outlast the view, so the callback holds
                                  // a reference it can test, not a bare pointer.
                                  if (TutorialView* v = self.Get()) v->OnCameraAtTreasure();
                              }));
    RefreshBgTextLayouts();
}

void TutorialView::OnCameraAtTreasure() {
    // The camera may arrive after the player already found a treasure on the way.
    if (_step != Step::Find) return;
    ArrowMoveUp(_rectItemFindGuideArrow.Get());
    HandScale();
}

// Handles one find only: the subscription is dropped before the step is checked, so it goes
// whichever way the check turns out.
void TutorialView::OnFindTreasure() {
    if (EventKit* events = App::Event())
        events->RemoveEvent(GameConst::Event_FindTreasure,
                            EventDelegate<>(this, &TutorialView::OnFindTreasure));
    if (_step != Step::Find) return;
    LevelCameraViewHandler::SetLevelCameraHandlerState(false, false, false);
    GameAnalytics::Tutorial1Clk();
    if (TipShaderController* tip = _tipItemFindGuide.Get()) tip->CloseTip();
    // The arrow and hand tweens loop without end, so they have to be killed here when their step
    // is over.
    if (RectTransform* arrow = _rectItemFindGuideArrow.Get()) DOKill(arrow);
    if (RectTransform* hand = _hand.Get()) DOKill(hand);
    StartTreasureListTutorial();
}

void TutorialView::StartTreasureListTutorial() {
    _step = Step::TreasureList;
    GameAnalytics::Tutorial2Imp();
    if (Button* b = _btnCollectUIGuide.Get()) {
        // Clearing first leaves exactly one listener on the button, whatever was attached before.
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener(UIEvent<>::Listener(this, &TutorialView::CloseTreasureListTutorial));
    }
    if (Transform* guide = _transCollectUIGuide.Get()) guide->gameObject()->SetActive(true);
    ArrowMoveUp(_rectCollectUIGuideArrow.Get());
    // Runs after the guide is activated, because inactive bubbles are skipped by the rebuild.
    RefreshBgTextLayouts();
}

void TutorialView::CloseTreasureListTutorial() {
    // A second press in the same frame must not start the zoom step twice.
    if (_step != Step::TreasureList) return;
    if (Button* b = _btnCollectUIGuide.Get()) b->onClick.RemoveAllListeners();
    GameAnalytics::Tutorial2Clk();
    if (RectTransform* arrow = _rectCollectUIGuideArrow.Get()) DOKill(arrow);
    if (Transform* guide = _transCollectUIGuide.Get()) guide->gameObject()->SetActive(false);
    StartScaleTutorial();
}

void TutorialView::StartScaleTutorial() {
    _step = Step::Zoom;
    GameAnalytics::Tutorial3Imp();
    // Differs from the find step only in the second switch, which is off here.
    LevelCameraViewHandler::SetLevelCameraHandlerState(true, false, true);
    if (ITutorialLevelLogic* logic = LevelLogic()) logic->SetViewClickable(false);
    if (Transform* guide = _transScaleGuide.Get()) guide->gameObject()->SetActive(true);
    HandPictureLoop().Forget();
    if (EventKit* events = App::Event())
        events->AddEvent(GameConst::Event_TutorialView_ScaleTutorial,
                         EventDelegate<>(this, &TutorialView::OnFinishScaleTutorial), this);
    LevelCameraViewHandler::IsTutorialScale = true;
    RefreshBgTextLayouts();
}

// Alternates two pictures, each for 0.5 s, while the zoom step lasts. The step is tested only at
// the top of the loop, after the hand's own picture is back, so a step that ends mid-cycle doesn't
// leave the other one showing.
Task<void> TutorialView::HandPictureLoop() {
    CancellationToken token = GetCancellationTokenOnDestroy(this);
    Ref<TutorialView> self(this);
    // Must be read before the first swap, since the image is the only place the original picture
    // is held.
    std::shared_ptr<Sprite> own = _imgHand ? _imgHand->sprite() : nullptr;
    co_await Delay(HandPictureTime, token);
    while (self && _step == Step::Zoom) {
        if (Image* hand = _imgHand.Get()) hand->SetSprite(_spriteHandSuo);
        co_await Delay(HandPictureTime, token);
        if (!self) co_return;
        if (Image* hand = _imgHand.Get()) hand->SetSprite(own);
        co_await Delay(HandPictureTime, token);
    }
}

void TutorialView::OnFinishScaleTutorial() {
    if (_step != Step::Zoom) return;
    GameAnalytics::Tutorial3Clk();
    if (EventKit* events = App::Event())
        events->RemoveEvent(GameConst::Event_TutorialView_ScaleTutorial,
                            EventDelegate<>(this, &TutorialView::OnFinishScaleTutorial));
    LevelCameraViewHandler::SetLevelCameraHandlerState(false, false, false);
    if (ITutorialLevelLogic* logic = LevelLogic()) logic->FinishTutorial();
    if (Transform* guide = _transScaleGuide.Get()) guide->gameObject()->SetActive(false);
    // Set before the close, so that OnDestroy sees a finished tutorial and leaves the camera
    // switches alone, and Update no longer reacts to the logic going away.
    _step = Step::Done;
    if (UIKit* ui = App::UI()) ui->Close<TutorialView>();
    GameAnalytics::TutorialComplete();
}

void TutorialView::Update() {
    UIView::Update();
    // The raw pointer is only compared with null here, never followed. It tells a view whose logic
    // has died from one opened without any, which stays open.
    if (_closing || !_levelLogic || !_levelLogicLife.expired() || _step == Step::Done) return;
    // Makes the warning and the close request happen once, even if Update runs again before the
    // view is gone.
    _closing = true;
    LogKit::W("TutorialView: the level went before the tutorial ended; closing it");
    if (UIKit* ui = App::UI()) ui->Close<TutorialView>();
}

void TutorialView::OnDestroy() {
    // Torn down before its end (the level left early): the camera switches are process-wide and
    // would otherwise keep the next level's camera locked.
    if (_step != Step::Done && _step != Step::None) {
        LevelCameraViewHandler::SetLevelCameraHandlerState(false, false, false);
        LevelCameraViewHandler::IsTutorialScale = false;
    }
    UIView::OnDestroy();
}

// Swings between the current height and 50 above it: an arrow at y 120 rises to 170 in 0.4 s and
// returns in another 0.4 s, until killed. The range is taken from the position at the call, so
// calling again mid-swing would shift it.
void TutorialView::ArrowMoveUp(RectTransform* arrow) {
    if (!arrow) return;
    DOAnchorPosY(arrow, arrow->anchoredPosition().y + ArrowMove, LoopDuration).SetLoops(-1, LoopType::Yoyo);
}

void TutorialView::ArrowMoveDown(RectTransform* arrow) {
    if (!arrow) return;
    DOAnchorPosY(arrow, arrow->anchoredPosition().y - ArrowMove, LoopDuration).SetLoops(-1, LoopType::Yoyo);
}

void TutorialView::HandScale() {
    RectTransform* hand = _hand.Get();
    if (!hand) return;
    // The tween starts from the current scale, so this sets the small end of the pulse; the large
    // end is 1.1 on both axes.
    hand->SetLocalScale({0.7f, 0.8f, 1});
    DOScale(hand, Vec3{1.1f, 1.1f, 1}, LoopDuration).SetLoops(-1, LoopType::Yoyo);
}

void TutorialView::RefreshBgTextLayouts() {
    for (auto& bg : bgTextLayouts)
        if (RectTransform* rect = bg.Get(); rect && rect->gameObject()->activeInHierarchy())
            LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}

// Pairs labels and terms by index and stops at the shorter list: with four labels and three terms,
// the fourth keeps its template text.
void TutorialView::ShowLabels() {
    for (size_t i = 0; i < labels.size() && i < labelTerms.size(); ++i)
        if (Text* t = labels[i].Get()) {
            t->SetText(ILUtil::Translate(labelTerms[i]));
            ExtensionUtil::CorrectionText(t);
        }
}
