#include "engine/render/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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
    // Adding x >> 8 stands in for the division: 255 * 128 = 32640 becomes 32768, plus 128 is
    // 32896, and the shift gives 128.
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
        // The colour is weighted by source alpha, and the alphas accumulate: white at alpha 128
        // over opaque black gives 128 in each colour channel and 128 + 127 = 255 in alpha.
        uint32_t na = 255 - a;
        uint32_t r = Div255((s >> 16 & 0xff) * a + (d >> 16 & 0xff) * na);
        uint32_t g = Div255((s >> 8 & 0xff) * a + (d >> 8 & 0xff) * na);
        uint32_t b = Div255((s & 0xff) * a + (d & 0xff) * na);
        uint32_t oa = a + Div255((d >> 24) * na);
        return oa << 24 | r << 16 | g << 8 | b;
    }
    case BlendMode::Additive: {
        if (a == 0) return d;
        // Each sum is capped at 255, so 200 plus 100 stays 255 and does not carry into the next
        // channel. The destination keeps its own alpha.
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
    // The lanes are unsigned 16-bit and must not overflow: the largest input, 255 * 255 = 65025,
    // reaches 65153 here and 65407 after the second addition.
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Four pixels times the tint, channel by channel.
inline __m128i Modulate4(__m128i s, __m128i tint16) {
    const __m128i zero = _mm_setzero_si128();
    // Bytes are widened to 16 bits so a product of two channels fits; the quotients are at most
    // 255, so packing them back loses nothing.
    __m128i lo = Div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), tint16));
    __m128i hi = Div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), tint16));
    return _mm_packus_epi16(lo, hi);
}

// Each pixel's alpha in all four of its 16-bit lanes.
inline __m128i SpreadAlpha(__m128i px16) {
    // Alpha is the top byte of a pixel, so it lands in lane 3 of each half, and 0xFF selects lane
    // 3 for all four places.
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px16, 0xFF), 0xFF);
}

// Two pixels (16-bit lanes) of source over destination: rgb = s*a + d*(255-a), alpha = a + d*(255-a).
inline __m128i Over2(__m128i s16, __m128i d16) {
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    __m128i a = SpreadAlpha(s16);
    // Alpha lanes get the weight 255 instead of a, so the division returns the source alpha whole
    // and one formula serves all four channels.
    __m128i ms =
        _mm_or_si128(_mm_andnot_si128(alphaLanes, a), _mm_and_si128(alphaLanes, _mm_set1_epi16(255)));
    __m128i md = _mm_sub_epi16(_mm_set1_epi16(255), a);
    return Div255x8(_mm_add_epi16(_mm_mullo_epi16(s16, ms), _mm_mullo_epi16(d16, md)));
}

// Two pixels of source rgb scaled by their alpha (alpha lane zero), to add onto the destination.
inline __m128i Premultiplied2(__m128i s16) {
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    // With a zero weight in the alpha lane, the later addition leaves the destination's alpha
    // alone.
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
// half, as unpack and pack work per half). Only called where the processor has AVX2. A row's last
// pixels (fewer than eight) load and store through a lane mask, so a short run is one step too.
__attribute__((target("avx2"))) inline __m256i Div255x16(__m256i x) {
    x = _mm256_add_epi16(x, _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
}

__attribute__((target("avx2"))) inline __m256i SpreadAlpha16(__m256i px16) {
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(px16, 0xFF), 0xFF);
}

__attribute__((target("avx2"))) inline __m256i AlphaLanes16() {
    return _mm256_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1);
}

// Four pixels (16-bit lanes) of source over destination, as Over2.
__attribute__((target("avx2"))) inline __m256i Over8(__m256i s16, __m256i d16) {
    const __m256i full = _mm256_set1_epi16(255);
    __m256i a = SpreadAlpha16(s16);
    __m256i ms =
        _mm256_or_si256(_mm256_andnot_si256(AlphaLanes16(), a), _mm256_and_si256(AlphaLanes16(), full));
    __m256i md = _mm256_sub_epi16(full, a);
    return Div255x16(_mm256_add_epi16(_mm256_mullo_epi16(s16, ms), _mm256_mullo_epi16(d16, md)));
}

