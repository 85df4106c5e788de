#include "engine/render/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace engine {

namespace {

// x / 255 rounded to nearest, exact for every x up to 255 * 255 + 255 * 255 / 2.
inline uint32_t Div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

inline uint32_t Modulate(uint32_t p, Rasterizer::Rgba m) {
    uint32_t a = Div255((p >> 24) * m.a), r = Div255((p >> 16 & 0xff) * m.r);
    uint32_t g = Div255((p >> 8 & 0xff) * m.g), b = Div255((p & 0xff) * m.b);
    return a << 24 | r << 16 | g << 8 | b;
}

// One pixel of `s` (already tinted) over `d`.
inline uint32_t BlendPixel(uint32_t d, uint32_t s, BlendMode mode) {
    uint32_t a = s >> 24;
    switch (mode) {
    case BlendMode::None:
        return s;
    case BlendMode::Alpha: {
        if (a == 255) return s;
        if (a == 0) return d;
        uint32_t na = 255 - a;
        uint32_t r = Div255((s >> 16 & 0xff) * a + (d >> 16 & 0xff) * na);
        uint32_t g = Div255((s >> 8 & 0xff) * a + (d >> 8 & 0xff) * na);
        uint32_t b = Div255((s & 0xff) * a + (d & 0xff) * na);
        uint32_t oa = a + Div255((d >> 24) * na);
        return oa << 24 | r << 16 | g << 8 | b;
    }
    case BlendMode::Additive: {
        if (a == 0) return d;
        uint32_t r = std::min<uint32_t>(255, (d >> 16 & 0xff) + Div255((s >> 16 & 0xff) * a));
        uint32_t g = std::min<uint32_t>(255, (d >> 8 & 0xff) + Div255((s >> 8 & 0xff) * a));
        uint32_t b = std::min<uint32_t>(255, (d & 0xff) + Div255((s & 0xff) * a));
        return (d & 0xff000000u) | r << 16 | g << 8 | b;
    }
    }
    return s;
}

#if defined(__SSE2__)
inline __m128i Div255x8(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Four pixels times the tint, channel by channel.
inline __m128i Modulate4(__m128i s, __m128i tint16) {
    const __m128i zero = _mm_setzero_si128();
    __m128i lo = Div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), tint16));
    __m128i hi = Div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), tint16));
    return _mm_packus_epi16(lo, hi);
}

// Each pixel's alpha in all four of its 16-bit lanes.
inline __m128i SpreadAlpha(__m128i px16) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px16, 0xFF), 0xFF);
}

// Two pixels (16-bit lanes) of source over destination: rgb = s*a + d*(255-a), alpha = a + d*(255-a).
inline __m128i Over2(__m128i s16, __m128i d16) {
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    __m128i a = SpreadAlpha(s16);
    __m128i ms =
        _mm_or_si128(_mm_andnot_si128(alphaLanes, a), _mm_and_si128(alphaLanes, _mm_set1_epi16(255)));
    __m128i md = _mm_sub_epi16(_mm_set1_epi16(255), a);
    return Div255x8(_mm_add_epi16(_mm_mullo_epi16(s16, ms), _mm_mullo_epi16(d16, md)));
}

// Two pixels of source rgb scaled by their alpha (alpha lane zero), to add onto the destination.
inline __m128i Premultiplied2(__m128i s16) {
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    __m128i a = _mm_andnot_si128(alphaLanes, SpreadAlpha(s16));
    return Div255x8(_mm_mullo_epi16(s16, a));
}
#endif

// `n` pixels of `s` tinted and blended onto `d`, four at a time where SSE2 is there.
void BlendRowPortable(uint32_t* d, const uint32_t* s, int n, Rasterizer::Rgba tint, BlendMode mode) {
    const bool tinted = !tint.IsWhite();
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i tint16 = _mm_set_epi16(tint.a, tint.r, tint.g, tint.b, tint.a, tint.r, tint.g, tint.b);
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xff000000u));
    for (; i + 4 <= n; i += 4) {
        __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        if (tinted) sp = Modulate4(sp, tint16);
        if (mode == BlendMode::None) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), sp);
            continue;
        }
        __m128i sa = _mm_and_si128(sp, alphaMask);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, zero)) == 0xffff) continue; // all clear
        if (mode == BlendMode::Alpha && _mm_movemask_epi8(_mm_cmpeq_epi32(sa, alphaMask)) == 0xffff) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), sp); // all opaque
            continue;
        }
        __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        __m128i out;
        if (mode == BlendMode::Alpha) {
            __m128i lo = Over2(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(dp, zero));
            __m128i hi = Over2(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(dp, zero));
            out = _mm_packus_epi16(lo, hi);
        } else {
            __m128i lo = Premultiplied2(_mm_unpacklo_epi8(sp, zero));
            __m128i hi = Premultiplied2(_mm_unpackhi_epi8(sp, zero));
            out = _mm_adds_epu8(dp, _mm_packus_epi16(lo, hi));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), out);
    }
