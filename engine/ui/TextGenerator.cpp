/*
 * Turns UTF-8 text into lines, glyph lists and textured quads. LayoutAtSize carries the whole path
 * for one font size: paragraphs are itemized into runs, shaped by HarfBuzz, broken into lines by
 * summed advances, then placed in visual order. Generate may measure several sizes before the
 * final layout, while the preferred-size queries lift the bounds and read one dimension. Character
 * positions are absolute code point indices, not bytes, and lengths stay in raster pixels until
 * divided by the scale on output. The fallback cache and the HarfBuzz buffer are reused between
 * calls without a lock, so layouts must run one at a time.
 */
#include "engine/ui/TextGenerator.h"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "engine/ui/Font.h"
#include "engine/ui/FontFace.h"
#include "engine/ui/GlyphAtlas.h"

namespace engine {

namespace {

struct ShapedGlyph {
    uint32_t glyph;
    int cluster;                     // absolute code point index
    float advance, xOffset, yOffset; // raster pixels
    FontFace* face;
};

// Consecutive code points that share face, script and bidi level, so one HarfBuzz call can shape
// them. The range is half-open, and runs are stored in logical order; VisualRuns reorders pointers
// to them for drawing.
struct Run {
    int start, end; // absolute code point indices
    FontFace* face;
    hb_script_t script;
    bool rtl;
    int level = 0;
    std::vector<ShapedGlyph> glyphs; // visual order within the run
};

hb_unicode_funcs_t* UFuncs() {
    return hb_unicode_funcs_get_default();
}

bool IsNeutralScript(hb_script_t s) {
    return s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN;
}

// Tab, ideographic space and zero width space count as well. The no-break space is absent, so it
// gives no break opportunity.
bool IsSpace(uint32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000 || c == 0x200B;
}

// Characters that allow a line break on either side without a space. The two ranges add CJK
// punctuation and full-width forms, whose script property is often Common and would miss the
// script test.
bool IsIdeographic(uint32_t c) {
    hb_script_t s = hb_unicode_script(UFuncs(), c);
    return s == HB_SCRIPT_HAN || s == HB_SCRIPT_HIRAGANA || s == HB_SCRIPT_KATAKANA ||
           (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFFEF);
}

// Characters that belong to the one before them, such as combining accents and joiners. Itemize
// keeps them in the previous face and BreakLines does not start a wrapped line with them.
bool IsMarkOrFormat(uint32_t c) {
    auto gc = hb_unicode_general_category(UFuncs(), c);
    return gc == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
           gc == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
           gc == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK || gc == HB_UNICODE_GENERAL_CATEGORY_FORMAT;
}

// Which fallback covers a code point, per style, so the faces are searched once per character.
std::unordered_map<uint64_t, int>& CoverageCache() {
    // Entries last as long as the process and hold positions in the fallback list, so that order
    // must stay fixed once text has been laid out.
    static std::unordered_map<uint64_t, int> cache;
    return cache;
}

// The primary face wins whenever it has the glyph, then the first fallback in list order that
// does. With no cover at all the primary is returned, so the character still gets shaped.
FontFace* ChooseFace(Font& font, FontStyle style, int px, uint32_t cp, FontFace* primary) {
    if (primary && primary->HasGlyphFor(cp)) return primary;
    // Style in the upper half, code point in the lower: Bold (1) with U+4E00 gives 0x100004E00.
    // Pixel size can stay out because the stored value is an index, and the face is fetched again
    // at the wanted size.
    uint64_t key = (static_cast<uint64_t>(static_cast<int>(style)) << 32) | cp;
    auto& cache = CoverageCache();
    auto it = cache.find(key);
    int index = -1;
    if (it != cache.end()) {
        index = it->second;
    } else {
        for (size_t k = 0; k < Font::FallbackCount(); ++k) {
            FontFace* f = font.FallbackFace(k, style, px);
            if (f && f->HasGlyphFor(cp)) {
                index = static_cast<int>(k);
                break;
            }
        }
        // A miss is stored too, as -1, so an uncovered character does not search the fallbacks
        // again.
        cache[key] = index;
    }
    if (index < 0) return primary;
    FontFace* f = font.FallbackFace(static_cast<size_t>(index), style, px);
    return f ? f : primary;
}

struct Paragraph {
    int start, end; // absolute code point range, newline excluded
};

// Trailing spaces belong to the line's character range but not to its width, so they do not shift
// centered or right-aligned text.
struct LineSpan {
    int start, end, visibleEnd; // visibleEnd excludes trailing spaces
    float widthPx;
};

struct ParagraphLayout {
    std::vector<Run> runs;
    int level = 0;
    std::vector<LineSpan> lines;
};

void Itemize(const std::vector<uint32_t>& cps, const Paragraph& p, Font& font, FontStyle style, int px,
             FontFace* primary, ParagraphLayout& out) {
    int n = p.end - p.start;
    // An empty paragraph gets no runs; BreakLines still gives it a line.
    if (n <= 0) return;
    std::vector<hb_script_t> scripts(n);
    hb_script_t firstStrong = HB_SCRIPT_COMMON;
    for (int i = 0; i < n; ++i) {
        scripts[i] = hb_unicode_script(UFuncs(), cps[p.start + i]);
        if (firstStrong == HB_SCRIPT_COMMON && !IsNeutralScript(scripts[i])) firstStrong = scripts[i];
    }
    // Directions by the Unicode bidirectional algorithm: the paragraph takes the direction of its first
    // strong character, and each character its resolved embedding level (odd: right to left).
    std::vector<FriBidiCharType> types(n);
    std::vector<FriBidiBracketType> brackets(n);
    std::vector<FriBidiLevel> levels(n, 0);
    const FriBidiChar* text = reinterpret_cast<const FriBidiChar*>(cps.data() + p.start);
    fribidi_get_bidi_types(text, n, types.data());
    fribidi_get_bracket_types(text, n, types.data(), brackets.data());
    // The neutral type asks the library to find the direction itself; it writes the resolved one
    // back into base.
    FriBidiParType base = FRIBIDI_PAR_ON;
    // Success returns the highest level plus one, so 0 can only mean failure.
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, levels.data()) == 0) {
        // Out of memory inside the library: one left-to-right level, as plain text.
        std::fill(levels.begin(), levels.end(), FriBidiLevel(0));
        base = FRIBIDI_PAR_LTR;
    }
    out.level = FRIBIDI_IS_RTL(base) ? 1 : 0;
    // Neutral characters take the script before them, and leading ones take the first strong
    // script. In "12 abc" the digits and the space become Latin, so the text is not split by
    // script. A wholly neutral paragraph stays neutral and Shape lets HarfBuzz guess.
    hb_script_t current = firstStrong;
    std::vector<bool> rtl(n);
    for (int i = 0; i < n; ++i) {
        if (IsNeutralScript(scripts[i]))
            scripts[i] = current;
        else
            current = scripts[i];
        rtl[i] = levels[i] % 2 == 1;
    }
    FontFace* prevFace = nullptr;
    for (int i = 0; i < n; ++i) {
        uint32_t cp = cps[p.start + i];
        FontFace* face;
        // The script is looked up afresh because the loop above has overwritten the neutral
        // entries in scripts.
        bool neutral = IsNeutralScript(hb_unicode_script(UFuncs(), cp));
        // A mark stays with its base even if that face lacks it, since HarfBuzz can only position
        // the two together within one run. Spaces, digits and punctuation stay in a fallback face
        // that has them, which avoids needless run changes.
        if (prevFace && (IsMarkOrFormat(cp) || (neutral && prevFace->HasGlyphFor(cp))))
            face = prevFace;
        else
            face = ChooseFace(font, style, px, cp, primary);
        if (!out.runs.empty()) {
            Run& r = out.runs.back();
            if (r.face == face && r.level == levels[i] && r.script == scripts[i]) {
                r.end = p.start + i + 1;
                prevFace = face;
                continue;
            }
        }
        out.runs.push_back({p.start + i, p.start + i + 1, face, scripts[i], rtl[i], levels[i]});
        prevFace = face;
    }
}

