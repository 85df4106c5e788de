/*
 * Spawns a pooled circle, scales it to the drawn size of one treasure instance, pulses it and
 * keeps it on the instance's centre through a step registered on the CoroutineUtil hub.
 * ShowHintItem finds or makes the root and pool, then calls StartShowHint, which takes the hooks:
 * the click action, the frame step and the tween. Release undoes them and is reached from
 * CloseHint, OnDisable, OnDestroy and a change of instance, so a hook added in StartShowHint needs
 * its counterpart there.
 */
#include "game/level/LevelHintItem.h"

#include <algorithm>
#include <limits>

#include "delivery/ResKit.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/pool/GameObjectPool.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/TransformTweens.h"
#include "framework/audio/AudioKit.h"
#include "framework/core/App.h"
#include "game/data/CoroutineUtil.h"
#include "game/data/GameConst.h"

VT_REGISTER_COMPONENT(LevelHintItem, [](engine::FieldReader& r, LevelHintItem& c) {
    r.Read("tipCircleRect", c._tipCircleRect);
})

namespace {
constexpr float kPulseSeconds = 1.f;
constexpr float kEndScaleFactor = 0.7f;
constexpr float kSizeMargin = 1.5f;

// The cached reference is shared by all circles. When it yields nothing, the object is looked up
// by name and created only if that fails, so a root already in the scene is reused.
engine::Transform* HintRoot(engine::Ref<engine::Transform>& root) {
    if (engine::Transform* t = root.Get()) return t;
    engine::GameObject* go = engine::GameObject::Find(LevelHintItem::RootName);
    if (!go) {
        go = engine::GameObject::Create(LevelHintItem::RootName);
        go->transform()->SetPosition({0, 0, 0});
    }
    root = go->transform();
    return go->transform();
}

// The level screen's pool of circles, or one of our own on the root when no screen holds one (the
// acceptance cheat may run before the screen's pools exist).
engine::GameObjectPool* HintPool(engine::Transform* root) {
    if (auto* pool = engine::GameObjectPool::FindPool(LevelHintItem::PoolName)) return pool;
    auto* pool = root->gameObject()->AddComponent<engine::GameObjectPool>();
    pool->templateAddress = GameConst::ResPrefab_LevelHintItem;
    return pool;
}
} // namespace

LevelHintItem* LevelHintItem::ShowHintItem(Map::InteractionItem* item) {
    if (!item || !item->gameObject()) {
        engine::Debug::LogError("LevelHintItem.ShowHintItem: no treasure instance");
        return nullptr;
    }
    // Held under its own tag so the template stays loaded while circles come and go.
    if (ResKit* res = App::Res(); res && res->DefaultPackage())
        res->LoadAsset<engine::Template>(GameConst::ResPrefab_LevelHintItem, ResTag);
    engine::Transform* root = HintRoot(_levelHintItemRoot);
    if (AudioKit* audio = App::Audio()) audio->PlaySound(GameConst::Audio_Hint, SoundType::UI, false);
    // Spawned at the parking place, so the circle does not show in a wrong spot before
    // StartShowHint moves it onto the instance.
    engine::GameObject* go = HintPool(root)->Spawn(ParkPosition, root);
    LevelHintItem* hint = go ? go->GetComponent<LevelHintItem>() : nullptr;
    if (!hint) {
        engine::Debug::LogError("LevelHintItem.ShowHintItem: the hint circle template has no LevelHintItem");
        // An object that came out of the pool without the component still goes back to it, so a
        // bad template leaves no strays on the map.
        if (go) engine::GameObjectPool::PoolOf(go)->Despawn(go);
        return nullptr;
    }
    hint->StartShowHint(item);
    return hint;
}

void LevelHintItem::SetTarget(Map::InteractionItem* item) {
    _interactionItem = item;
    _treasureId = item && item->gameObject() ? item->gameObject()->name : std::string();
}

