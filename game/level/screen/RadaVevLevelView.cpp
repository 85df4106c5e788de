/*
 * Binds the level screen's widgets and carries out what RadaVevLevelLogic asks of them. References
 * come from two sources, the template's fields and a lookup by path, and nearly every use tests
 * them first, so a missing widget loses its own part of the display and the rest goes on. Presses
 * and the application's pause leave as events, with no direct call into the logic. The entrance
 * needs InitHideTopBottomWidget before MoveShowTopBottomWidget, because the slide brings the bars
 * back from where the first call put them. The stage animation is a coroutine that can outlive the
 * view, so it holds a Ref and the view's cancellation token and tests the view again after
 * waiting.
 */
#include "game/level/screen/RadaVevLevelView.h"

#include <cmath>
#include <exception>
#include <typeindex>

#include "delivery/ResKit.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldReader.h"
#include "engine/async/OperationCanceledException.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/pool/GameObjectPool.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "framework/audio/AudioKit.h"
#include "framework/core/App.h"
#include "framework/core/EventKit.h"
#include "framework/ui/UIKit.h"
#include "framework/ui/UIViewAttribute.h"
#include "game/data/CurveUtil.h"
#include "game/data/GameConst.h"
#include "game/data/ILUtil.h"
#include "game/data/PlayerData.h"
#include "game/data/TimeUtil.h"
#include "game/data/UIPool.h"
#include "game/data/UIUtils.h"
#include "game/level/GameLifeModel.h"
#include "game/level/GameTimeModel.h"
#include "game/level/LevelLinks.h"
#include "game/level/PlayerGameModel.h"
#include "game/level/StageDisplayGamePlay.h"
#include "game/level/hints/LevelErrorItem.h"
#include "game/level/hints/PropsItemWidget.h"
#include "game/level/screen/RadaVevLevelLogic.h"
#include "game/level/widgets/FullScreenStageNode.h"
#include "game/level/widgets/LevelInfoWidget.h"
#include "game/level/widgets/StageWidget.h"

using namespace engine;

// The strings are the field names stored in the template, so renaming one here without changing
// the template breaks the link.
VT_REGISTER_COMPONENT(RadaVevLevelView, [](FieldReader& r, RadaVevLevelView& v) {
    r.ReadRef("hintPropWidget", v._hintPropWidget);
    r.ReadRef("levelInfoWidget", v._levelInfoWidget);
    r.ReadRef("viewCanvasGroup", v._viewCanvasGroup);
    r.ReadRef("fullScreenStageWidget", v._fullScreenStageWidget);
    r.ReadRef("flyStageNode", v._flyStageNode);
    r.ReadRef("btnPassLevel", v._btnPassLevel);
})
VT_UI_VIEW_ATTRIBUTE(RadaVevLevelView, UILayer::SceneLayer, false)

namespace {
// The level controller opens the screen by its class name.
[[maybe_unused]] const bool gRegistered =
    (LevelLinks::RegisterView("RadaVevLevelView", std::type_index(typeid(RadaVevLevelView))), true);

// A null transform or one that is no RectTransform gives null, which is why the rect fields are
// tested before use.
RectTransform* AsRect(Transform* t) {
    return dynamic_cast<RectTransform*>(t);
}

// Without an event hub the press is dropped silently.
void Dispatch(const std::string& id) {
    if (EventKit* events = App::Event()) events->DispatchEvent(id);
}

// A missing rectangle counts as height 0, so sums over several bars still work.
float Height(const RectTransform* r) {
    return r ? r->rect().height : 0.f;
}
} // namespace

// The logic receives this view as a plain pointer and the arguments are ignored.
std::shared_ptr<BaseLogic> RadaVevLevelView::CreateLogic(const UIArgs&) {
    return std::make_shared<RadaVevLevelLogic>(this);
}

// Null until the base class holds a logic, and also if that logic is of another type.
RadaVevLevelLogic* RadaVevLevelView::LevelLogic() const {
    return dynamic_cast<RadaVevLevelLogic*>(_baseLogic.get());
}