void Shape(const std::vector<uint32_t>& cps, const Paragraph& p, Run& run) {
    if (!run.face) return;
    static hb_buffer_t* buf = hb_buffer_create();
    hb_buffer_clear_contents(buf);
    // The whole paragraph is passed as context with only the run marked for shaping, so Arabic
    // letters can take their joined forms across a run boundary. Clusters come back relative to
    // the paragraph start, hence p.start is added below.
    hb_buffer_add_utf32(buf, cps.data() + p.start, p.end - p.start,
                        static_cast<unsigned>(run.start - p.start), run.end - run.start);
    hb_buffer_set_direction(buf, run.rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    if (!IsNeutralScript(run.script)) hb_buffer_set_script(buf, run.script);
    // Fills in only what is still unset, so it must follow the explicit direction and script.
    hb_buffer_guess_segment_properties(buf);
    hb_shape(static_cast<hb_font_t*>(run.face->HbFont()), buf, nullptr, 0);
    unsigned count = 0;
    hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
    hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
    // HarfBuzz returns right-to-left glyphs already in left-to-right visual order, so placement
    // can move the pen rightwards for every run. Dividing by 64 turns an advance of 640 into 10
    // pixels.
    run.glyphs.reserve(count);
    for (unsigned i = 0; i < count; ++i)
        run.glyphs.push_back({info[i].codepoint, static_cast<int>(info[i].cluster) + p.start,
                              pos[i].x_advance / 64.f, pos[i].x_offset / 64.f, pos[i].y_offset / 64.f,
                              run.face});
}

// Greedy wrapping in logical order: each line takes as much as fits, then ends at its last break
// opportunity, or in mid-word if it has none. An infinite maxWidth yields a single line.
void BreakLines(const std::vector<uint32_t>& cps, const Paragraph& p, const std::vector<float>& advance,
                float maxWidth, ParagraphLayout& out) {
    int n = p.end - p.start;
    auto push = [&](int s, int e) {
        int ve = e;
        while (ve > s && IsSpace(cps[ve - 1]))
            --ve;
        float w = 0;
        for (int i = s; i < ve; ++i)
            w += advance[i - p.start];
        out.lines.push_back({s, e, ve, w});
    };
    // A blank line still needs an entry so that it takes up height.
    if (n == 0) {
        out.lines.push_back({p.start, p.start, p.start, 0});
        return;
    }
    int lineStart = p.start;
    int lastBreak = -1;
    float x = 0;
    for (int i = p.start; i < p.end; ++i) {
        // A break may fall before this character if it follows a space or touches an ideograph,
        // but not before a space, so spaces stay at the end of the earlier line.
        if (i > lineStart && (IsSpace(cps[i - 1]) || IsIdeographic(cps[i - 1]) || IsIdeographic(cps[i])) &&
            !IsSpace(cps[i]))
            lastBreak = i;
        float w = advance[i - p.start];
        // Spaces may hang past the edge because they are not drawn there. Requiring i > lineStart
        // leaves at least one code point on each line, so a box narrower than a glyph still makes
        // progress.
        if (x + w > maxWidth + 0.01f && i > lineStart && !IsSpace(cps[i]) && !IsMarkOrFormat(cps[i])) {
            int end = lastBreak > lineStart ? lastBreak : i;
            push(lineStart, end);
            lineStart = end;
            lastBreak = -1;
            // Characters between the break and i move to the new line and must be counted again.
            // With "aa bb", 10 pixels per character and a width of 45, the second b overflows; the
            // break goes before the first b, and x restarts at 10.
            x = 0;
            for (int k = lineStart; k < i; ++k)
                x += advance[k - p.start];
        }
        x += w;
    }
    push(lineStart, p.end);
}

// Visual order of the runs: from the highest level down to the lowest odd one, every stretch of runs
// at that level or above is reversed.
std::vector<const Run*> VisualRuns(const ParagraphLayout& pl) {
    // The pointers refer into pl.runs, which must not grow while the result is in use.
    std::vector<const Run*> order;
    for (const Run& r : pl.runs)
        order.push_back(&r);
    std::vector<int> levels(order.size());
    for (size_t i = 0; i < order.size(); ++i)
        levels[i] = order[i]->level;
    int maxLevel = 0, lowestOdd = 99;
    for (int l : levels) {
        maxLevel = std::max(maxLevel, l);
        if (l % 2 == 1) lowestOdd = std::min(lowestOdd, l);
    }
    // Without an odd level nothing is reversed: the loop below starts under its limit.
    if (lowestOdd == 99) lowestOdd = maxLevel + 1;
    // Runs A B C D E at levels 0 1 2 1 0: level 2 reverses C alone, level 1 reverses B C D, giving
    // A D C B E. The levels are reversed along with the runs so that both arrays keep matching.
    for (int lvl = maxLevel; lvl >= lowestOdd; --lvl) {
        size_t i = 0;
        while (i < order.size()) {
            if (levels[i] < lvl) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < order.size() && levels[j] >= lvl)
                ++j;
            std::reverse(order.begin() + i, order.begin() + j);
            std::reverse(levels.begin() + i, levels.begin() + j);
            i = j;
        }
    }
    return order;
}