// Four pixels of source rgb scaled by their alpha (alpha lane zero), as Premultiplied2.
__attribute__((target("avx2"))) inline __m256i Premultiplied8(__m256i s16) {
    return Div255x16(_mm256_mullo_epi16(s16, _mm256_andnot_si256(AlphaLanes16(), SpreadAlpha16(s16))));
}

// The lanes of the first `n` (1..7) of eight pixels.
__attribute__((target("avx2"))) inline __m256i FirstLanes(int n) {
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

template <bool Masked>
__attribute__((target("avx2"), always_inline)) inline __m256i Load8(const uint32_t* p, __m256i mask) {
    if constexpr (Masked)
        return _mm256_maskload_epi32(reinterpret_cast<const int*>(p), mask);
    else
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

template <bool Masked>
__attribute__((target("avx2"), always_inline)) inline void Store8(uint32_t* p, __m256i v, __m256i mask) {
    if constexpr (Masked)
        _mm256_maskstore_epi32(reinterpret_cast<int*>(p), mask, v);
    else
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

// Eight pixels of `s` tinted (`tint16` unless `tinted` is false) and blended onto `d`; with `Masked`
// only the lanes of `mask` are read and written (the others load as clear).
template <bool Masked>
__attribute__((target("avx2"), always_inline)) inline void
Blend8(uint32_t* d, const uint32_t* s, __m256i mask, bool tinted, __m256i tint16, BlendMode mode) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    __m256i sp = Load8<Masked>(s, mask);
    if (tinted) {
        __m256i lo = Div255x16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(sp, zero), tint16));
        __m256i hi = Div255x16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(sp, zero), tint16));
        sp = _mm256_packus_epi16(lo, hi);
    }
    if (mode == BlendMode::None) {
        Store8<Masked>(d, sp, mask);
        return;
    }
    __m256i sa = _mm256_and_si256(sp, alphaMask);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(sa, zero)) == -1) return; // all clear
    if (mode == BlendMode::Alpha && !Masked &&
        _mm256_movemask_epi8(_mm256_cmpeq_epi32(sa, alphaMask)) == -1) {
        Store8<Masked>(d, sp, mask); // all opaque
        return;
    }
    __m256i dp = Load8<Masked>(d, mask);
    __m256i slo = _mm256_unpacklo_epi8(sp, zero), shi = _mm256_unpackhi_epi8(sp, zero);
    __m256i out;
    if (mode == BlendMode::Alpha)
        out = _mm256_packus_epi16(Over8(slo, _mm256_unpacklo_epi8(dp, zero)),
                                  Over8(shi, _mm256_unpackhi_epi8(dp, zero)));
    else
        out = _mm256_adds_epu8(dp, _mm256_packus_epi16(Premultiplied8(slo), Premultiplied8(shi)));
    Store8<Masked>(d, out, mask);
}

__attribute__((target("avx2"))) void BlendRowWide(uint32_t* d, const uint32_t* s, int n,
                                                  Rasterizer::Rgba tint, BlendMode mode) {
    const bool tinted = !tint.IsWhite();
    const __m256i tint16 = _mm256_setr_epi16(tint.b, tint.g, tint.r, tint.a, tint.b, tint.g, tint.r, tint.a,
                                             tint.b, tint.g, tint.r, tint.a, tint.b, tint.g, tint.r, tint.a);
    const __m256i all = _mm256_set1_epi32(-1);
    int i = 0;
    for (; i + 8 <= n; i += 8)
        Blend8<false>(d + i, s + i, all, tinted, tint16, mode);
    if (i < n) Blend8<true>(d + i, s + i, FirstLanes(n - i), tinted, tint16, mode);
}

