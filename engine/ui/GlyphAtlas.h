// One process-wide set of 1024x1024 pages holding rasterised glyphs of every font face and size,
// packed in shelves. Pixels live on the CPU; a page's texture is (re)made on the first draw after
// new glyphs arrived, so static text costs no uploads. Main thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Texture;

class GlyphAtlas {
public:
    static constexpr int PageSize = 1024;

    struct Entry {
        int page = -1;    // -1: nothing to draw (blank glyph)
        int x = 0, y = 0; // top-left in the page, pixels
        int width = 0, height = 0;
        int bearingX = 0; // from the pen to the bitmap's left edge
        int bearingY = 0; // from the baseline up to the bitmap's top edge
    };

    static GlyphAtlas& Instance();

    // The glyph of `faceId`, or null when it was never added.
    const Entry* Find(uint32_t faceId, uint32_t glyph) const;
    // Copies an 8-bit coverage bitmap in (rows top first, `pitch` bytes apart) and returns its place.
    const Entry& Add(uint32_t faceId, uint32_t glyph, int width, int height, int pitch,
                     const uint8_t* coverage, int bearingX, int bearingY);
    // The page's texture, rebuilt when glyphs were added since the last call. Null before the device exists.
    const Texture* PageTexture(int page);
    int PageCount() const { return static_cast<int>(_pages.size()); }
    uint64_t UploadCount() const { return _uploads; }
    // Drops every glyph and page (tests, device loss).
    void Clear();

private:
    struct Page {
        std::vector<uint8_t> alpha; // PageSize * PageSize
        int shelfY = 0, shelfHeight = 0, cursorX = 0;
        bool dirty = true;
        std::shared_ptr<Texture> texture;
    };
    bool Place(Page& p, int w, int h, int& x, int& y);
    std::vector<std::unique_ptr<Page>> _pages;
    std::unordered_map<uint64_t, Entry> _entries;
    uint64_t _uploads = 0;
};

} // namespace engine
