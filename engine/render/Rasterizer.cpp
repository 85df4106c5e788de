#include "engine/render/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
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

// `n` pixels of `s` tinted and blended onto `d`.
void BlendRow(uint32_t* d, const uint32_t* s, int n, Rasterizer::Rgba tint, BlendMode mode) {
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

} // namespace

void Rasterizer::Blit(const Target& t, const Box& clip, const Source& pic, const Box& src, const Box& dst,
                      Rgba tint, BlendMode blend) {
    if (!t.pixels || !pic.pixels || src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) return;
    if (src.x < 0 || src.y < 0 || src.x + src.w > pic.width || src.y + src.h > pic.height) return;
    int x0, y0, x1, y1;
    if (!Clipped(t, clip, dst, x0, y0, x1, y1)) return;
    const int n = x1 - x0;
    // The texel under a pixel's centre: (i + 0.5) * src / dst, exact in integers.
    auto texel = [](int i, int srcSize, int dstSize) {
        return static_cast<int>((static_cast<int64_t>(2 * i + 1) * srcSize) /
                                (2 * static_cast<int64_t>(dstSize)));
    };
    const bool copy = blend == BlendMode::None && tint.IsWhite();
    if (src.w == dst.w) {
        const int sx = src.x + (x0 - dst.x);
        for (int y = y0; y < y1; ++y) {
            int sy = src.y + (src.h == dst.h ? y - dst.y : texel(y - dst.y, src.h, dst.h));
            const uint32_t* s = pic.pixels + static_cast<size_t>(sy) * pic.stride + sx;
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
        columns[static_cast<size_t>(i)] = src.x + texel(x0 - dst.x + i, src.w, dst.w);
    std::vector<uint32_t>& row = RowBuffer(static_cast<size_t>(n));
    int lastSy = -1;
    for (int y = y0; y < y1; ++y) {
        int sy = src.y + (src.h == dst.h ? y - dst.y : texel(y - dst.y, src.h, dst.h));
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
    if (blend == BlendMode::None || (blend == BlendMode::Alpha && color.a == 255)) {
        for (int y = y0; y < y1; ++y)
            std::fill_n(t.pixels + static_cast<size_t>(y) * t.stride + x0, n, packed);
        return;
    }
    std::vector<uint32_t>& row = RowBuffer(static_cast<size_t>(n));
    std::fill_n(row.begin(), n, packed);
    for (int y = y0; y < y1; ++y)
        BlendRow(t.pixels + static_cast<size_t>(y) * t.stride + x0, row.data(), n, Rgba{}, blend);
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
    // Top and left edges own the pixel centres that lie exactly on them.
    bool owns[3];
    for (int k = 0; k < 3; ++k) {
        const Corner& a = *c[(k + 1) % 3];
        const Corner& b = *c[(k + 2) % 3];
        owns[k] = (a.y == b.y && b.x > a.x) || b.y < a.y;
    }
    const float inv = 1.f / area;
    for (int y = y0; y < y1; ++y) {
        float py = static_cast<float>(y) + 0.5f;
        uint32_t* row = t.pixels + static_cast<size_t>(y) * t.stride;
        for (int x = x0; x < x1; ++x) {
            float px = static_cast<float>(x) + 0.5f;
            float w[3] = {edge(*c[1], *c[2], px, py), edge(*c[2], *c[0], px, py), edge(*c[0], *c[1], px, py)};
            bool inside = true;
            for (int k = 0; k < 3 && inside; ++k)
                inside = w[k] > 0 || (w[k] == 0 && owns[k]);
            if (!inside) continue;
            float l0 = w[0] * inv, l1 = w[1] * inv, l2 = 1.f - l0 - l1;
            auto mix = [&](uint8_t Rgba::*ch) {
                float v = l0 * (c[0]->color.*ch) + l1 * (c[1]->color.*ch) + l2 * (c[2]->color.*ch);
                return static_cast<uint8_t>(std::clamp(v + 0.5f, 0.f, 255.f));
            };
            Rgba tint{mix(&Rgba::r), mix(&Rgba::g), mix(&Rgba::b), mix(&Rgba::a)};
            uint32_t texel = 0xffffffffu;
            if (pic && pic->pixels) {
                float u = l0 * c[0]->u + l1 * c[1]->u + l2 * c[2]->u;
                float v = l0 * c[0]->v + l1 * c[1]->v + l2 * c[2]->v;
                int tx = std::clamp(static_cast<int>(std::floor(u * static_cast<float>(pic->width))), 0,
                                    pic->width - 1);
                int ty = std::clamp(static_cast<int>(std::floor(v * static_cast<float>(pic->height))), 0,
                                    pic->height - 1);
                texel = pic->pixels[static_cast<size_t>(ty) * pic->stride + tx];
            }
            uint32_t s = tint.IsWhite() ? texel : Modulate(texel, tint);
            row[x] = BlendPixel(row[x], s, blend);
        }
    }
}

} // namespace engine