__attribute__((target("avx2"))) void FillRowWide(uint32_t* d, int n, uint32_t color) {
    const __m256i c = _mm256_set1_epi32(static_cast<int>(color));
    int i = 0;
    for (; i + 8 <= n; i += 8)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), c);
    if (i < n) _mm256_maskstore_epi32(reinterpret_cast<int*>(d + i), FirstLanes(n - i), c);
}

// Eight destination pixels under one colour: `sPart` is the colour's half of the sum, `md` 255 - alpha.
__attribute__((target("avx2"))) inline __m256i OverSolid8(__m256i dp, __m256i sPart, __m256i md) {
    const __m256i zero = _mm256_setzero_si256();
    __m256i lo = Div255x16(_mm256_add_epi16(sPart, _mm256_mullo_epi16(_mm256_unpacklo_epi8(dp, zero), md)));
    __m256i hi = Div255x16(_mm256_add_epi16(sPart, _mm256_mullo_epi16(_mm256_unpackhi_epi8(dp, zero), md)));
    return _mm256_packus_epi16(lo, hi);
}

// `n` pixels of one colour `s` (tinted, neither clear nor, for Alpha, opaque) blended onto `d`.
__attribute__((target("avx2"))) void BlendSolidWide(uint32_t* d, int n, uint32_t s, BlendMode mode) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i s16 = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(s)), zero);
    const __m256i a16 = _mm256_set1_epi16(static_cast<short>(s >> 24));
    const __m256i all = _mm256_set1_epi32(-1);
    if (mode == BlendMode::Alpha) {
        // As the four-at-a-time loop: the source half of the sum is the same for every pixel.
        const __m256i ms = _mm256_or_si256(_mm256_andnot_si256(AlphaLanes16(), a16),
                                           _mm256_and_si256(AlphaLanes16(), _mm256_set1_epi16(255)));
        const __m256i sPart = _mm256_mullo_epi16(s16, ms);
        const __m256i md = _mm256_set1_epi16(static_cast<short>(255 - (s >> 24)));
        int i = 0;
        for (; i + 8 <= n; i += 8)
            Store8<false>(d + i, OverSolid8(Load8<false>(d + i, all), sPart, md), all);
        if (i < n) {
            const __m256i mask = FirstLanes(n - i);
            Store8<true>(d + i, OverSolid8(Load8<true>(d + i, mask), sPart, md), mask);
        }
        return;
    }
    const __m256i add16 = Div255x16(_mm256_mullo_epi16(s16, _mm256_andnot_si256(AlphaLanes16(), a16)));
    const __m256i add = _mm256_packus_epi16(add16, add16);
    int i = 0;
    for (; i + 8 <= n; i += 8)
        Store8<false>(d + i, _mm256_adds_epu8(Load8<false>(d + i, all), add), all);
    if (i < n) {
        const __m256i mask = FirstLanes(n - i);
        Store8<true>(d + i, _mm256_adds_epu8(Load8<true>(d + i, mask), add), mask);
    }
}

inline int Lanes32(int64_t v) {
    return static_cast<int>(static_cast<uint32_t>(v));
}