#endif
    for (; i < n; ++i) {
        uint32_t sp = tinted ? Modulate(s[i], tint) : s[i];
        d[i] = BlendPixel(d[i], sp, mode);
    }
}

#if defined(__x86_64__) || defined(__i386__)
#define VT_WIDE_VECTORS 1
// The same sums as the four-at-a-time rows, eight pixels at a time (16-bit lanes within each 128-bit
// half, as unpack and pack work per half). Only called where the processor has AVX2.
__attribute__((target("avx2"))) inline __m256i Div255x16(__m256i x) {
    x = _mm256_add_epi16(x, _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
}

__attribute__((target("avx2"))) inline __m256i SpreadAlpha16(__m256i px16) {
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(px16, 0xFF), 0xFF);
}

// Four pixels (16-bit lanes) of source over destination, as Over2.
__attribute__((target("avx2"))) inline __m256i Over8(__m256i s16, __m256i d16) {
    const __m256i alphaLanes = _mm256_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1);
    const __m256i full = _mm256_set1_epi16(255);
    __m256i a = SpreadAlpha16(s16);
    __m256i ms = _mm256_or_si256(_mm256_andnot_si256(alphaLanes, a), _mm256_and_si256(alphaLanes, full));
    __m256i md = _mm256_sub_epi16(full, a);
    return Div255x16(_mm256_add_epi16(_mm256_mullo_epi16(s16, ms), _mm256_mullo_epi16(d16, md)));
}

// Four pixels of source rgb scaled by their alpha (alpha lane zero), as Premultiplied2.
__attribute__((target("avx2"))) inline __m256i Premultiplied8(__m256i s16) {
    const __m256i alphaLanes = _mm256_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1);
    return Div255x16(_mm256_mullo_epi16(s16, _mm256_andnot_si256(alphaLanes, SpreadAlpha16(s16))));
}

__attribute__((target("avx2"))) void BlendRowWide(uint32_t* d, const uint32_t* s, int n, Rasterizer::Rgba tint,
                                                  BlendMode mode) {
    const bool tinted = !tint.IsWhite();
    const __m256i zero = _mm256_setzero_si256();
    const __m256i tint16 = _mm256_setr_epi16(tint.b, tint.g, tint.r, tint.a, tint.b, tint.g, tint.r, tint.a, tint.b,
                                             tint.g, tint.r, tint.a, tint.b, tint.g, tint.r, tint.a);
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i sp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        if (tinted) {
            __m256i lo = Div255x16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(sp, zero), tint16));
            __m256i hi = Div255x16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(sp, zero), tint16));
            sp = _mm256_packus_epi16(lo, hi);
        }
        if (mode == BlendMode::None) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), sp);
            continue;
        }
        __m256i sa = _mm256_and_si256(sp, alphaMask);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(sa, zero)) == -1) continue; // all clear
        if (mode == BlendMode::Alpha && _mm256_movemask_epi8(_mm256_cmpeq_epi32(sa, alphaMask)) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), sp); // all opaque
            continue;
        }
        __m256i dp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
        __m256i slo = _mm256_unpacklo_epi8(sp, zero), shi = _mm256_unpackhi_epi8(sp, zero);
        __m256i out;
        if (mode == BlendMode::Alpha)
            out = _mm256_packus_epi16(Over8(slo, _mm256_unpacklo_epi8(dp, zero)), Over8(shi, _mm256_unpackhi_epi8(dp, zero)));
        else
            out = _mm256_adds_epu8(dp, _mm256_packus_epi16(Premultiplied8(slo), Premultiplied8(shi)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), out);
    }
    if (i < n) BlendRowPortable(d + i, s + i, n - i, tint, mode);
}
#endif

bool& WideSwitch() {
#ifdef VT_WIDE_VECTORS
    static bool on = __builtin_cpu_supports("avx2");
#else
    static bool on = false;
#endif
    return on;
}

