// The picture of a found treasure that flies from where it was tapped into its list cell: it grows a
// little, flies along a bent path with a particle trail, bursts on arrival with the collect sound and
// goes back to its pool 0.7 s later. Pooled and reused; it knows neither the level nor the cell's count.
#pragma once
#include <functional>
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

class TreasureCollectItem : public engine::Behaviour {
    VT_COMPONENT(TreasureCollectItem)
public:
    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<engine::Image> _imgTreasure;
    engine::Ref<engine::AspectRatioFitter> _aspectRatioFitter;
    engine::Ref<engine::GameObject> _objParticleTrail;
    engine::Ref<engine::GameObject> _objParticleExplosion;
    engine::Vec2 _resetPos{100, 100};
    engine::Vec3 _startScale{0.618f, 0.618f, 1};
    engine::Vec3 _endScale{1, 1, 1};

    static constexpr float GrowTime = 0.25f;
    static constexpr float FlyTime = 0.618f;
    static constexpr float DespawnDelay = 0.7f;

    // Shows `sprite` at `startPos`, a point of the level view's rectangle (this item's parent).
    void SetFlyStartPos(const std::shared_ptr<engine::Sprite>& sprite, engine::Vec2 startPos);
    // Flies into `target` and resumes the caller at the arrival; the return to the pool follows on its
    // own. Ends with a cancellation when the item is destroyed on the way.
    engine::Task<void> ClickCollectFlyAnim(engine::Transform* target);
    // Flies in from below the screen through `bezierControlPos` to `endPos`, then parks and calls back.
    void AppearanceFlyAnim(const std::shared_ptr<engine::Sprite>& sprite, engine::Vec2 bezierControlPos,
                           engine::Vec2 endPos, std::function<void()> appearanceEndCallback);

    void OnCloned(const engine::CloneMap& map) override;

private:
    void ShowSprite(const std::shared_ptr<engine::Sprite>& sprite);
    void Park();
    static engine::Task<void> DespawnLater(engine::Ref<TreasureCollectItem> item,
                                           engine::CancellationToken token);
};