// The texels under `n` pixels of a run, eight at a time: u and v in 16.16 fixed point from (u0, v0),
// stepping by (du, dv) a pixel, each clamped into the picture. The caller makes sure that every value
// on the run and every texel's index fit 32 bits (lanes past the run wrap, but read nothing).
__attribute__((target("avx2"))) void GatherRunWide(const uint32_t* pixels, int stride, int w, int h,
                                                   int64_t u0, int64_t du, int64_t v0, int64_t dv, int n,
                                                   uint32_t* out) {
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i fu = _mm256_add_epi32(_mm256_set1_epi32(Lanes32(u0)),
                                  _mm256_mullo_epi32(lane, _mm256_set1_epi32(Lanes32(du))));
    __m256i fv = _mm256_add_epi32(_mm256_set1_epi32(Lanes32(v0)),
                                  _mm256_mullo_epi32(lane, _mm256_set1_epi32(Lanes32(dv))));
    const __m256i stepU = _mm256_set1_epi32(Lanes32(du * 8)), stepV = _mm256_set1_epi32(Lanes32(dv * 8));
    const __m256i maxU = _mm256_set1_epi32((w << 16) - 1), maxV = _mm256_set1_epi32((h << 16) - 1);
    const __m256i zero = _mm256_setzero_si256(), rowStep = _mm256_set1_epi32(stride);
    const int* base = reinterpret_cast<const int*>(pixels);
    for (int i = 0;; i += 8) {
        const __m256i tx = _mm256_srai_epi32(_mm256_min_epi32(_mm256_max_epi32(fu, zero), maxU), 16);
        const __m256i ty = _mm256_srai_epi32(_mm256_min_epi32(_mm256_max_epi32(fv, zero), maxV), 16);
        const __m256i index = _mm256_add_epi32(_mm256_mullo_epi32(ty, rowStep), tx);
        if (i + 8 > n) {
            if (i < n) {
                const __m256i mask = FirstLanes(n - i);
                Store8<true>(out + i, _mm256_mask_i32gather_epi32(zero, base, index, mask, 4), mask);
            }
            return;
        }
        Store8<false>(out + i, _mm256_i32gather_epi32(base, index, 4), zero);
        fu = _mm256_add_epi32(fu, stepU);
        fv = _mm256_add_epi32(fv, stepV);
    }
}
#endif

