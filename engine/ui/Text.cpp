/*
 * Turns a string and its settings into glyph quads, a mesh and one draw batch per atlas page.
 * Setters that affect layout end in Changed, which drops the cached results and marks the geometry
 * and the parent layout dirty. The layout is generated again only when next asked for, in the
 * rectangle and raster scale of that moment. OnPopulateMesh groups the quads by page and records
 * index ranges, which DrawUI later pairs with the page textures.
 */
#include "engine/ui/Text.h"

#include "engine/assets/ComponentRegistry.h"

#include <algorithm>
#include <cstring>

#include "engine/ui/Canvas.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Locals are loaded with the current setting before each read, and a setter runs only when the
// read succeeds. An unknown font name is reported and leaves the font as it was.
VT_REGISTER_COMPONENT(Text, [](FieldReader& r, Text& t) {
    Color c = t.color();
    if (r.Read("color", c)) t.SetColor(c);
    r.Read("raycastTarget", t.raycastTarget);
    std::string s;
    if (r.Read("text", s)) t.SetText(s);
    if (r.Read("font", s) && !s.empty()) {
        if (auto f = Font::Get(s))
            t.SetFont(f);
        else
            r.Error("font: no font \"" + s + "\"");
    }
    int n;
    if (r.Read("fontSize", n = t.fontSize())) t.SetFontSize(n);
    auto style = t.fontStyle();
    if (r.ReadEnum("fontStyle", style, {"Normal", "Bold", "Italic", "BoldAndItalic"})) t.SetFontStyle(style);
    float f = t.lineSpacing();
    if (r.Read("lineSpacing", f)) t.SetLineSpacing(f);
    auto a = t.alignment();
    if (r.ReadEnum("alignment", a,
                   {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
                    "LowerLeft", "LowerCenter", "LowerRight"}))
        t.SetAlignment(a);
    auto h = t.horizontalOverflow();
    if (r.ReadEnum("horizontalOverflow", h, {"Wrap", "Overflow"})) t.SetHorizontalOverflow(h);
    auto v = t.verticalOverflow();
    if (r.ReadEnum("verticalOverflow", v, {"Truncate", "Overflow"})) t.SetVerticalOverflow(v);
    bool b = t.resizeTextForBestFit();
    if (r.Read("resizeTextForBestFit", b)) t.SetResizeTextForBestFit(b);
    if (r.Read("resizeTextMinSize", n = t.resizeTextMinSize())) t.SetResizeTextMinSize(n);
    if (r.Read("resizeTextMaxSize", n = t.resizeTextMaxSize())) t.SetResizeTextMaxSize(n);
    r.Read("supportRichText", t.supportRichText);
})

Text::Text() = default;

// Only the inputs are copied. The layout, preferred sizes and batches start out empty, so the copy
// computes its own.
Text::Text(const Text& o)
    : Graphic(o), ILayoutElement(o), supportRichText(o.supportRichText), _text(o._text),
      _settings(o._settings) {}

void Text::SetText(const std::string& t) {
    // Setting the same string again keeps the caches, so code may call this every frame at the
    // cost of a comparison.
    if (t == _text) return;
    _text = t;
    Changed();
}

std::shared_ptr<Font> Text::font() const {
    return _settings.font ? _settings.font : Font::Default();
}

void Text::Changed() {
    _layoutValid = false;
    // Negative means not computed yet. The width stored beside the preferred height needs no
    // reset, since a negative height alone forces a new measurement.
    _prefWidth = _prefHeight = -1;
    SetVerticesDirty();
    SetLayoutDirty();
}

float Text::RasterScale() const {
    Canvas* c = canvas();
    return c ? c->PixelsPerUnit() : 1.f;
}

// The caller picks the extents: the rectangle's size for drawing, zero for the unwrapped width, or
// a width with zero height for the wrapped height.
TextGenerationSettings Text::GenerationSettings(Vec2 extents) const {
    TextGenerationSettings s = _settings;
    s.generationExtents = extents;
    RectTransform* rt = rectTransform();
    s.pivot = rt ? rt->pivot() : Vec2{0.5f, 0.5f};
    s.scaleFactor = RasterScale();
    return s;
}

