// One font file at one raster pixel size: the FreeType face, its HarfBuzz font for shaping, its line
// metrics, and its glyphs, rasterised on first use into the shared glyph atlas. Faces are cached for
// the process and never freed while it runs. Main thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/GlyphAtlas.h"

namespace engine {

class FontFace {
public:
    // Opens a face from a file or from bytes; null with a logged error when FreeType refuses it.
    static std::unique_ptr<FontFace> Open(const std::string& path,
                                          std::shared_ptr<std::vector<uint8_t>> bytes, int faceIndex,
                                          int pixelSize, const std::string& debugName);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    bool HasGlyphFor(uint32_t codepoint) const;
    void* HbFont() const { return _hbFont; } // hb_font_t*
    int pixelSize() const { return _pixelSize; }
    float ascender() const { return _ascender; }   // pixels above the baseline
    float descender() const { return _descender; } // pixels below (positive)
    float lineHeight() const { return _lineHeight; }
    uint32_t id() const { return _id; }
    // The glyph's place in the atlas, rasterising it the first time.
    const GlyphAtlas::Entry& Glyph(uint32_t glyphIndex);

private:
    FontFace() = default;
    void* _ftFace = nullptr; // FT_Face
    void* _hbFont = nullptr;
    std::shared_ptr<std::vector<uint8_t>> _bytes;
    int _pixelSize = 0;
    float _ascender = 0, _descender = 0, _lineHeight = 0;
    uint32_t _id = 0;
};

} // namespace engine