// `n` pixels of `s` tinted and blended onto `d`, as wide as the processor goes.
inline void BlendRow(uint32_t* d, const uint32_t* s, int n, Rasterizer::Rgba tint, BlendMode mode) {
#ifdef VT_WIDE_VECTORS
    if (WideSwitch()) {
        BlendRowWide(d, s, n, tint, mode);
        return;
    }
#endif
    BlendRowPortable(d, s, n, tint, mode);
}

void FillRow(uint32_t* d, int n, uint32_t color) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i c = _mm_set1_epi32(static_cast<int>(color));
    for (; i + 4 <= n; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), c);
#endif
    for (; i < n; ++i)
        d[i] = color;
}

// `n` pixels of one colour (already tinted) blended onto `d`.
void BlendSolid(uint32_t* d, int n, uint32_t s, BlendMode mode) {
    const uint32_t a = s >> 24;
    if (mode == BlendMode::None || (mode == BlendMode::Alpha && a == 255)) {
        FillRow(d, n, s);
        return;
    }
    if (a == 0) return;
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i s16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(s)), zero);
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const __m128i a16 = _mm_set1_epi16(static_cast<short>(a));
    if (mode == BlendMode::Alpha) {
        // rgb = s*a + d*(255-a), alpha = a*255 + d*(255-a): the source half is the same for every pixel.
        const __m128i ms =
            _mm_or_si128(_mm_andnot_si128(alphaLanes, a16), _mm_and_si128(alphaLanes, _mm_set1_epi16(255)));
        const __m128i sPart = _mm_mullo_epi16(s16, ms);
        const __m128i md = _mm_set1_epi16(static_cast<short>(255 - a));
        for (; i + 4 <= n; i += 4) {
            __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
            __m128i lo = Div255x8(_mm_add_epi16(sPart, _mm_mullo_epi16(_mm_unpacklo_epi8(dp, zero), md)));
            __m128i hi = Div255x8(_mm_add_epi16(sPart, _mm_mullo_epi16(_mm_unpackhi_epi8(dp, zero), md)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(lo, hi));
        }
    } else {
        const __m128i add16 = Div255x8(_mm_mullo_epi16(s16, _mm_andnot_si128(alphaLanes, a16)));
        const __m128i add = _mm_packus_epi16(add16, add16);
        for (; i + 4 <= n; i += 4) {
            __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_adds_epu8(dp, add));
        }
    }
#endif
    for (; i < n; ++i)
        d[i] = BlendPixel(d[i], s, mode);
}

// The clip, the target's bounds and `r`, intersected; false when nothing is left.
bool Clipped(const Rasterizer::Target& t, const Rasterizer::Box& clip, const Rasterizer::Box& r, int& x0,
             int& y0, int& x1, int& y1) {
    x0 = std::max({0, clip.x, r.x});
    y0 = std::max({0, clip.y, r.y});
    x1 = std::min({t.width, clip.x + clip.w, r.x + r.w});
    y1 = std::min({t.height, clip.y + clip.h, r.y + r.h});
    return x0 < x1 && y0 < y1;
}

std::vector<uint32_t>& RowBuffer(size_t n) {
    static std::vector<uint32_t> row;
    if (row.size() < n) row.resize(n);
    return row;
}

std::vector<int>& ColumnTable(size_t n) {
    static std::vector<int> columns;
    if (columns.size() < n) columns.resize(n);
    return columns;
}


// The texel under a pixel's centre: (i + 0.5) * src / dst, exact in integers.
inline int TexelOf(int i, int srcSize, int dstSize) {
    return ScaledRows::Column(i, srcSize, dstSize);
}

// The first pixel (from the left of a row `dstSize` wide) whose texel is at or past column `k`.
inline int FirstPixelAt(int k, int srcSize, int dstSize) {
    if (srcSize == dstSize) return k;
    const int64_t num = 2 * static_cast<int64_t>(k) * dstSize - srcSize, den = 2 * static_cast<int64_t>(srcSize);
    return static_cast<int>(num >= 0 ? (num + den - 1) / den : -((-num) / den));
}