bool HasWideVectors() {
#ifdef VT_WIDE_VECTORS
    __builtin_cpu_init(); // may run among the static constructors
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

// Read on every row, so a plain flag rather than a guarded local (no drawing happens before main).
bool wideVectors = HasWideVectors();

inline bool& WideSwitch() {
    return wideVectors;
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
#ifdef VT_WIDE_VECTORS
    if (WideSwitch()) {
        FillRowWide(d, n, color);
        return;
    }
#endif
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
#ifdef VT_WIDE_VECTORS
    if (WideSwitch()) {
        BlendSolidWide(d, n, s, mode);
        return;
    }
#endif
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
    // The result is half-open, x0 up to but not including x1. On a target 100 wide, a clip at 10
    // of width 50 and a box at -5 of width 30 leave 10 to 25, which is 15 pixels.
    x0 = std::max({0, clip.x, r.x});
    y0 = std::max({0, clip.y, r.y});
    x1 = std::min({t.width, clip.x + clip.w, r.x + r.w});
    y1 = std::min({t.height, clip.y + clip.h, r.y + r.h});
    return x0 < x1 && y0 < y1;
}

// Scratch row kept between calls to avoid allocating for each blit. It grows but never shrinks, so
// it may be longer than n and hold old pixels past it; callers write the first n entries before
// reading them. The contents are shared by all blits and last only until the next one.
std::vector<uint32_t>& RowBuffer(size_t n) {
    static std::vector<uint32_t> row;
    if (row.size() < n) row.resize(n);
    return row;
}

// The texel under a pixel's centre: (i + 0.5) * src / dst, exact in integers.
inline int TexelOf(int i, int srcSize, int dstSize) {
    return ScaledRows::Column(i, srcSize, dstSize);
}

// TexelOf(i0 + i, srcW, dstW) for i in [0, n): the columns a scaled row reads, stepped in integers
// (the quotient and remainder of (2i + 1) * srcW / (2 * dstW) move by a fixed amount per pixel).
const std::vector<int>& ColumnTable(int i0, int n, int srcW, int dstW) {
    static std::vector<int> columns;
    if (columns.size() < static_cast<size_t>(n)) columns.resize(static_cast<size_t>(n));
    const int64_t den = 2 * static_cast<int64_t>(dstW), num = (2 * static_cast<int64_t>(i0) + 1) * srcW;
    const int64_t step = 2 * static_cast<int64_t>(srcW), stepQ = step / den, stepR = step % den;
    int64_t q = num / den, r = num % den;
    for (int i = 0; i < n; ++i) {
        columns[static_cast<size_t>(i)] = static_cast<int>(q);
        q += stepQ;
        r += stepR;
        if (r >= den) {
            r -= den;
            ++q;
        }
    }
    return columns;
}

// The first pixel (from the left of a row `dstSize` wide) whose texel is at or past column `k`.
inline int FirstPixelAt(int k, int srcSize, int dstSize) {
    if (srcSize == dstSize) return k;
    const int64_t num = 2 * static_cast<int64_t>(k) * dstSize - srcSize,
                  den = 2 * static_cast<int64_t>(srcSize);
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
    const int* columns = scaled ? ColumnTable(lo, hi - lo, src.w, dst.w).data() : nullptr;
    for (int y = y0; y < y1; ++y) {
        const int sy = src.y + (src.h == dst.h ? y - dst.y : TexelOf(y - dst.y, src.h, dst.h));
        uint32_t* d = t.pixels + static_cast<size_t>(y) * t.stride + dst.x;
        if (blend == BlendMode::None) FillRow(d + lo, hi - lo, 0);
        int count = 0;
        const SpanImage::Span* spans = img.RowSpans(sy, count);
        for (int k = 0; k < count; ++k) {
            const SpanImage::Span& sp = spans[k];
            const int a = std::max(sp.x, src.x) - src.x,
                      b = std::min(sp.x + sp.length, src.x + src.w) - src.x;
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
                row[static_cast<size_t>(i - i0)] = px[columns[i - lo]];
            BlendRow(d + i0, row.data(), i1 - i0, tint, blend);
        }
    }
}

// The edge function of a-to-b at (px, py): positive on its inner side for a clockwise (on screen)
// triangle, zero on the edge.
inline float EdgeAt(const Rasterizer::Corner& a, const Rasterizer::Corner& b, float px, float py) {
    return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
}

// One edge of a shape being covered. Top and left edges own the pixel centres that lie exactly on them,
// so an edge shared by two shapes draws its pixels once.
struct CoverEdge {
    const Rasterizer::Corner* a;
    const Rasterizer::Corner* b;
    bool owns;
    float slope;              // the edge function's change per pixel to the right
    double crossAt0, crossDy; // where a row's centres cross the edge: crossAt0 + crossDy * py
    CoverEdge(const Rasterizer::Corner* from, const Rasterizer::Corner* to)
        : a(from), b(to), owns((from->y == to->y && to->x > from->x) || to->y < from->y),
          slope(-(to->y - from->y)) {
        crossDy =
            slope != 0 ? (static_cast<double>(to->x) - from->x) / (static_cast<double>(to->y) - from->y) : 0;
        crossAt0 = from->x - 0.5 - crossDy * from->y;
    }
    // Whether the centre of pixel x on the row at py is on the edge's inner side.
    bool Covers(int x, float py) const {
        const float w = EdgeAt(*a, *b, static_cast<float>(x) + 0.5f, py);
        return w > 0 || (w == 0 && owns);
    }
    // Where the row's centres cross the edge, estimated: the first (rising) or last (falling) pixel
    // covered, within [x0, x1) (x0 >= 0).
    int Estimate(int x0, int x1, float py) const {
        const double at = crossAt0 + crossDy * py;
        if (!(at > x0)) return x0;
        if (!(at < x1 - 1)) return x1 - 1;
        return static_cast<int>(at);
    }
};

// The run [first, last] of pixels on the row at py, within [x0, x1), whose centres every edge
// covers; false when there are none. Along a row an edge's function only rises (or only falls), so
// each edge bounds the run on one side: its estimate is settled by its own exact test alone.
bool RowRun(const CoverEdge* edges, int count, int x0, int x1, float py, int& first, int& last) {
    first = x0;
    last = x1 - 1;
    for (int k = 0; k < count && first <= last; ++k) {
        const CoverEdge& e = edges[k];
        if (e.slope == 0) {
            if (!e.Covers(x0, py)) return false;
            continue;
        }
        int x = e.Estimate(x0, x1, py);
        if (e.slope > 0) {
            if (e.Covers(x, py))
                while (x > x0 && e.Covers(x - 1, py))
                    --x;
            else
                while (++x < x1 && !e.Covers(x, py)) {
                }
            first = std::max(first, x);
        } else {
            if (e.Covers(x, py))
                while (x + 1 < x1 && e.Covers(x + 1, py))
                    ++x;
            else
                while (--x >= x0 && !e.Covers(x, py)) {
                }
            last = std::min(last, x);
        }
    }
    return first <= last;
}

// A value along a run of pixels in 16.16 fixed point: at pixel i of the run, start + i * step.
struct TexelStep {
    int64_t start = 0, step = 0;
    int64_t At(int i) const { return start + i * step; }
    // The texel column (or row) under pixel i, inside a picture `size` texels across.
    int Texel(int i, int size) const {
        return static_cast<int>(std::clamp<int64_t>(At(i) >> 16, 0, size - 1));
    }
};

inline int64_t Fixed(double v) {
    constexpr double kLimit = 1099511627776.0; // 2^40, far past any picture
    if (!(std::fabs(v) <= kLimit)) v = v > 0 ? kLimit : -kLimit; // and no undefined cast of a NaN
    const double x = v * 65536.0 + 0.5;
    const auto whole = static_cast<int64_t>(x); // rounded down below
    return whole > x ? whole - 1 : whole;
}

// A value linear over the target (a texel coordinate, a colour channel), and its run along a row.
struct Plane {
    double dx = 0, dy = 0, origin = 0; // origin: the value at the target's (0, 0)
    int64_t stepFixed = 0;
    TexelStep Row(float py, int first) const {
        const int64_t start = Fixed(origin + dx * 0.5 + dy * static_cast<double>(py));
        return {start + first * stepFixed, stepFixed};
    }
};

// Barycentric weights' change across the target, to turn values at a triangle's corners into planes.
struct Planes {
    double gx[3], gy[3];
    double cx, cy;
    Planes(const Rasterizer::Corner* const c[3], float area) : cx(c[0]->x), cy(c[0]->y) {
        for (int k = 0; k < 3; ++k) {
            const Rasterizer::Corner& a = *c[(k + 1) % 3];
            const Rasterizer::Corner& b = *c[(k + 2) % 3];
            gx[k] = -(static_cast<double>(b.y) - a.y) / area;
            gy[k] = (static_cast<double>(b.x) - a.x) / area;
        }
    }
    // The plane through values f0, f1, f2 at the corners, times `scale`.
    Plane Of(double f0, double f1, double f2, double scale) const {
        Plane p;
        p.dx = (f0 * gx[0] + f1 * gx[1] + f2 * gx[2]) * scale;
        p.dy = (f0 * gy[0] + f1 * gy[1] + f2 * gy[2]) * scale;
        p.origin = f0 * scale - p.dx * cx - p.dy * cy;
        p.stepFixed = Fixed(p.dx);
        return p;
    }
};

// The texels under `n` pixels of a run, into `out`.
void GatherTexels(const Rasterizer::Source& pic, const TexelStep& u, const TexelStep& v, int n,
                  uint32_t* out) {
    if (pic.spans) {
        for (int i = 0; i < n; ++i)
            out[i] = pic.At(u.Texel(i, pic.width), v.Texel(i, pic.height));
        return;
    }
#ifdef VT_WIDE_VECTORS
    // Eight at a time where the run's coordinates and the picture's texel indices fit 32 bits.
    auto fits = [](int64_t a, int64_t b) {
        return std::min(a, b) >= INT32_MIN && std::max(a, b) <= INT32_MAX;
    };
    if (WideSwitch() && pic.width < 32768 && pic.height < 32768 &&
        static_cast<int64_t>(pic.stride) * pic.height <= INT32_MAX && fits(u.start, u.At(n - 1)) &&
        fits(v.start, v.At(n - 1))) {
        GatherRunWide(pic.pixels, pic.stride, pic.width, pic.height, u.start, u.step, v.start, v.step, n,
                      out);
        return;
    }
#endif
    const int64_t maxU = (static_cast<int64_t>(pic.width) << 16) - 1,
                  maxV = (static_cast<int64_t>(pic.height) << 16) - 1;
    int64_t fu = u.start, fv = v.start;
    for (int i = 0; i < n; ++i, fu += u.step, fv += v.step) {
        const int64_t tx = std::clamp<int64_t>(fu, 0, maxU) >> 16,
                      ty = std::clamp<int64_t>(fv, 0, maxV) >> 16;
        out[i] = pic.pixels[ty * pic.stride + tx];
    }
}

} // namespace