// The paths must match the template's hierarchy name by name; a node moved or renamed there needs
// the same change here.
void RadaVevLevelView::ScriptGenerator() {
    rect_top = AsRect(FindChild("root/safe/rect_top"));
    btn_pause = FindChildComponent<Button>("root/safe/rect_top/btn_pause");
    rect_time_info = AsRect(FindChild("root/safe/rect_top/rect_time_info"));
    txt_time = FindChildComponent<Text>("root/safe/rect_top/rect_time_info/txt_time");
    rect_life_info = AsRect(FindChild("root/safe/rect_top/rect_life_info"));
    txt_life = FindChildComponent<Text>("root/safe/rect_top/rect_life_info/txt_life");
    rect_bom = AsRect(FindChild("root/safe/rect_bom"));
    rect_banner = AsRect(FindChild("root/safe/rect_bom/rect_banner"));
    rect_level_infos = AsRect(FindChild("root/safe/rect_bom/rect_level_infos"));
    rect_props_list = AsRect(FindChild("root/safe/rect_bom/rect_props_list"));
    trans_level_pool = FindChild("root/trans_level_pool");
    rect_fullscreen_stage_mask = AsRect(FindChild("root/rect_fullscreen_stage_mask"));
    rect_fullscreen_stage_panel =
        AsRect(FindChild("root/rect_fullscreen_stage_mask/rect_fullscreen_stage_panel"));
    txt_stage_part = FindChildComponent<Text>(
        "root/rect_fullscreen_stage_mask/rect_fullscreen_stage_panel/txt_stage_part");
    trans_fly_start_pos = FindChild("root/trans_fly_start_pos");
}

engine::CancellationToken RadaVevLevelView::CancellationToken() {
    // Taken before the base enter as well: the logic's entrance already waits on it.
    if (!_hasToken) {
        _cancellationToken = GetCancellationTokenOnDestroy(this);
        // The flag makes later calls return the same token, so all of the screen's waits end
        // together.
        _hasToken = true;
    }
    return _cancellationToken;
}

void RadaVevLevelView::OnEnter() {
    CancellationToken();
    UIView::OnEnter();
    if (Button* b = btn_pause.Get()) {
        // Cleared first, so entering the screen again does not make one press send the event
        // twice.
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([] { Dispatch(GameConst::Event_RadaVevLevelView_PauseBtnClick); });
    }
    if (Button* b = _btnPassLevel.Get()) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([] { Dispatch(GameConst::Event_RadaVevLevelView_PassLevelBtnClick); });
    }
}

void RadaVevLevelView::OnExit() {
    UIView::OnExit();
    if (LevelInfoWidget* info = _levelInfoWidget.Get()) info->Dispose();
    if (StageWidget* row = _fullScreenStageWidget.Get()) row->Dispose();
}

void RadaVevLevelView::OnApplicationPause(bool paused) {
    // Sent directly because Dispatch carries no payload and the listeners need the paused flag.
    if (EventKit* events = App::Event()) events->DispatchEvent<bool>(GameConst::Event_AppPaused, paused);
}

RectTransform* RadaVevLevelView::TreasureItemParent() const {
    LevelInfoWidget* info = _levelInfoWidget.Get();
    return info ? info->TreasureItemParent() : nullptr;
}

RectTransform* RadaVevLevelView::Rect() {
    // Looked up on the first call and kept; a failed cast is tried again on the next call.
    if (!_rect) _rect = AsRect(transform());
    return _rect.Get();
}

void RadaVevLevelView::InitLevelPool(LevelPoolDict& levelPoolDict) {
    Transform* holder = trans_level_pool.Get();
    if (!holder) return;
    for (GameObjectPool* pool : holder->gameObject()->GetComponents<GameObjectPool>())
        levelPoolDict[pool->PoolName()] = pool;
}

// The shift is relative to the present position, so a second call without the slide in between
// pushes the bars out twice as far. A top bar 120 high at y 0 goes to 120, a bottom bar 300 high
// to -300.
void RadaVevLevelView::InitHideTopBottomWidget() {
    if (RectTransform* top = rect_top.Get()) {
        Vec2 p = top->anchoredPosition();
        top->SetAnchoredPosition({p.x, p.y + Height(top)});
    }
    if (RectTransform* bom = rect_bom.Get()) {
        Vec2 p = bom->anchoredPosition();
        bom->SetAnchoredPosition({p.x, p.y - Height(bom)});
    }
}

// The tweens are started but not awaited. The task ends by its own delay of 0.45 s, 0.2 s after
// the 0.25 s slide is done. The target is a fixed 0, so both bars must be laid out to rest at
// anchored y 0.
engine::Task<void> RadaVevLevelView::MoveShowTopBottomWidget() {
    if (RectTransform* top = rect_top.Get()) DOAnchorPosY(top, 0, SlideDuration);
    if (RectTransform* bom = rect_bom.Get()) DOAnchorPosY(bom, 0, SlideDuration);
    co_await Delay(EntranceWait, CancellationToken());
}