const TextLayout& Text::layout() {
    RectTransform* rt = rectTransform();
    Vec2 extents = rt ? rt->rect().size() : Vec2{};
    float scale = RasterScale();
    // The rectangle and the canvas scale can change without Changed being called, so they are
    // compared with the values the cached layout was made for.
    if (!_layoutValid || extents != _layoutExtents || scale != _layoutScale) {
        _layout = TextGenerator::Generate(_text, GenerationSettings(extents));
        _layoutValid = true;
        _layoutExtents = extents;
        _layoutScale = scale;
    }
    return _layout;
}

float Text::preferredWidth() const {
    if (_prefWidth < 0) _prefWidth = TextGenerator::GetPreferredWidth(_text, GenerationSettings({}));
    return _prefWidth;
}

float Text::preferredHeight() const {
    RectTransform* rt = rectTransform();
    float w = rt ? rt->rect().width : 0;
    // The height depends on where lines wrap, so the cached one holds only for the width it was
    // measured at.
    if (_prefHeight < 0 || w != _prefHeightWidth) {
        _prefHeight = TextGenerator::GetPreferredHeight(_text, GenerationSettings({w, 0}));
        _prefHeightWidth = w;
    }
    return _prefHeight;
}

uint64_t Text::MeshKey() const {
    float s = RasterScale();
    uint32_t bits;
    // The bits of the scale fill the low half of the key and the base key moves to the high half,
    // so a new raster scale gives a new key. Base key 5 at scale 1 gives 0x53F800000.
    std::memcpy(&bits, &s, sizeof bits);
    return (Graphic::MeshKey() << 32) ^ bits;
}

void Text::OnPopulateMesh(VertexHelper& vh) {
    // Cleared before the early return, so a text that became empty leaves no old batches to draw.
    _batches.clear();
    const TextLayout& l = layout();
    if (l.quads.empty()) return;
    std::vector<const TextGlyphQuad*> order;
    order.reserve(l.quads.size());
    for (const auto& q : l.quads)
        order.push_back(&q);
    // Sorting by page keeps the number of batches down, and a stable sort preserves the text order
    // within a page. Quads on pages 0, 1, 0 in an empty mesh give batches of 12 indices from 0 and
    // 6 from 12.
    std::stable_sort(order.begin(), order.end(),
                     [](const TextGlyphQuad* a, const TextGlyphQuad* b) { return a->page < b->page; });
    for (const TextGlyphQuad* q : order) {
        if (_batches.empty() || _batches.back().page != q->page)
            _batches.push_back({q->page, vh.currentIndexCount(), 0});
        // The v coordinates are swapped because atlas rows run downward while the quad's minimum
        // is its bottom edge.
        vh.AddRect(q->min, q->max, {q->uvMin.x, q->uvMax.y}, {q->uvMax.x, q->uvMin.y}, color());
        // A rectangle is two triangles, hence six indices; this has to match what AddRect appends.
        _batches.back().indexCount += 6;
    }
}

const Texture* Text::mainTexture() const {
    return GlyphAtlas::Instance().PageCount() > 0 ? GlyphAtlas::Instance().PageTexture(0)
                                                  : Graphic::mainTexture();
}

void Text::DrawUI(const UIDrawContext& ctx) {
    // The mesh is fetched before the batches are tested, so if that call repopulates it, the
    // batches drawn belong to the new mesh.
    const VertexHelper& mesh = Mesh();
    if (_batches.empty()) return;
    // Page textures are looked up now: new glyphs since the last frame rebuild them.
    _resolved.clear();
    for (const PageBatch& b : _batches)
        _resolved.push_back({GlyphAtlas::Instance().PageTexture(b.page), b.indexStart, b.indexCount});
    DrawMeshBatches(ctx, mesh, _resolved.data(), static_cast<int>(_resolved.size()));
}

} // namespace engine