bool Rasterizer::WideVectors() {
    return WideSwitch();
}

bool Rasterizer::SetWideVectors(bool on) {
#ifdef VT_WIDE_VECTORS
    WideSwitch() = on && HasWideVectors();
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
    const bool copy = blend == BlendMode::None && tint.IsWhite();
    // Where a target row's texels come from: the picture's own row (the same width), the row the
    // picture keeps scaled to this width, or one gathered through a column table.
    enum class From { Picture, Scaled, Gathered } from = From::Picture;
    const ScaledRows::Key key{src.x, src.y, src.w, src.h, dst.w};
    std::vector<uint32_t>* gathered = nullptr;
    const int* columns = nullptr;
    if (src.w != dst.w) {
        from = pic.scaled && pic.scaled->Use(key) ? From::Scaled : From::Gathered;
        if (from == From::Gathered) {
            columns = ColumnTable(x0 - dst.x, n, src.w, dst.w).data();
            gathered = &RowBuffer(static_cast<size_t>(n));
        }
    }
    const uint32_t* s = nullptr;
    int lastSy = -1;
    for (int y = y0; y < y1; ++y) {
        const int sy = src.h == dst.h ? y - dst.y : TexelOf(y - dst.y, src.h, dst.h);
        // Rows that sample the same texel row find it once.
        if (sy != lastSy) {
            lastSy = sy;
            const uint32_t* line = pic.pixels + static_cast<size_t>(src.y + sy) * pic.stride + src.x;
            if (from == From::Picture) {
                s = line + (x0 - dst.x);
            } else if (from == From::Scaled) {
                s = pic.scaled->Row(pic.pixels, pic.stride, key, sy, x0 - dst.x, x1 - dst.x) + (x0 - dst.x);
            } else {
                uint32_t* row = gathered->data();
                for (int i = 0; i < n; ++i)
                    row[i] = line[columns[i]];
                s = row;
            }
        }
        uint32_t* d = t.pixels + static_cast<size_t>(y) * t.stride + x0;
        if (copy)
            std::memcpy(d, s, static_cast<size_t>(n) * 4);
        else
            BlendRow(d, s, n, tint, blend);
    }
}