void RadaVevLevelView::InitLevelInfoWidget(GamePlayBase* gamePlay) {
    // The stored level counts from 0 and the label from 1: b_level 0 shows as level 1.
    int level = PlayerData::Instance().b_level + 1;
    LevelInfoWidget* info = _levelInfoWidget.Get();
    StageWidget* row = _fullScreenStageWidget.Get();
    // The mode's type decides the layout: a stage mode fills both stage rows with its stage count,
    // while any other mode, null included, hides the full-screen row.
    if (auto* stage = dynamic_cast<StageDisplayGamePlay*>(gamePlay)) {
        if (info) info->InitLevelInfoWidget(true, level, stage->stage_num);
        if (row) {
            row->InitStageWidget(stage->stage_num);
            row->gameObject()->SetActive(true);
        }
        return;
    }
    if (info) info->InitLevelInfoWidget(false, level, 0);
    if (row) row->gameObject()->SetActive(false);
}

void RadaVevLevelView::SetLevelProgress(int findNum, int totalNum) {
    if (LevelInfoWidget* info = _levelInfoWidget.Get()) info->SetLevelProgress(findNum, totalNum);
}

// A null model means the level has no time to show, and the whole time box is hidden.
void RadaVevLevelView::InitLevelTimeLabel(const GameTimeModel* timeModel) {
    if (RectTransform* r = rect_time_info.Get()) r->gameObject()->SetActive(timeModel != nullptr);
    if (!timeModel) return;
    // The fraction is cut, not rounded: 59.9 seconds left reads as 59.
    UpdateTime(TimeUtil::GetTimeLabel_MinSec(static_cast<int64_t>(std::trunc(timeModel->remain_time))));
}

void RadaVevLevelView::UpdateTime(const std::string& timeStr) {
    if (Text* t = txt_time.Get()) t->SetText(timeStr);
}

// A null model hides the box, and the update below then leaves the text untouched.
void RadaVevLevelView::InitLevelLifeLabel(const GameLifeModel* lifeModel) {
    if (RectTransform* r = rect_life_info.Get()) r->gameObject()->SetActive(lifeModel != nullptr);
    UpdateLifeLabel(lifeModel);
}

void RadaVevLevelView::UpdateLifeLabel(const GameLifeModel* lifeModel) {
    if (!lifeModel) return;
    if (Text* t = txt_life.Get()) t->SetText(std::to_string(lifeModel->remain_life));
}

Vec2 RadaVevLevelView::ScreenToViewPoint(Vec2 screenPoint) {
    Vec2 local;
    Camera* uiCamera = App::UI() ? App::UI()->GetUICamera() : nullptr;
    RectTransformUtility::ScreenPointToLocalPointInRectangle(Rect(), screenPoint, uiCamera, local);
    return local;
}

void RadaVevLevelView::OnClickError(Vec3 screenPos) {
    Vec2 local = ScreenToViewPoint(screenPos.xy());
    // The loaded template is not used directly. The pool is found by name on the next line, so the
    // load has to stay ahead of that lookup.
    if (ResKit* res = App::Res(); res && res->DefaultPackage())
        res->LoadAsset<Template>(GameConst::ResPrefab_LevelErrorItem, GameConst::ResTag_Level);
    GameObjectPool* pool = GameObjectPool::FindPool("LevelErrorItem");
    GameObject* mark = pool ? pool->Spawn(ErrorItemParkPos, transform()) : nullptr;
    LevelErrorItem* item = mark ? mark->GetComponent<LevelErrorItem>() : nullptr;
    if (!item) {
        Debug::LogError("RadaVevLevelView: no miss mark to show");
        return;
    }
    item->Show(local);
}

void RadaVevLevelView::SetViewClickable(bool clickable) {
    // Only touch handling changes; the widgets stay visible while they are blocked.
    if (CanvasGroup* group = _viewCanvasGroup.Get()) group->blocksRaycasts = clickable;
}

void RadaVevLevelView::SetPassLevelBtnActive(bool isShow) {
    if (Button* b = _btnPassLevel.Get()) b->gameObject()->SetActive(isShow);
}

bool RadaVevLevelView::IsPassLevelBtnActive() const {
    Button* b = _btnPassLevel.Get();
    // Reads the button's own active flag, the one SetPassLevelBtnActive writes, whatever the state
    // of its parents.
    return b && b->gameObject()->activeSelf();
}

// The two heights are simply added. A banner space of 150 and an info panel of 450 in a view 2000
// high give 0.3. A view without height gives 0 and avoids the division.
float RadaVevLevelView::BottomUIHeightRatio() {
    float view = Height(Rect());
    if (view <= 0) return 0;
    return (Height(rect_banner.Get()) + Height(rect_level_infos.Get())) / view;
}

