/*
 * Opens a font with FreeType at one pixel size, pairs it with a HarfBuzz font for shaping, and
 * renders glyphs into the shared GlyphAtlas on first use. Open either returns a complete face or
 * logs and returns null, so the other methods rely on a valid handle.
 */
#include "engine/ui/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include "engine/core/Debug.h"

namespace engine {

namespace {
// Started on first use and kept. A failed start is kept as null, so it is logged once and each
// later Open returns null.
FT_Library Library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) {
            Debug::LogError("Text: FreeType could not start; texts draw nothing");
            return static_cast<FT_Library>(nullptr);
        }
        return l;
    }();
    return lib;
}
// Gives each face its own atlas key, so equal glyph indices of two fonts or sizes do not collide.
uint32_t nextFaceId = 1;
} // namespace

std::unique_ptr<FontFace> FontFace::Open(const std::string& path, std::shared_ptr<std::vector<uint8_t>> bytes,
                                         int faceIndex, int pixelSize, const std::string& debugName) {
    FT_Library lib = Library();
    if (!lib) return nullptr;
    FT_Face face = nullptr;
    FT_Error err =
        bytes ? FT_New_Memory_Face(lib, bytes->data(), static_cast<FT_Long>(bytes->size()), faceIndex, &face)
              : FT_New_Face(lib, path.c_str(), faceIndex, &face);
    if (err != 0 || !face) {
        Debug::LogError("Text: cannot open the font \"" + debugName + "\" (FreeType error " +
                        std::to_string(err) + ")");
        return nullptr;
    }
    // FreeType cannot use a size of 0 or less, so such requests open at 1.
    pixelSize = std::max(1, pixelSize);
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        Debug::LogError("Text: the font \"" + debugName + "\" has no size " + std::to_string(pixelSize));
        FT_Done_Face(face);
        return nullptr;
    }
    std::unique_ptr<FontFace> f(new FontFace());
    f->_ftFace = face;
    // FreeType reads memory fonts in place without copying, so the bytes must outlive the face.
    f->_bytes = std::move(bytes);
    f->_pixelSize = pixelSize;
    // Takes its own reference to the FreeType face, which is why the destructor releases both
    // handles.
    hb_font_t* hb = hb_ft_font_create_referenced(face);
    // Unhinted advances keep layout the same at every canvas scale.
    hb_ft_font_set_load_flags(hb, FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING);
    f->_hbFont = hb;
    // FreeType metrics are in 1/64 pixel: 1216 becomes 19. Its descender is negative below the
    // baseline, so the sign is turned to store a positive depth.
    f->_ascender = face->size->metrics.ascender / 64.f;
    f->_descender = -face->size->metrics.descender / 64.f;
    f->_lineHeight = face->size->metrics.height / 64.f;
    if (f->_lineHeight <= 0) f->_lineHeight = f->_ascender + f->_descender;
    f->_id = nextFaceId++;
    return f;
}

FontFace::~FontFace() {
    if (_hbFont) hb_font_destroy(static_cast<hb_font_t*>(_hbFont));
    if (_ftFace) FT_Done_Face(static_cast<FT_Face>(_ftFace));
}

// Index 0 is the font's missing-glyph shape, so it means the character is not covered.
bool FontFace::HasGlyphFor(uint32_t codepoint) const {
    return FT_Get_Char_Index(static_cast<FT_Face>(_ftFace), codepoint) != 0;
}

const GlyphAtlas::Entry& FontFace::Glyph(uint32_t glyphIndex) {
    GlyphAtlas& atlas = GlyphAtlas::Instance();
    if (const auto* e = atlas.Find(_id, glyphIndex)) return *e;
    FT_Face face = static_cast<FT_Face>(_ftFace);
    // Glyphs that fail to load, or whose bitmap is not top-down 8-bit gray, are stored as empty
    // entries, so they draw nothing and are not rendered again while the entry is found.
    if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING | FT_LOAD_RENDER) != 0 ||
        face->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || face->glyph->bitmap.pitch < 0) {
        return atlas.Add(_id, glyphIndex, 0, 0, 0, nullptr, 0, 0);
    }
    const FT_Bitmap& bm = face->glyph->bitmap;
    return atlas.Add(_id, glyphIndex, static_cast<int>(bm.width), static_cast<int>(bm.rows), bm.pitch,
                     bm.buffer, face->glyph->bitmap_left, face->glyph->bitmap_top);
}

} // namespace engine
