/*
 * Runs one pooled miss mark through a cycle: Show places it and starts the tweens, the sequence's
 * completion calls Finish, and Finish restores the resting look before the object is despawned or
 * destroyed. OnDisable covers a cycle that is cut short, so both ways out pass through
 * ResetToRest. The ground's tweens run beside the sequence, not inside it, and have to be killed
 * on their own.
 */
#include "game/level/hints/LevelErrorItem.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/pool/GameObjectPool.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/UITweens.h"

VT_REGISTER_COMPONENT(LevelErrorItem, [](engine::FieldReader& r, LevelErrorItem& c) {
    r.ReadRef("rect", c._rect);
    r.ReadRef("bg", c._bg);
    r.ReadRef("icon", c._icon);
})

void LevelErrorItem::Show(engine::Vec2 pos) {
    engine::RectTransform* rect = _rect.Get();
    if (!rect) rect = dynamic_cast<engine::RectTransform*>(transform());
    if (!rect) {
        engine::Debug::LogError("LevelErrorItem.Show: the mark has no rectangle");
        return;
    }
    // First child: drawn behind the screen's widgets.
    rect->SetAsFirstSibling();
    rect->SetAnchoredPosition(pos);

    if (engine::Image* bg = _bg.Get()) {
        // The fade is tied to the image and the scaling to its transform, so stopping the previous
        // pair takes two kills.
        engine::DOTween::Kill(bg);
        engine::DOTween::Kill(bg->transform());
        engine::DOScale(bg->transform(), 2.5f, 0.5f);
        engine::DOFade(bg, 0.f, 0.4f).SetEase(engine::Ease::InCubic);
    }
    _sequence.Kill();
    auto seq = engine::DOTween::Sequence();
    if (engine::RectTransform* icon = _icon.Get()) {
        seq.Append(engine::DOLocalRotate(icon, {0, 0, 50}, 0.16f))
            .Append(engine::DOLocalRotate(icon, {0, 0, -40}, 0.288f))
            .Append(engine::DOLocalRotate(icon, {0, 0, 0}, 0.128f));
    } else {
        // With no icon the sequence would be empty and complete at once; this 0.576 second wait
        // leaves the ground time to fade.
        seq.AppendInterval(AnimSeconds);
    }
    // A weak handle: if the mark is destroyed first, the callback finds null and does nothing.
    engine::Ref<LevelErrorItem> self(this);
    seq.OnComplete([self] {
           if (auto* mark = self.Get()) mark->Finish();
       })
        .SetTarget(rect);
    _sequence = seq;
    _sequence.Play();
}

void LevelErrorItem::ResetToRest() {
    _sequence.Kill();
    _sequence = {};
    if (auto* rect = _rect.Get()) rect->SetAnchoredPosition(ParkPosition);
    if (engine::Image* bg = _bg.Get()) {
        engine::DOTween::Kill(bg);
        engine::DOTween::Kill(bg->transform());
        bg->transform()->SetLocalScale({1, 1, 1});
        bg->SetColor(RestColor);
    }
    if (auto* icon = _icon.Get()) {
        engine::DOTween::Kill(icon);
        icon->SetLocalRotationZ(0);
    }
}

void LevelErrorItem::Finish() {
    ResetToRest();
    if (auto* pool = engine::GameObjectPool::PoolOf(gameObject()))
        pool->Despawn(gameObject());
    else
        engine::Object::Destroy(gameObject());
}

// A disable that follows Finish finds the sequence already cleared and skips a second reset.
void LevelErrorItem::OnDisable() {
    // Taken back by the level screen's pool clean-up in mid-animation: the next miss starts from rest.
    if (_sequence.IsActive()) ResetToRest();
}

void LevelErrorItem::OnDestroy() {
    if (auto* rect = _rect.Get()) engine::DOTween::Kill(rect);
    _sequence.Kill();
}
