// One cell of the level screen's treasure list: the treasure type it stands for, how many instances
// are to be found and how many remain, and the widgets that show it (icon, counter, check mark, dim
// mask), each optional. The display modes create cells, count finds into them, mark them done and
// give them another type; the level screen flies the cells in. The collect flight of a found
// instance is TreasureCollectItem's.
#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/level/TreasureItemData.h"

class TreasureItem : public engine::Behaviour {
    VT_COMPONENT(TreasureItem)
public:
    std::string id;
    engine::Ref<engine::CanvasGroup> cgMask;
    // Sits on a parent transform of its own, which the fly-in and the type change move and scale.
    engine::Ref<engine::Image> imgIcon;
    engine::Ref<engine::Image> imgOK;
    engine::Ref<engine::Text> txtNum;
    engine::Ref<engine::Image> imgNumBg; // the pill behind the counter, shown with it

    void Init(const TreasureItemData& data);
    // "found/total", hidden for a type with a single instance.
    void UpdateTextShow();
    // One instance fewer to find; the counter's visibility is left as it is.
    void UpdateProgress();
    // Marks the type done; returns how long the caller waits for the mark (seconds).
    float ShowFindComplete();
    // The cell takes another type and asks the level screen to re-test its highlight.
    void ShowNewTreasure(const TreasureItemData& data);
    // Clear when some remaining instance is in the camera's view, dimmed when none is.
    void UpdateInCameraShow(bool isInCamera);
    // The icon flies from `startPos` (world) along a bent path to its place in the cell, over
    // `duration` after `delay` seconds, drawn above the list's clipping while it flies.
    void TreasureFlyIn(engine::Vec3 startPos, float duration, float delay);
    bool IsComplete() const { return _currentNum <= 0; }
    void SetTreasureActive();
    engine::RectTransform* Rect();
    engine::AspectRatioFitter* AspectRatioFitter();

    int TotalNum() const { return _totalNum; }
    int CurrentNum() const { return _currentNum; }
    bool IsDoneShown() const { return _doneShown; }
    // True while the icon flies in outside the list's clipping.
    bool IsFlyingIn() const { return _unclipped; }

    void OnCloned(const engine::CloneMap& map) override;
    void OnDestroy() override;

private:
    engine::Transform* IconParent() const;
    void ShowIcon(const TreasureItemData& data);
    void SetIconActive(bool active);
    void Unclip(engine::Transform* iconParent);
    void Reclip();

    int _totalNum = 0;
    int _currentNum = 0;
    engine::Ref<engine::RectTransform> _rect;
    engine::Ref<engine::AspectRatioFitter> _aspectRatioFitter;
    bool _doneShown = false;

    // Where the icon's parent belongs while it flies in above the list's clipping.
    bool _unclipped = false;
    engine::Ref<engine::Transform> _iconHome;
    int _iconSiblingIndex = 0;
    engine::Vec3 _iconLocalPosition;
    engine::Vec3 _iconLocalScale{1, 1, 1};
    engine::Vec2 _iconAnchoredPosition;
    engine::Ref<engine::Transform> _flyingIcon;
};
