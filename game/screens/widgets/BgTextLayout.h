// Sizes a background rectangle to the text it frames: the text's width (or height) plus a fixed
// margin. Views call Refresh after changing the framed text; the new size is taken one frame later,
// once the text has its new layout. It never moves either rectangle.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/RectTransform.h"

enum class BgTextLayoutType { Width = 0, Height = 1 };

class BgTextLayout : public engine::Behaviour {
    VT_COMPONENT(BgTextLayout)
public:
    BgTextLayoutType layoutType = BgTextLayoutType::Width;
    engine::Ref<engine::RectTransform> bgRect;
    engine::Ref<engine::RectTransform> textRect;
    float heightEdgeDistance = 0;
    float widthEdgeDistance = 0;

    // Next frame, RefreshRunTime; nothing when the object is not active in the scene.
    void Refresh();
    // Lays the text out now and sizes the background to it.
    void RefreshRunTime();
    // The margin the background has around the text now, along the layout axis.
    float GetFloatValue() const;
};