CanvasGroup* RadaVevLevelView::FullScreenStagePanelGroup() {
    if (!_cgFullScreenStagePanel)
        if (RectTransform* panel = rect_fullscreen_stage_panel.Get())
            _cgFullScreenStagePanel = panel->gameObject()->GetComponent<CanvasGroup>();
    return _cgFullScreenStagePanel.Get();
}

void RadaVevLevelView::ShowFullScreenStagePanel(int stage) {
    if (Text* t = txt_stage_part.Get()) t->SetText(ILUtil::Translate("stage") + " " + std::to_string(stage));
    RectTransform* panel = rect_fullscreen_stage_panel.Get();
    if (!panel) return;
    CanvasGroup* group = FullScreenStagePanelGroup();
    if (group) group->alpha = 0.3f;
    // A show or hide still running would keep writing the position and alpha set below, so its
    // tweens are stopped first.
    DOTween::Kill(panel);
    if (group) DOTween::Kill(group);
    // The rest position is recorded only once, before the first slide moves the panel. Reading it
    // on each call could catch the panel halfway and make that its new resting place.
    if (!_hasStagePanelRestPos) {
        _stagePanelRestPos = panel->anchoredPosition();
        _hasStagePanelRestPos = true;
    }
    Vec2 end = _stagePanelRestPos;
    // The panel starts half a screen below its rest: with a screen height of 1920 and rest y 0 it
    // starts at -960.
    panel->SetAnchoredPosition({end.x, end.y - UIUtils::GetScreenHeight() * 0.5f});
    if (RectTransform* mask = rect_fullscreen_stage_mask.Get()) mask->gameObject()->SetActive(true);
    Sequence seq = DOTween::Sequence();
    seq.Append(DOAnchorPos(panel, end, 0.5f));
    // The fade runs from 0.1 to 0.5 s and so ends together with the slide.
    if (group) seq.Insert(0.1f, DOFade(group, 1.f, 0.4f));
    seq.Play();
}

void RadaVevLevelView::HideFullScreenStagePanel() {
    RectTransform* panel = rect_fullscreen_stage_panel.Get();
    if (!panel) return;
    DOTween::Kill(panel);
    if (!_hasStagePanelRestPos) {
        _stagePanelRestPos = panel->anchoredPosition();
        _hasStagePanelRestPos = true;
    }
    if (RectTransform* mask = rect_fullscreen_stage_mask.Get()) mask->gameObject()->SetActive(true);
    Vec2 rest = _stagePanelRestPos;
    // The sequence may finish after the view is destroyed, so the callback holds a Ref and tests
    // it instead of using this.
    Ref<RadaVevLevelView> self(this);
    Sequence seq = DOTween::Sequence();
    seq.Append(DOAnchorPosY(panel, rest.y - UIUtils::GetScreenHeight() * 0.5f, 0.3f));
    if (CanvasGroup* group = FullScreenStagePanelGroup()) seq.Insert(0.1f, DOFade(group, 0.3f, 0.2f));
    seq.OnComplete([self, rest] {
        RadaVevLevelView* v = self.Get();
        if (!v) return;
        if (RectTransform* mask = v->rect_fullscreen_stage_mask.Get()) mask->gameObject()->SetActive(false);
        // Put back only once the mask is hidden, so the jump from below the screen to the rest
        // position is not seen.
        if (RectTransform* p = v->rect_fullscreen_stage_panel.Get()) p->SetAnchoredPosition(rest);
    });
    seq.Play();
}

// The work sits in a static coroutine that takes its arguments by value, so nothing in it depends
// on this staying alive across a wait.
engine::Task<void> RadaVevLevelView::ShowStageComplete(std::shared_ptr<PlayerGameModel> model) {
    return RunStageComplete(Ref<RadaVevLevelView>(this), std::move(model), CancellationToken());
}