// With emit false the text is only measured: no quads are made and no glyph is requested from the
// atlas.
TextLayout LayoutAtSize(const std::vector<uint32_t>& cps, const TextGenerationSettings& s, Font& font,
                        int fontSize, bool emit) {
    TextLayout out;
    out.codepointCount = static_cast<int>(cps.size());
    out.fontSizeUsed = fontSize;
    float scale = s.scaleFactor > 0 ? s.scaleFactor : 1.f;
    // Glyphs are rasterized at their on-screen size: 14 units at a scale of 1.5 use a 21 pixel
    // face.
    int px = std::max(1, static_cast<int>(std::lround(fontSize * scale)));
    FontFace* primary = font.Face(s.fontStyle, px);
    if (!primary || cps.empty()) return out;
    float lineHeightPx = primary->lineHeight() * s.lineSpacing;
    float ascPx = primary->ascender();
    bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap && s.generationExtents.x > 0;
    float widthPx = s.generationExtents.x * scale;
    float heightPx = s.generationExtents.y * scale;
    float maxWidth = wrap ? widthPx : std::numeric_limits<float>::infinity();

    std::vector<Paragraph> paragraphs;
    int start = 0;
    // Runs one step past the end to close the last paragraph. "a\r\nb" gives the ranges 0..1 and
    // 3..4, and a lone newline gives two empty paragraphs.
    for (int i = 0; i <= static_cast<int>(cps.size()); ++i) {
        if (i == static_cast<int>(cps.size()) || cps[i] == '\n') {
            int end = i;
            if (end > start && cps[end - 1] == '\r') --end;
            paragraphs.push_back({start, end});
            start = i + 1;
        }
    }

    std::vector<ParagraphLayout> layouts(paragraphs.size());
    size_t totalLines = 0;
    for (size_t pi = 0; pi < paragraphs.size(); ++pi) {
        const Paragraph& p = paragraphs[pi];
        ParagraphLayout& pl = layouts[pi];
        Itemize(cps, p, font, s.fontStyle, px, primary, pl);
        // Advances are summed per code point for line breaking. A 12 pixel ligature over code
        // points 4 and 5 puts all 12 on the first and leaves 0 on the second.
        std::vector<float> advance(std::max(0, p.end - p.start), 0.f);
        for (Run& r : pl.runs) {
            Shape(cps, p, r);
            for (const auto& g : r.glyphs)
                if (g.cluster >= p.start && g.cluster < p.end) advance[g.cluster - p.start] += g.advance;
        }
        BreakLines(cps, p, advance, maxWidth, pl);
        // Since words can be cut, a line is too wide only when it cannot be cut further. With
        // horizontal Overflow the limit is infinite, so height alone decides whether the text
        // fits.
        for (const auto& l : pl.lines)
            if (l.widthPx > maxWidth + 0.5f) out.fits = false;
        totalLines += pl.lines.size();
    }
    out.totalLineCount = static_cast<int>(totalLines);

    size_t shown = totalLines;
    if (s.generationExtents.y > 0) {
        // A line fits when its em box does; the font's full line height may be taller than its size.
        size_t fitting = 0;
        // The last line needs only its em box. At 20 pixels with a line height of 24, a height of
        // 70 holds three lines (48 + 20 = 68), although three full line heights make 72.
        while (fitting < totalLines && fitting * lineHeightPx + px <= heightPx + 1.f)
            ++fitting;
        if (fitting < totalLines) out.fits = false;
        if (s.verticalOverflow == VerticalWrapMode::Truncate) shown = fitting;
    }

    float totalHeightPx = shown * lineHeightPx;
    // The rectangle in local space with the pivot as origin: 200 wide with pivot 0.5 starts at x =
    // -100. Its y axis points up while line offsets run down from the top, hence the subtractions
    // from yMax below.
    Rect rect{-s.pivot.x * s.generationExtents.x, -s.pivot.y * s.generationExtents.y, s.generationExtents.x,
              s.generationExtents.y};
    // Negative when the text is taller than the rectangle: 140 pixels in 100, aligned middle,
    // starts 20 above the top and ends 20 below the bottom.
    float topOffsetPx = (heightPx - totalHeightPx) * VerticalFractionFromTop(s.alignment);
    float hFrac = HorizontalFraction(s.alignment);
    size_t lineIndex = 0;
    for (size_t pi = 0; pi < paragraphs.size() && lineIndex < shown; ++pi) {
        ParagraphLayout& pl = layouts[pi];
        auto visual = VisualRuns(pl);
        for (const LineSpan& ls : pl.lines) {
            if (lineIndex >= shown) break;
            float lineTopPx = topOffsetPx + lineIndex * lineHeightPx;
            TextLine tl;
            tl.startChar = ls.start;
            tl.endChar = ls.end;
            tl.width = ls.widthPx / scale;
            tl.top = rect.yMax() - lineTopPx / scale;
            tl.height = lineHeightPx / scale;
            out.lines.push_back(tl);
            out.width = std::max(out.width, tl.width);
            float baseline = std::round(lineTopPx + ascPx);
            // With an unbounded width widthPx is 0, so an 80 pixel centered line starts at -40,
            // around the origin.
            float pen = std::round((widthPx - ls.widthPx) * hFrac);
            // The order covers the whole paragraph, so each line picks out its own glyphs; a run
            // that wraps is visited by several lines.
            for (const Run* r : visual) {
                if (r->end <= ls.start || r->start >= ls.visibleEnd) continue;
                for (const ShapedGlyph& g : r->glyphs) {
                    if (g.cluster < ls.start || g.cluster >= ls.visibleEnd) continue;
                    out.glyphs.push_back(g.glyph);
                    if (emit) {
                        const GlyphAtlas::Entry& e = g.face->Glyph(g.glyph);
                        // An entry without a page gets no quad, but the pen still advances past
                        // it.
                        if (e.page >= 0) {
                            // Only the drawn position is rounded to a whole pixel. The pen keeps
                            // its fraction, so rounding errors do not add up along the line.
                            float x0 = std::round(pen + g.xOffset) + e.bearingX;
                            float yTop = baseline - g.yOffset - e.bearingY; // pixels down from the rect top
                            TextGlyphQuad q;
                            q.min = {rect.xMin() + x0 / scale, rect.yMax() - (yTop + e.height) / scale};
                            q.max = {rect.xMin() + (x0 + e.width) / scale, rect.yMax() - yTop / scale};
                            float inv = 1.f / GlyphAtlas::PageSize;
                            q.uvMin = {e.x * inv, e.y * inv};
                            q.uvMax = {(e.x + e.width) * inv, (e.y + e.height) * inv};
                            q.page = e.page;
                            out.quads.push_back(q);
                        }
                    }
                    pen += g.advance;
                }
            }
            ++lineIndex;
        }
    }
    // Counts the shown lines only; truncated ones appear just in totalLineCount.
    out.height = totalHeightPx / scale;
    return out;
}

} // namespace

