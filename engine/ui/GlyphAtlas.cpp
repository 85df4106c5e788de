/*
 * Packs glyph coverage into CPU pages and turns those pages into textures on request. Add finds a
 * spot through Place, copies the rows in and marks the page dirty; PageTexture uploads a dirty
 * page when it is asked for. New glyphs go to the last page, and one that does not fit there opens
 * another, so earlier pages stop changing.
 */
#include "engine/ui/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Debug.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
constexpr int Padding = 1; // keeps neighbours out of linear filtering
uint64_t Key(uint32_t face, uint32_t glyph) {
    return (static_cast<uint64_t>(face) << 32) | glyph;
}
} // namespace

GlyphAtlas& GlyphAtlas::Instance() {
    static GlyphAtlas atlas;
    return atlas;
}

const GlyphAtlas::Entry* GlyphAtlas::Find(uint32_t faceId, uint32_t glyph) const {
    auto it = _entries.find(Key(faceId, glyph));
    return it == _entries.end() ? nullptr : &it->second;
}

// Fills a shelf left to right. With cursorX at 1000, a box 30 wide would pass 1024, so a new shelf
// starts below the tallest box of the old one. The old shelf is closed even when the result is
// false.
bool GlyphAtlas::Place(Page& p, int w, int h, int& x, int& y) {
    if (p.cursorX + w > PageSize) {
        p.shelfY += p.shelfHeight;
        p.shelfHeight = 0;
        p.cursorX = 0;
    }
    if (p.shelfY + h > PageSize || w > PageSize) return false;
    x = p.cursorX;
    y = p.shelfY;
    p.cursorX += w;
    p.shelfHeight = std::max(p.shelfHeight, h);
    return true;
}

const GlyphAtlas::Entry& GlyphAtlas::Add(uint32_t faceId, uint32_t glyph, int width, int height, int pitch,
                                         const uint8_t* coverage, int bearingX, int bearingY) {
    Entry e;
    e.bearingX = bearingX;
    e.bearingY = bearingY;
    e.width = width;
    e.height = height;
    if (width > 0 && height > 0 && coverage) {
        // Oversized glyphs are cropped to 1022 pixels, so a padded box is at most 1024 and the
        // Place call on a fresh page must succeed.
        int w = std::min(width, PageSize - 2 * Padding) + 2 * Padding;
        int h = std::min(height, PageSize - 2 * Padding) + 2 * Padding;
        int x = 0, y = 0;
        Page* page = _pages.empty() ? nullptr : _pages.back().get();
        if (!page || !Place(*page, w, h, x, y)) {
            auto np = std::make_unique<Page>();
            np->alpha.assign(static_cast<size_t>(PageSize) * PageSize, 0);
            _pages.push_back(std::move(np));
            page = _pages.back().get();
            Place(*page, w, h, x, y);
        }
        e.page = static_cast<int>(_pages.size()) - 1;
        e.x = x + Padding;
        e.y = y + Padding;
        e.width = w - 2 * Padding;
        e.height = h - 2 * Padding;
        for (int row = 0; row < e.height; ++row)
            std::memcpy(&page->alpha[static_cast<size_t>(e.y + row) * PageSize + e.x], coverage + row * pitch,
                        e.width);
        page->dirty = true;
    }
    // Blank glyphs are stored too, so Find hits them next time. Map nodes do not move on rehash,
    // so the reference lasts until Clear.
    return _entries[Key(faceId, glyph)] = e;
}

const Texture* GlyphAtlas::PageTexture(int index) {
    if (index < 0 || index >= PageCount()) return nullptr;
    Page& p = *_pages[index];
    // Testing for a missing texture retries a page whose upload gave null after dirty was cleared.
    if (p.dirty || !p.texture) {
        // White texels with the coverage as alpha; the vertex colour tints them.
        std::vector<uint8_t> rgba(static_cast<size_t>(PageSize) * PageSize * 4);
        for (size_t i = 0, n = p.alpha.size(); i < n; ++i) {
            rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 255;
            rgba[i * 4 + 3] = p.alpha[i];
        }
        p.texture = Texture::FromPixels(PageSize, PageSize, rgba.data(), "glyphs" + std::to_string(index));
        p.dirty = false;
        ++_uploads;
    }
    return p.texture.get();
}

void GlyphAtlas::Clear() {
    _pages.clear();
    _entries.clear();
}

} // namespace engine