engine::Task<void> RadaVevLevelView::RunStageComplete(Ref<RadaVevLevelView> view,
                                                      std::shared_ptr<PlayerGameModel> model,
                                                      engine::CancellationToken token) {
    if (!view || !model || !model->stage_model) co_return;
    // Read once, so a later change of the model cannot alter a running animation. With stageIndex
    // 1, node 1 is marked finished, the panel reads stage 2 and node 2 flies.
    const int p = model->stage_model->stageIndex;
    const int c = p + 1;
    view->ShowFullScreenStagePanel(c);
    // As long as the panel's slide, so the rows change only when it has arrived.
    co_await Delay(0.5, token);
    if (!view) co_return;
    if (LevelInfoWidget* info = view->_levelInfoWidget.Get())
        if (StageWidget* row = info->StageWidget()) row->SetPrevStageNodeFinish(p);
    if (AudioKit* audio = App::Audio()) audio->PlaySound(GameConst::Audio_PeriodSuccess, SoundType::UI);
    // Stays false when there is no full-screen row, which leads to the branch without a flight.
    bool advanced = false;
    if (StageWidget* row = view->_fullScreenStageWidget.Get())
        advanced = co_await row->AnimChange2CurrentStage(c);
    co_await Delay(0.5, token);
    if (!view) co_return;
    auto hideMask = [&view] {
        if (RectTransform* mask = view->rect_fullscreen_stage_mask.Get())
            mask->gameObject()->SetActive(false);
    };
    LevelInfoWidget* info = view->_levelInfoWidget.Get();
    FullScreenStageNode* fly = view->_flyStageNode.Get();
    StageWidget* fullRow = view->_fullScreenStageWidget.Get();
    // Without a flight the info panel still has to end on the new stage, so it is set at once and
    // the mask is closed.
    if (!advanced || !fly || !fullRow || !info) {
        hideMask();
        if (info) info->SetStageWidgetShowStage(c);
        co_return;
    }
    Transform* flyT = fly->transform();
    // Kept because the same node is used for every flight and must return here afterwards.
    Vec3 rest = flyT->position();
    // Both ends are taken as values before the mask is hidden; the target serves again for the
    // burst after the landing.
    Vec3 from = fullRow->GetStageNodePos(c);
    Vec3 to = info->GetStageNodePos(c);
    hideMask();
    fly->SetNodeNum(c);
    flyT->SetPosition(from);
    fly->gameObject()->SetActive(true);
    if (AudioKit* audio = App::Audio()) audio->PlaySound(GameConst::Audio_StageNodeStartFly, SoundType::UI);
    Sequence seq = DOTween::Sequence();
    seq.Append(DOScale(flyT, 0.5f, 0.8f).SetEase(Ease::InOutCirc));
    // Inserted at 0, so the path and the shrink to half size run side by side for the same 0.8 s.
    seq.Insert(0, DOPath(flyT, CurveUtil::GetFlyPath(from, to, false, 10), 0.8f).SetEase(Ease::InOutCirc));
    seq.Play();
    co_await seq.AsTask(token);
    if (AudioKit* audio = App::Audio()) audio->PlaySound(GameConst::Audio_StageNodeHit, SoundType::UI);
    // The view may have gone during the flight, so it is tested again and the widgets are fetched
    // anew below.
    if (!view) co_return;
    if (FullScreenStageNode* node = view->_flyStageNode.Get()) {
        node->transform()->SetPosition(rest);
        // The flight leaves the node at scale 0.5; without this the next one would start at half
        // size.
        node->transform()->SetLocalScale({1, 1, 1});
        // It shows only while it flies; at rest it would sit in the middle of the screen.
        node->gameObject()->SetActive(false);
    }
    // Switched only after the landing, so the panel's row changes at the moment the node reaches
    // it.
    if (LevelInfoWidget* panel = view->_levelInfoWidget.Get()) panel->SetStageWidgetShowStage(c);
    if (UIPool* pool = UIPool::Instance()) {
        // The burst is decoration: if it throws, the warning is logged and the stage animation
        // still ends normally.
        try {
            pool->ShowExplosion02(to, 0.8f);
        } catch (const std::exception& e) {
            Debug::LogWarning(std::string("RadaVevLevelView: ") + e.what());
        }
    }
}

// Without the marker node the flight start falls back to the zero vector, so callers cannot tell a
// missing node from one placed there.
Vec3 RadaVevLevelView::GetTreasureFlyStartPos() const {
    Transform* t = trans_fly_start_pos.Get();
    return t ? t->position() : Vec3{};
}

// The target is the info panel itself, not a cell, so it also works when no cells are listed. Null
// without a panel.
Transform* RadaVevLevelView::GetTreasureCollectTargetTransform() const {
    LevelInfoWidget* info = _levelInfoWidget.Get();
    return info ? info->transform() : nullptr;
}

// Falls back to the zero vector when the panel or its top marker is missing.
Vec3 RadaVevLevelView::GetBottomPanelTopUIPos() const {
    LevelInfoWidget* info = _levelInfoWidget.Get();
    Transform* top = info ? info->widgetTopPos.Get() : nullptr;
    return top ? top->position() : Vec3{};
}