// A span image's covered runs copied like Blit's rows: only what they cover is read and blended (a
// plain copy clears the rest, as copying the clear pixels would).
void BlitSpans(const Rasterizer::Target& t, const Rasterizer::Source& pic, const Rasterizer::Box& src,
               const Rasterizer::Box& dst, int x0, int y0, int x1, int y1, Rasterizer::Rgba tint,
               BlendMode blend) {
    const SpanImage& img = *pic.spans;
    const bool scaled = src.w != dst.w;
    const int lo = x0 - dst.x, hi = x1 - dst.x; // the drawn pixels, counted from dst.x
    std::vector<uint32_t>& row = RowBuffer(static_cast<size_t>(hi - lo));
    for (int y = y0; y < y1; ++y) {
        const int sy = src.y + (src.h == dst.h ? y - dst.y : TexelOf(y - dst.y, src.h, dst.h));
        uint32_t* d = t.pixels + static_cast<size_t>(y) * t.stride + dst.x;
        if (blend == BlendMode::None) FillRow(d + lo, hi - lo, 0);
        int count = 0;
        const SpanImage::Span* spans = img.RowSpans(sy, count);
        for (int k = 0; k < count; ++k) {
            const SpanImage::Span& sp = spans[k];
            const int a = std::max(sp.x, src.x) - src.x, b = std::min(sp.x + sp.length, src.x + src.w) - src.x;
            if (a >= b) continue;
            const int i0 = std::max(lo, FirstPixelAt(a, src.w, dst.w));
            const int i1 = std::min(hi, FirstPixelAt(b, src.w, dst.w));
            if (i0 >= i1) continue;
            const uint32_t* px = img.Pixels(sp) - sp.x + src.x; // px[c]: column src.x + c
            if (!scaled) {
                BlendRow(d + i0, px + i0, i1 - i0, tint, blend);
                continue;
            }
            for (int i = i0; i < i1; ++i)
                row[static_cast<size_t>(i - i0)] = px[TexelOf(i, src.w, dst.w)];
            BlendRow(d + i0, row.data(), i1 - i0, tint, blend);
        }
    }
}

} // namespace

bool Rasterizer::WideVectors() {
    return WideSwitch();
}

bool Rasterizer::SetWideVectors(bool on) {
#ifdef VT_WIDE_VECTORS
    WideSwitch() = on && __builtin_cpu_supports("avx2");
#else
    (void)on;
#endif
    return WideSwitch();
}

