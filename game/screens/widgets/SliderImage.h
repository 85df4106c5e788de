// A sliced image that stays right when it is narrower or lower than its own borders (the fill of a
// progress bar near empty): the left and bottom borders keep their size up to the whole rectangle,
// the right and top ones get what is left, and each border's artwork is cropped, never squashed.
// Otherwise it draws exactly as a sliced image does.
#pragma once
#include "engine/ui/Image.h"

class SliderImage : public engine::Image {
    VT_COMPONENT(SliderImage)
public:
    // A quad from `min` to `max` with texture coordinates from uvMin to uvMax (y up); skipped when it
    // is inverted on either axis.
    static void AddQuad(engine::VertexHelper& vh, engine::Vec2 posMin, engine::Vec2 posMax,
                        engine::Color color, engine::Vec2 uvMin, engine::Vec2 uvMax);

protected:
    void OnPopulateMesh(engine::VertexHelper& vh) override;
};