// Malformed input never fails: broken sequences become U+FFFD and decoding goes on. Reserving one
// entry per byte is enough, as no code point takes less than a byte.
std::vector<uint32_t> TextGenerator::DecodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    size_t n = text.size(), i = 0;
    while (i < n) {
        unsigned char c = s[i];
        uint32_t cp;
        int extra;
        if (c < 0x80) {
            cp = c;
            extra = 0;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // k ends as the number of bytes accepted, lead byte included. For E2 82 followed by "A" it
        // stops at 2, so one replacement is written and "A" is decoded normally.
        int k = 1;
        for (; k <= extra; ++k) {
            if (i + k >= n || (s[i + k] & 0xC0) != 0x80) break;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Smallest value each length may encode, which rejects overlong forms: C0 80 decodes to 0,
        // below 0x80, and becomes one replacement.
        static const uint32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        if (k <= extra || cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            // One replacement for the broken sequence, then go on after its last continuation byte.
            out.push_back(0xFFFD);
            i += k;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

TextLayout TextGenerator::Generate(const std::string& text, const TextGenerationSettings& s) {
    auto font = s.font ? s.font : Font::Default();
    if (!font) return {};
    auto cps = DecodeUtf8(text);
    int size = std::max(1, s.fontSize);
    // Binary search for the largest size that fits, which assumes that smaller sizes fit whenever
    // a larger one does. The range 10 to 40 takes at most five measurements: if 25 fits, 33 is
    // tried next. If nothing fits the minimum is used, and fontSize is ignored in this mode.
    if (s.resizeTextForBestFit) {
        int lo = std::max(1, s.resizeTextMinSize), hi = std::max(lo, s.resizeTextMaxSize);
        int best = lo;
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            if (LayoutAtSize(cps, s, *font, mid, false).fits) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        size = best;
    }
    return LayoutAtSize(cps, s, *font, size, true);
}

// The widest line in canvas units with wrapping off; newlines still split the text. Best fit is
// turned off so the answer depends on fontSize and not on a rectangle.
float TextGenerator::GetPreferredWidth(const std::string& text, const TextGenerationSettings& settings) {
    auto font = settings.font ? settings.font : Font::Default();
    if (!font) return 0;
    TextGenerationSettings s = settings;
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    s.generationExtents = {};
    s.resizeTextForBestFit = false;
    return LayoutAtSize(DecodeUtf8(text), s, *font, std::max(1, s.fontSize), false).width;
}

// Keeps the caller's width, so the text wraps as it will when shown; a width of 0 means no
// wrapping. Clearing the height lets every line count.
float TextGenerator::GetPreferredHeight(const std::string& text, const TextGenerationSettings& settings) {
    auto font = settings.font ? settings.font : Font::Default();
    if (!font) return 0;
    TextGenerationSettings s = settings;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    s.generationExtents.y = 0;
    s.resizeTextForBestFit = false;
    return LayoutAtSize(DecodeUtf8(text), s, *font, std::max(1, s.fontSize), false).height;
}

} // namespace engine
