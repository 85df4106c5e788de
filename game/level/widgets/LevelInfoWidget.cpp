/*
 * Fills the panel from values handed in: initialisation chooses between label and stage row and
 * lays out the list, and later calls update progress, row and scroll position. Stage calls are
 * passed on to the row and have no effect when none is wired. Initialisation and scrolling both
 * measure the list content, so the cells should be in it beforehand.
 */
#include "game/level/widgets/LevelInfoWidget.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "game/data/ILUtil.h"
#include "game/level/TreasureItem.h"
#include "game/level/widgets/StageWidget.h"

VT_REGISTER_COMPONENT(LevelInfoWidget, [](engine::FieldReader& r, LevelInfoWidget& c) {
    r.ReadRef("scroll", c._scroll);
    r.ReadRef("sliderProgress", c._sliderProgress);
    r.ReadRef("txtProgress", c._txtProgress);
    r.ReadRef("txtLevel", c._txtLevel);
    r.ReadRef("stageWidget", c._stageWidget);
    r.ReadRef("rectTreasureList", c._rectTreasureList);
    r.ReadRef("widgetTopPos", c.widgetTopPos);
})

void LevelInfoWidget::InitLevelInfoWidget(bool isStageGamePlay, int level, int stageNum) {
    // The row's type below needs its leading :: because this class has a method called
    // StageWidget, which hides the type's name in here.
    engine::Text* label = _txtLevel.Get();
    ::StageWidget* row = _stageWidget.Get();
    if (isStageGamePlay) {
        if (label) label->gameObject()->SetActive(false);
        if (row) {
            row->InitStageWidget(stageNum);
            row->gameObject()->SetActive(true);
        }
    } else {
        if (label) {
            label->SetText(ILUtil::Translate("level") + " " + std::to_string(level));
            label->gameObject()->SetActive(true);
        }
        if (row) row->gameObject()->SetActive(false);
    }
    engine::RectTransform* content = _rectTreasureList.Get();
    if (!content) return;
    // The width compared below is only current after this rebuild; without it, cells added just
    // before would not be counted yet.
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
    if (engine::ScrollRect* scroll = _scroll.Get()) {
        engine::RectTransform* view = scroll->viewRect();
        // Content 900 wide in a 700 viewport can be dragged, content 500 wide cannot. Without a
        // viewport, dragging is off.
        scroll->horizontal = view && content->rect().width > view->rect().width;
    }
}

engine::Task<void> LevelInfoWidget::ScrollMoveToTargetItem(TreasureItem* treasureItem, float duration,
                                                           engine::CancellationToken cancellationToken) {
    engine::ScrollRect* scroll = _scroll.Get();
    engine::RectTransform* content = _rectTreasureList.Get();
    engine::RectTransform* cell = treasureItem ? treasureItem->Rect() : nullptr;
    // With any of these absent the task completes at once and the list stays where it is.
    if (!scroll || !content || !cell || !scroll->viewRect()) co_return;
    // With a viewport 600 wide and content 1000 wide, h is 300. A cell at 200 sends the list to
    // its start, one at 800 lies past 700 and sends it to its end, and one at 450 moves the
    // content to -150.
    float h = scroll->viewRect()->rect().width * 0.5f;
    float x = cell->anchoredPosition().x;
    float width = content->rect().width;
    // Earlier moves may have been started on either object, since the end positions tween the
    // scroll view and the middle one tweens the content. Both are killed and leftover drag speed
    // is stopped, so nothing competes with the new move.
    engine::DOKill(content);
    engine::DOKill(scroll);
    scroll->StopMovement();
    engine::Tween move;
    if (x < h)
        move = engine::DOHorizontalNormalizedPos(scroll, 0.f, duration);
    else if (x > width - h)
        move = engine::DOHorizontalNormalizedPos(scroll, 1.f, duration);
    else
        // The content hangs from the viewport's left edge, so the cell's middle comes to the
        // viewport's middle at h - x.
        move = engine::DOAnchorPosX(content, h - x, duration).SetEase(engine::Ease::OutBack);
    co_await move.AsTask(cancellationToken);
}

// Finding 3 of 12 shows "3/12" and sets the bar to 0.25. Text and bar are each optional.
void LevelInfoWidget::SetLevelProgress(int findNum, int totalNum) {
    if (engine::Text* t = _txtProgress.Get())
        t->SetText(std::to_string(findNum) + "/" + std::to_string(totalNum));
    // An empty level shows an empty bar rather than dividing by zero.
    if (engine::Slider* s = _sliderProgress.Get())
        s->SetValue(totalNum > 0 ? static_cast<float>(findNum) / static_cast<float>(totalNum) : 0.f);
}

void LevelInfoWidget::SetStageWidgetShowStage(int stageNum) {
    if (auto* row = _stageWidget.Get()) row->SetWidgetShowStage(stageNum);
}

// A missing row gives the origin, the same answer the row gives for a missing node, so a caller
// cannot tell the two apart.
engine::Vec3 LevelInfoWidget::GetStageNodePos(int currentStage) const {
    auto* row = _stageWidget.Get();
    return row ? row->GetStageNodePos(currentStage) : engine::Vec3{};
}

void LevelInfoWidget::Dispose() {
    if (auto* row = _stageWidget.Get()) row->Dispose();
}

// Looked up on the first call and kept; while nothing has been found, each call tries again. Null
// when the list content is unset or has no fitter.
engine::ContentSizeFitter* LevelInfoWidget::ContentTreasureList() {
    if (!_contentTreasureList)
        if (auto* content = _rectTreasureList.Get())
            _contentTreasureList = content->gameObject()->GetComponent<engine::ContentSizeFitter>();
    return _contentTreasureList.Get();
}

void LevelInfoWidget::OnCloned(const engine::CloneMap& map) {
    _scroll = map.Remap(_scroll);
    _sliderProgress = map.Remap(_sliderProgress);
    _txtProgress = map.Remap(_txtProgress);
    _txtLevel = map.Remap(_txtLevel);
    _stageWidget = map.Remap(_stageWidget);
    _rectTreasureList = map.Remap(_rectTreasureList);
    widgetTopPos = map.Remap(widgetTopPos);
    // Dropped rather than remapped, so the copy finds the fitter on its own list content at the
    // next request.
    _contentTreasureList = {};
}