void Rasterizer::Fill(const Target& t, const Box& clip, const Box& rect, Rgba color, BlendMode blend) {
    if (!t.pixels) return;
    int x0, y0, x1, y1;
    if (!Clipped(t, clip, rect, x0, y0, x1, y1)) return;
    const int n = x1 - x0;
    // Packed once, since the colour is the same for the whole box.
    const uint32_t packed = Pack(color);
    for (int y = y0; y < y1; ++y)
        BlendSolid(t.pixels + static_cast<size_t>(y) * t.stride + x0, n, packed, blend);
}

void Rasterizer::Triangle(const Target& t, const Box& clip, const Source* pic, const Corner in[3],
                          BlendMode blend) {
    if (!t.pixels) return;
    const Corner* c[3] = {&in[0], &in[1], &in[2]};
    float area = EdgeAt(*c[0], *c[1], c[2]->x, c[2]->y);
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
    // Edge k runs between the corners other than k.
    const CoverEdge edges[3] = {{c[1], c[2]}, {c[2], c[0]}, {c[0], c[1]}};
    // One colour and one texel (untextured or a single-texel picture): whole runs blend at once.
    const bool textured = pic && pic->HasPixels();
    const bool singleTexel = !textured || (pic->width == 1 && pic->height == 1);
    const bool evenTint = std::memcmp(&c[0]->color, &c[1]->color, sizeof(Rgba)) == 0 &&
                          std::memcmp(&c[0]->color, &c[2]->color, sizeof(Rgba)) == 0;
    uint32_t flat = 0;
    if (singleTexel && evenTint) {
        uint32_t texel = textured ? pic->At(0, 0) : 0xffffffffu;
        flat = c[0]->color.IsWhite() ? texel : Modulate(texel, c[0]->color);
    }
    // Texel coordinates (in texels) and colour channels are planes over the target; along a row they
    // step in 16.16 fixed point from the row's value at x = 0, so a pixel's sample does not depend on
    // where its run starts.
    const Planes planes(c, area);
    const Plane texU = planes.Of(c[0]->u, c[1]->u, c[2]->u, textured ? pic->width : 0);
    const Plane texV = planes.Of(c[0]->v, c[1]->v, c[2]->v, textured ? pic->height : 0);
    Plane channel[4];
    if (!evenTint) {
        uint8_t Rgba::*const ch[4] = {&Rgba::r, &Rgba::g, &Rgba::b, &Rgba::a};
        for (int k = 0; k < 4; ++k)
            channel[k] = planes.Of(c[0]->color.*ch[k], c[1]->color.*ch[k], c[2]->color.*ch[k], 1);
    }
    for (int y = y0; y < y1; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        int first = 0, last = 0;
        if (!RowRun(edges, 3, x0, x1, py, first, last)) continue;
        uint32_t* row = t.pixels + static_cast<size_t>(y) * t.stride;
        const int n = last - first + 1;
        if (singleTexel && evenTint) {
            BlendSolid(row + first, n, flat, blend);
            continue;
        }
        const TexelStep u = texU.Row(py, first), v = texV.Row(py, first);
        if (evenTint && textured) {
            // Texels of the run into a row, then one vector blend with the tint.
            std::vector<uint32_t>& texels = RowBuffer(static_cast<size_t>(n));
            GatherTexels(*pic, u, v, n, texels.data());
            BlendRow(row + first, texels.data(), n, c[0]->color, blend);
            continue;
        }
        TexelStep ch[4];
        for (int k = 0; k < 4; ++k)
            ch[k] = evenTint ? TexelStep{} : channel[k].Row(py, first);
        for (int i = 0; i < n; ++i) {
            Rgba tint = c[0]->color;
            if (!evenTint) {
                auto mix = [&](int k) {
                    return static_cast<uint8_t>(std::clamp<int64_t>((ch[k].At(i) + 0x8000) >> 16, 0, 255));
                };
                tint = {mix(0), mix(1), mix(2), mix(3)};
            }
            const uint32_t texel =
                textured ? pic->At(u.Texel(i, pic->width), v.Texel(i, pic->height)) : 0xffffffffu;
            const uint32_t s = tint.IsWhite() ? texel : Modulate(texel, tint);
            row[first + i] = BlendPixel(row[first + i], s, blend);
        }
    }
}

} // namespace engine
