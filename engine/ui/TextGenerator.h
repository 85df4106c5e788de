// Lays text out: UTF-8 in, glyph quads out. Each paragraph is split into runs of one script, one
// direction and one font face (falling back through the system faces for scripts the font lacks),
// each run is shaped with HarfBuzz (so Arabic joins and Devanagari forms conjuncts), lines are broken
// at spaces and between ideographs (inside a word only when it alone is too wide), runs are put in
// visual order (right-to-left runs and the numbers inside them), and lines are aligned in the
// rectangle. Best fit picks the largest size that fits. It does not draw (Text does).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/TextGenerationSettings.h"

namespace engine {

struct TextGlyphQuad {
    Vec2 min, max;     // local space of the rectangle, y up
    Vec2 uvMin, uvMax; // in the atlas page, v down (uvMin is the top-left texel)
    int page = 0;
};

struct TextLine {
    int startChar = 0; // first code point of the line (index into the text's code points)
    int endChar = 0;   // one past the last, trailing spaces included
    float width = 0;   // units, trailing spaces excluded
    float top = 0;     // local y of the line's top edge
    float height = 0;
};

struct TextLayout {
    std::vector<TextGlyphQuad> quads;
    std::vector<TextLine> lines;  // the lines shown (after truncation)
    std::vector<uint32_t> glyphs; // shaped glyph indices of the shown lines, visual order
    int codepointCount = 0;
    int totalLineCount = 0; // before truncation
    float width = 0;        // widest shown line, units
    float height = 0;       // shown lines, units
    int fontSizeUsed = 0;
    bool fits = true; // no line wider than the rectangle, no line cut off
};

class TextGenerator {
public:
    static TextLayout Generate(const std::string& text, const TextGenerationSettings& settings);
    // Width of the widest line without wrapping; height of the lines wrapped at the settings' width.
    static float GetPreferredWidth(const std::string& text, const TextGenerationSettings& settings);
    static float GetPreferredHeight(const std::string& text, const TextGenerationSettings& settings);
    // UTF-8 to code points; malformed bytes become U+FFFD.
    static std::vector<uint32_t> DecodeUtf8(const std::string& text);
};

} // namespace engine
