/*
 * Flies a treasure picture along a curve in one of two ways. For a collect, SetFlyStartPos places
 * the item, ClickCollectFlyAnim grows it and flies it to a target, and a detached task later hides
 * the effects and returns it to its pool. For an appearance, the item follows a Bezier path to its
 * end position, is parked and calls back. Both ways tween the same transform, and each kills the
 * other's tweens before it starts.
 */
#include "game/level/widgets/TreasureCollectItem.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldReader.h"
#include "engine/async/CancellationToken.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/pool/GameObjectPool.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/audio/AudioKit.h"
#include "framework/core/App.h"
#include "game/data/CurveUtil.h"
#include "game/data/GameConst.h"

VT_REGISTER_COMPONENT(TreasureCollectItem, [](engine::FieldReader& r, TreasureCollectItem& c) {
    r.ReadRef("canvas", c._canvas);
    r.ReadRef("imgTreasure", c._imgTreasure);
    r.ReadRef("aspectRatioFitter", c._aspectRatioFitter);
    r.ReadRef("objParticleTrail", c._objParticleTrail);
    r.ReadRef("objParticleExplosion", c._objParticleExplosion);
    r.Read("resetPos", c._resetPos);
    r.Read("startScale", c._startScale);
    r.Read("endScale", c._endScale);
})

namespace {
// Passed to the curve helpers as the number of points for a flight path.
constexpr int kPathPoints = 10;
constexpr float kAppearanceTime = 0.55f;

void SetActive(const engine::Ref<engine::GameObject>& ref, bool on) {
    if (auto* go = ref.Get(); go && go->activeSelf() != on) go->SetActive(on);
}
} // namespace

void TreasureCollectItem::ShowSprite(const std::shared_ptr<engine::Sprite>& sprite) {
    engine::Image* img = _imgTreasure.Get();
    if (!img) return;
    // A null sprite clears the override, leaving the image's own picture, and the aspect ratio
    // stays as it was.
    img->SetOverrideSprite(sprite);
    // A sprite of 200 by 100 sets a ratio of 2; one without height is left out, as it would divide
    // by zero.
    if (auto* fitter = _aspectRatioFitter.Get(); fitter && sprite && sprite->rect().height > 0)
        fitter->SetAspectRatio(sprite->rect().width / sprite->rect().height);
    // A collect flight hides the image when it lands, so a reused item has to switch it on again.
    img->gameObject()->SetActive(true);
}

void TreasureCollectItem::Park() {
    transform()->SetPosition({_resetPos.x, _resetPos.y, 0});
}

void TreasureCollectItem::SetFlyStartPos(const std::shared_ptr<engine::Sprite>& sprite,
                                         engine::Vec2 startPos) {
    ShowSprite(sprite);
    // On a UI transform the position counts from the anchors, otherwise it is local to the parent
    // with z at 0.
    if (auto* rt = dynamic_cast<engine::RectTransform*>(transform()))
        rt->SetAnchoredPosition(startPos);
    else
        transform()->SetLocalPosition({startPos.x, startPos.y, 0});
}

engine::Task<void> TreasureCollectItem::ClickCollectFlyAnim(engine::Transform* target) {
    engine::Ref<TreasureCollectItem> self(this);
    // Ties both the flight and the delayed despawn to this object's life.
    engine::CancellationToken token = engine::GetCancellationTokenOnDestroy(this);
    engine::Transform* t = transform();
    engine::DOKill(t);
    // Drawn above the level screen while it flies.
    if (auto* canvas = _canvas.Get()) canvas->SetSortingLayerName("BaseLayer");
    t->SetLocalScale(_startScale);
    SetActive(_objParticleTrail, true);
    // The target's position is read once, so a target that moves during the flight is not
    // followed. Without a target the path ends where it began.
    engine::Vec3 end = target ? target->position() : t->position();
    // The path is worked out now, before the growing plays, so the item must already stand at its
    // start position. Setting the transform as the sequence's target lets DOKill on that transform
    // find the whole flight.
    auto flight =
        engine::DOTween::Sequence()
            .Append(engine::DOScale(t, _endScale, GrowTime))
            .Append(engine::DOPath(t, CurveUtil::GetFlyPath(t->position(), end, false, kPathPoints), FlyTime)
                        .SetEase(engine::Ease::InSine))
            .SetTarget(t);
    co_await flight.AsTask(token);
    TreasureCollectItem* item = self.Get();
    if (!item) co_return;
    if (auto* audio = App::Audio()) audio->PlaySound(GameConst::Audio_TreasureCollect, SoundType::UI, false);
    // Only the picture goes at landing; the object stays active so that the explosion can play.
    if (auto* img = item->_imgTreasure.Get()) img->gameObject()->SetActive(false);
    SetActive(item->_objParticleExplosion, true);
    // Not awaited, so the caller resumes on landing and does not wait for the explosion to finish.
    DespawnLater(self, token).Forget();
}

engine::Task<void> TreasureCollectItem::DespawnLater(engine::Ref<TreasureCollectItem> item,
                                                     engine::CancellationToken token) {
    co_await engine::Delay(DespawnDelay, token);
    TreasureCollectItem* live = item.Get();
    if (!live) co_return;
    // The effects are switched off before the item goes back, so that its next use does not begin
    // with them showing.
    SetActive(live->_objParticleTrail, false);
    SetActive(live->_objParticleExplosion, false);
    live->Park();
    engine::GameObject* go = live->gameObject();
    // An item that did not come from a pool is only deactivated, not destroyed.
    if (auto* pool = engine::GameObjectPool::PoolOf(go))
        pool->Despawn(go);
    else
        go->SetActive(false);
}

void TreasureCollectItem::AppearanceFlyAnim(const std::shared_ptr<engine::Sprite>& sprite,
                                            engine::Vec2 bezierControlPos, engine::Vec2 endPos,
                                            std::function<void()> appearanceEndCallback) {
    ShowSprite(sprite);
    engine::Transform* t = transform();
    engine::DOKill(t);
    // The start lies 1.5 to the right of the control point at a height of -5: a control point at
    // (2, 1) starts the flight at (3.5, -5). The path is built after this line because it takes
    // its first point from the transform.
    t->SetPosition({bezierControlPos.x + 1.5f, -5, 0});
    auto path = CurveUtil::GetBezierPoints(
        {t->position(), {bezierControlPos.x, bezierControlPos.y, 0}, {endPos.x, endPos.y, 0}}, kPathPoints);
    engine::Ref<TreasureCollectItem> self(this);
    engine::DOPath(t, path, kAppearanceTime)
        .SetEase(engine::Ease::InSine)
        .OnComplete([self, cb = std::move(appearanceEndCallback)] {
            // The item is parked before the callback runs, so the callback finds it already out of
            // the way. The callback does not depend on the item still being alive.
            if (auto* item = self.Get()) item->Park();
            if (cb) cb();
        });
}

void TreasureCollectItem::OnCloned(const engine::CloneMap& map) {
    // Without this the copy's references would still lead to the original's image and effects.
    _canvas = map.Remap(_canvas);
    _imgTreasure = map.Remap(_imgTreasure);
    _aspectRatioFitter = map.Remap(_aspectRatioFitter);
    _objParticleTrail = map.Remap(_objParticleTrail);
    _objParticleExplosion = map.Remap(_objParticleExplosion);
}
