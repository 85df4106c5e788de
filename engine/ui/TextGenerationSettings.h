// How a text is laid out: font, size, style, spacing, alignment, wrapping and truncation, best fit,
// the rectangle it is laid into and how many raster pixels one canvas unit covers.
#pragma once
#include <memory>

#include "engine/core/Math.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class Font;

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextGenerationSettings {
    std::shared_ptr<Font> font; // null: the default font
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1.f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    Vec2 generationExtents;  // the rectangle's size; 0 on an axis leaves that axis unbounded
    Vec2 pivot{0.5f, 0.5f};  // where the rectangle's origin is, so quads come out in its local space
    float scaleFactor = 1.f; // raster pixels per canvas unit (the canvas scale), for crisp glyphs
};

} // namespace engine