void Rasterizer::Blit(const Target& t, const Box& clip, const Source& pic, const Box& src, const Box& dst,
                      Rgba tint, BlendMode blend) {
    if (!t.pixels || !pic.HasPixels() || src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) return;
    if (src.x < 0 || src.y < 0 || src.x + src.w > pic.width || src.y + src.h > pic.height) return;
    int x0, y0, x1, y1;
    if (!Clipped(t, clip, dst, x0, y0, x1, y1)) return;
    if (pic.spans) {
        BlitSpans(t, pic, src, dst, x0, y0, x1, y1, tint, blend);
        return;
    }
    const int n = x1 - x0;
    auto sourceRow = [&](int y) { return src.y + (src.h == dst.h ? y - dst.y : TexelOf(y - dst.y, src.h, dst.h)); };
    const bool copy = blend == BlendMode::None && tint.IsWhite();
    if (src.w == dst.w) {
        const int sx = src.x + (x0 - dst.x);
        for (int y = y0; y < y1; ++y) {
            const uint32_t* s = pic.pixels + static_cast<size_t>(sourceRow(y)) * pic.stride + sx;
            uint32_t* d = t.pixels + static_cast<size_t>(y) * t.stride + x0;
            if (copy)
                std::memcpy(d, s, static_cast<size_t>(n) * 4);
            else
                BlendRow(d, s, n, tint, blend);
        }
        return;
    }
    // A picture that keeps its rows scaled to this width: each row is a copy out of them.
    const ScaledRows::Key key{src.x, src.y, src.w, src.h, dst.w};
    if (pic.scaled && pic.scaled->Use(key)) {
        const int i0 = x0 - dst.x, i1 = x1 - dst.x;
        for (int y = y0; y < y1; ++y) {
            const uint32_t* s = pic.scaled->Row(pic.pixels, pic.stride, key, sourceRow(y) - src.y, i0, i1) + i0;
            uint32_t* d = t.pixels + static_cast<size_t>(y) * t.stride + x0;
            if (copy)
                std::memcpy(d, s, static_cast<size_t>(n) * 4);
            else
                BlendRow(d, s, n, tint, blend);
        }
        return;
    }
    std::vector<int>& columns = ColumnTable(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        columns[static_cast<size_t>(i)] = src.x + TexelOf(x0 - dst.x + i, src.w, dst.w);
    std::vector<uint32_t>& row = RowBuffer(static_cast<size_t>(n));
    int lastSy = -1;
    for (int y = y0; y < y1; ++y) {
        const int sy = sourceRow(y);
        const uint32_t* s = pic.pixels + static_cast<size_t>(sy) * pic.stride;
        uint32_t* d = t.pixels + static_cast<size_t>(y) * t.stride + x0;
        if (copy) {
            for (int i = 0; i < n; ++i)
                d[i] = s[columns[static_cast<size_t>(i)]];
            continue;
        }
        // Rows that sample the same texel row gather it once.
        if (sy != lastSy) {
            for (int i = 0; i < n; ++i)
                row[static_cast<size_t>(i)] = s[columns[static_cast<size_t>(i)]];
            lastSy = sy;
        }
        BlendRow(d, row.data(), n, tint, blend);
    }
}

void Rasterizer::Fill(const Target& t, const Box& clip, const Box& rect, Rgba color, BlendMode blend) {
    if (!t.pixels) return;
    int x0, y0, x1, y1;
    if (!Clipped(t, clip, rect, x0, y0, x1, y1)) return;
    const int n = x1 - x0;
    const uint32_t packed = Pack(color);
    for (int y = y0; y < y1; ++y)
        BlendSolid(t.pixels + static_cast<size_t>(y) * t.stride + x0, n, packed, blend);
}

void Rasterizer::Triangle(const Target& t, const Box& clip, const Source* pic, const Corner in[3],
                          BlendMode blend) {
    if (!t.pixels) return;
    const Corner* c[3] = {&in[0], &in[1], &in[2]};
    auto edge = [](const Corner& a, const Corner& b, float px, float py) {
        return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
    };
    float area = edge(*c[0], *c[1], c[2]->x, c[2]->y);
    if (!(std::fabs(area) > 1e-8f)) return;
    if (area < 0) {
        std::swap(c[1], c[2]);
        area = -area;
    }
    Box bounds;
    bounds.x = static_cast<int>(std::floor(std::min({c[0]->x, c[1]->x, c[2]->x})));
    bounds.y = static_cast<int>(std::floor(std::min({c[0]->y, c[1]->y, c[2]->y})));
    bounds.w = static_cast<int>(std::ceil(std::max({c[0]->x, c[1]->x, c[2]->x}))) - bounds.x + 1;
    bounds.h = static_cast<int>(std::ceil(std::max({c[0]->y, c[1]->y, c[2]->y}))) - bounds.y + 1;
    int x0, y0, x1, y1;
    if (!Clipped(t, clip, bounds, x0, y0, x1, y1)) return;
    // Edge k runs between the corners other than k. Top and left edges own the pixel centres that lie
    // exactly on them.
    bool owns[3];
    for (int k = 0; k < 3; ++k) {
        const Corner& a = *c[(k + 1) % 3];
        const Corner& b = *c[(k + 2) % 3];
        owns[k] = (a.y == b.y && b.x > a.x) || b.y < a.y;
    }
    auto weights = [&](float px, float py, float w[3]) {
        w[0] = edge(*c[1], *c[2], px, py);
        w[1] = edge(*c[2], *c[0], px, py);
        w[2] = edge(*c[0], *c[1], px, py);
    };
    auto inside = [&](int x, float py) {
        float w[3];
        weights(static_cast<float>(x) + 0.5f, py, w);
        for (int k = 0; k < 3; ++k)
            if (!(w[k] > 0 || (w[k] == 0 && owns[k]))) return false;
        return true;
    };
    // One colour and one texel (untextured or a single-texel picture): whole runs blend at once.
    const bool singleTexel = !pic || !pic->HasPixels() || (pic->width == 1 && pic->height == 1);
    const bool evenTint = std::memcmp(&c[0]->color, &c[1]->color, sizeof(Rgba)) == 0 &&
                          std::memcmp(&c[0]->color, &c[2]->color, sizeof(Rgba)) == 0;
    uint32_t flat = 0;
    if (singleTexel && evenTint) {
        uint32_t texel = pic && pic->HasPixels() ? pic->At(0, 0) : 0xffffffffu;
        flat = c[0]->color.IsWhite() ? texel : Modulate(texel, c[0]->color);
    }
    const float inv = 1.f / area;
    for (int y = y0; y < y1; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        // Where the row's centres can be inside: each edge bounds the span on one side.
        float lo = static_cast<float>(x0), hi = static_cast<float>(x1);
        bool empty = false;
        for (int k = 0; k < 3 && !empty; ++k) {
            const Corner& a = *c[(k + 1) % 3];
            const Corner& b = *c[(k + 2) % 3];
            float slope = -(b.y - a.y); // the edge function's change per pixel to the right
            float at0 = edge(a, b, 0.f, py);
            if (slope > 0)
                lo = std::max(lo, -at0 / slope - 0.5f);
            else if (slope < 0)
                hi = std::min(hi, -at0 / slope - 0.5f);
            else if (at0 < 0 || (at0 == 0 && !owns[k]))
                empty = true;
        }
        if (empty || !(lo <= hi + 2)) continue;
        // A pixel either side of the estimate, then the exact test settles the ends of the run.
        int first = std::max(x0, static_cast<int>(std::floor(lo)) - 1);
        int last = std::min(x1 - 1, static_cast<int>(std::ceil(hi)) + 1);
        while (first <= last && !inside(first, py))
            ++first;
        while (last >= first && !inside(last, py))
            --last;
        if (first > last) continue;
        uint32_t* row = t.pixels + static_cast<size_t>(y) * t.stride;
        const int n = last - first + 1;
        if (singleTexel && evenTint) {
            BlendSolid(row + first, n, flat, blend);
            continue;
        }
        // Texel coordinates and colour are linear along the row: start at the run's first centre and
        // step by their change per pixel.
        float w[3];
        weights(static_cast<float>(first) + 0.5f, py, w);
        float l0 = w[0] * inv, l1 = w[1] * inv;
        const float d0 = -(c[2]->y - c[1]->y) * inv, d1 = -(c[0]->y - c[2]->y) * inv;
        const bool textured = pic && pic->HasPixels();
        const float texW = textured ? static_cast<float>(pic->width) : 0.f;
        const float texH = textured ? static_cast<float>(pic->height) : 0.f;
        auto lerp3 = [](float a0, float a1, float a2, float k0, float k1) {
            return k0 * a0 + k1 * a1 + (1.f - k0 - k1) * a2;
        };
        if (evenTint && textured) {
            // Texels of the run into a row, then one vector blend with the tint.
            std::vector<uint32_t>& texels = RowBuffer(static_cast<size_t>(n));
            for (int x = first; x <= last; ++x, l0 += d0, l1 += d1) {
                float u = lerp3(c[0]->u, c[1]->u, c[2]->u, l0, l1);
                float v = lerp3(c[0]->v, c[1]->v, c[2]->v, l0, l1);
                int tx = std::clamp(static_cast<int>(std::floor(u * texW)), 0, pic->width - 1);
                int ty = std::clamp(static_cast<int>(std::floor(v * texH)), 0, pic->height - 1);
                texels[static_cast<size_t>(x - first)] = pic->At(tx, ty);
            }
            BlendRow(row + first, texels.data(), n, c[0]->color, blend);
            continue;
        }
        for (int x = first; x <= last; ++x, l0 += d0, l1 += d1) {
            Rgba tint = c[0]->color;
            if (!evenTint) {
                auto mix = [&](uint8_t Rgba::*ch) {
                    float v = lerp3(c[0]->color.*ch, c[1]->color.*ch, c[2]->color.*ch, l0, l1);
                    return static_cast<uint8_t>(std::clamp(v + 0.5f, 0.f, 255.f));
                };
                tint = {mix(&Rgba::r), mix(&Rgba::g), mix(&Rgba::b), mix(&Rgba::a)};
            }
            uint32_t texel = 0xffffffffu;
            if (textured) {
                float u = lerp3(c[0]->u, c[1]->u, c[2]->u, l0, l1);
                float v = lerp3(c[0]->v, c[1]->v, c[2]->v, l0, l1);
                int tx = std::clamp(static_cast<int>(std::floor(u * texW)), 0, pic->width - 1);
                int ty = std::clamp(static_cast<int>(std::floor(v * texH)), 0, pic->height - 1);
                texel = pic->At(tx, ty);
            }
            uint32_t s = tint.IsWhite() ? texel : Modulate(texel, tint);
            row[x] = BlendPixel(row[x], s, blend);
        }
    }
}

} // namespace engine
