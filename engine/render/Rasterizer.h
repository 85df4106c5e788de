// The headless drawing device's pixel work: rectangle copies (scaled by nearest texel, tinted,
// blended), filled rectangles and textured, vertex-coloured triangles, into 32-bit ARGB pixels
// (0xAARRGGBB words, straight alpha). It knows nothing of SDL, textures or cameras: Graphics hands it
// the target's and the picture's pixels and the clip in effect. Rows blend four pixels at a time, or
// eight where the processor has AVX2; a textured triangle steps its texel coordinates along each row in
// fixed point, gathers the run's texels into a row and blends that. A picture may be a span image (only its
// covered runs are read and blended) and may carry rows kept scaled to the width it is drawn at
// (ScaledRows.h), which a scaled copy then reads row by row.
#pragma once
#include <cstdint>

#include "engine/render/Graphics.h"
#include "engine/render/ScaledRows.h"
#include "engine/render/SpanImage.h"

namespace engine {

class Rasterizer {
public:
    struct Target {
        uint32_t* pixels = nullptr;
        int width = 0, height = 0;
        int stride = 0; // pixels from one row to the next
    };
    struct Source {
        const uint32_t* pixels = nullptr; // null for a span image
        int width = 0, height = 0;
        int stride = 0;
        const SpanImage* spans = nullptr; // the picture's covered runs, in place of pixels
        ScaledRows* scaled = nullptr;     // where a full picture's scaled rows are kept, if anywhere
        bool HasPixels() const { return pixels || spans; }
        // The texel at (x, y), inside the picture.
        uint32_t At(int x, int y) const {
            return spans ? spans->At(x, y) : pixels[static_cast<size_t>(y) * stride + x];
        }
    };
    // Whole pixels, origin top-left.
    struct Box {
        int x = 0, y = 0, w = 0, h = 0;
    };
    struct Rgba {
        uint8_t r = 255, g = 255, b = 255, a = 255;
        bool IsWhite() const { return (r & g & b & a) == 255; }
    };
    // A triangle corner: target pixels, uv 0..1 over the whole picture, a colour that multiplies the texel.
    struct Corner {
        float x = 0, y = 0;
        float u = 0, v = 0;
        Rgba color;
    };

    // Copies `src` of the picture onto `dst` of the target, each target pixel taking the texel under
    // its centre (so a 1:1 copy is exact), the texel multiplied by `tint`; only pixels inside `clip`.
    static void Blit(const Target& target, const Box& clip, const Source& picture, const Box& src,
                     const Box& dst, Rgba tint, BlendMode blend);
    static void Fill(const Target& target, const Box& clip, const Box& rect, Rgba color, BlendMode blend);
    // Covers the pixels whose centres fall inside the triangle (an edge shared by two triangles belongs
    // to one of them). A null picture is white.
    static void Triangle(const Target& target, const Box& clip, const Source* picture,
                         const Corner corners[3], BlendMode blend);

    // Whether rows blend eight pixels at a time (AVX2, chosen at start where the processor has it)
    // rather than four; both give the same pixels. Switching on where the processor lacks it does
    // nothing; the state after the call is returned.
    static bool WideVectors();
    static bool SetWideVectors(bool on);

    static uint32_t Pack(Rgba c) {
        return static_cast<uint32_t>(c.a) << 24 | static_cast<uint32_t>(c.r) << 16 |
               static_cast<uint32_t>(c.g) << 8 | c.b;
    }
    static Rgba Unpack(uint32_t p) {
        return {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p),
                static_cast<uint8_t>(p >> 24)};
    }
};

} // namespace engine
