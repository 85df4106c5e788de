// The level screen's bottom info panel: the horizontal treasure list (a scroll view whose content holds
// the cells), the found/total progress bar and text, and either the level label or, on stage levels,
// the stage row. It shows what the level screen gives it; it neither counts finds nor makes the cells
// (the display modes do).
#pragma once
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/level/widgets/StageWidget.h"

class TreasureItem;

class LevelInfoWidget : public engine::Behaviour {
    VT_COMPONENT(LevelInfoWidget)
public:
    engine::Ref<engine::ScrollRect> _scroll;
    engine::Ref<engine::Slider> _sliderProgress;
    engine::Ref<engine::Text> _txtProgress;
    engine::Ref<engine::Text> _txtLevel;
    engine::Ref<::StageWidget> _stageWidget;
    engine::Ref<engine::RectTransform> _rectTreasureList;
    // A marker at the panel's top edge.
    engine::Ref<engine::Transform> widgetTopPos;
    float TreasureScrollContentMinPos = 0;

    // Stage levels show the stage row with `stageNum` nodes, other levels the label "Level <level>".
    // The list is laid out at once and scrolls only when it is wider than its viewport.
    void InitLevelInfoWidget(bool isStageGamePlay, int level, int stageNum);
    // Brings the cell into view over `duration`: the list's start or end when the cell is within half
    // a viewport of it, else the cell in the middle.
    engine::Task<void> ScrollMoveToTargetItem(TreasureItem* treasureItem, float duration,
                                              engine::CancellationToken cancellationToken);
    void SetLevelProgress(int findNum, int totalNum);
    void SetStageWidgetShowStage(int stageNum);
    engine::Vec3 GetStageNodePos(int currentStage) const;
    void Dispose();

    engine::RectTransform* TreasureItemParent() const { return _rectTreasureList.Get(); }
    ::StageWidget* StageWidget() const { return _stageWidget.Get(); }
    engine::ContentSizeFitter* ContentTreasureList();

    void OnCloned(const engine::CloneMap& map) override;

private:
    engine::Ref<engine::ContentSizeFitter> _contentTreasureList;
};