void LevelHintItem::StartShowHint(Map::InteractionItem* item) {
    if (!item || !item->gameObject()) return;
    // A circle moved straight to another instance lets go of the first one.
    if (IsShowing) Release();
    SetTarget(item);
    _followTransform = item->transform();
    _followSpriteRenderers.clear();
    for (auto* r : item->gameObject()->GetComponentsInChildren<engine::SpriteRenderer>(true))
        _followSpriteRenderers.emplace_back(r);

    engine::Transform* t = transform();
    engine::DOTween::Kill(t);
    // Drawn size in design pixels (100 per world unit); an instance without sprites keeps the circle's
    // own size.
    float width = 0, height = 0;
    for (auto& r : _followSpriteRenderers) {
        engine::Rect b = r->bounds();
        width = std::max(width, b.width * 100.f);
        height = std::max(height, b.height * 100.f);
    }
    if (_followSpriteRenderers.empty()) {
        width = _tipCircleRect.x;
        height = _tipCircleRect.y;
    }
    // The larger ratio wins, so the circle fits the longer side. A treasure drawn 1.68 by 1 world
    // units is 168 by 100 pixels, with ratios 0.5 and about 0.3, so f is 0.75 and the pulse
    // shrinks to 0.525. Without sprites the ratio is 1 and f is 1.5.
    float f = std::max(width / _tipCircleRect.x, height / _tipCircleRect.y) * kSizeMargin;
    _originScale = {f, f, kSizeMargin};
    _endScale = _originScale * kEndScaleFactor;
    t->SetLocalScale(_originScale);

    _sequence.Kill();
    _sequence = engine::DOTween::Sequence()
                    .Append(engine::DOScale(t, _endScale, kPulseSeconds).SetEase(engine::Ease::Linear))
                    .Append(engine::DOScale(t, _originScale, kPulseSeconds).SetEase(engine::Ease::Linear))
                    .SetLoops(-1, engine::LoopType::Yoyo)
                    .SetTarget(t);
    _sequence.Play();

    item->SetClickedAction(Map::InteractionItem::Action(this, &LevelHintItem::CloseHint));
    IsShowing = true;
    // The flag keeps the frame step registered once, and the hub is remembered so that Release
    // removes the step from the same one.
    if (!_registered) {
        CoroutineUtil* hub = CoroutineUtil::Instance();
        hub->AddUpdateFunction(CoroutineUtil::Action(this, &LevelHintItem::FollowStep));
        _hub = hub;
        _registered = true;
    }
    // Run once by hand so the circle sits on the instance at once, without waiting for the hub's
    // next step.
    FollowStep();
}

void LevelHintItem::FollowStep() {
    engine::Transform* follow = _followTransform.Get();
    if (!follow) return;
    // Starting the minimum at the largest float and the maximum at the lowest lets the first live
    // renderer set both. Bounds spanning x 0 to 2 and 1 to 5 merge to 0 to 5, centre 2.5. With no
    // renderer left, the transform's own position is used.
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    bool any = false;
    for (auto& ref : _followSpriteRenderers) {
        engine::SpriteRenderer* r = ref.Get();
        if (!r) continue;
        engine::Rect b = r->bounds();
        minX = std::min(minX, b.xMin());
        maxX = std::max(maxX, b.xMax());
        minY = std::min(minY, b.yMin());
        maxY = std::max(maxY, b.yMax());
        any = true;
    }
    engine::Vec3 p = follow->position();
    if (any) p = {(minX + maxX) * 0.5f, (minY + maxY) * 0.5f, 0};
    transform()->SetPosition({p.x, p.y, 0});
}

void LevelHintItem::Release() {
    // OnDestroy calls this even after a close, so the flag and the null checks let a second pass
    // leave hub and instance alone.
    if (_registered) {
        if (CoroutineUtil* hub = _hub.Get())
            hub->RemoveUpdateFunction(CoroutineUtil::Action(this, &LevelHintItem::FollowStep));
        _hub = nullptr;
        _registered = false;
    }
    // Otherwise a later tap on this instance would close the circle wherever it then stands.
    if (auto* item = _interactionItem.Get())
        item->RemoveClickedAction(Map::InteractionItem::Action(this, &LevelHintItem::CloseHint));
    _sequence.Kill();
    _sequence = {};
    engine::DOTween::Kill(transform());
    IsShowing = false;
    _treasureId.clear();
    _interactionItem = nullptr;
    _followTransform = nullptr;
    _followSpriteRenderers.clear();
}

void LevelHintItem::CloseHint() {
    // Releasing first lowers IsShowing and _registered, so OnDisable finds nothing left to do if
    // the despawn disables the object.
    Release();
    transform()->SetPosition(ParkPosition);
    if (auto* pool = engine::GameObjectPool::PoolOf(gameObject())) pool->Despawn(gameObject());
}

void LevelHintItem::OnDisable() {
    // Despawned by the level screen's pool clean-up without a close: let go of the instance all the same.
    if (IsShowing || _registered) Release();
}

void LevelHintItem::OnDestroy() {
    Release();
}
