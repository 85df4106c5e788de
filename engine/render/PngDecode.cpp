/*
 * Runs libpng over PNG bytes held in memory and hands back either an SDL surface or a span image.
 * DecodePng checks the signature, sets up the libpng structs and calls Decode, which asks libpng
 * for four-byte BGRA rows and passes each one through Sink. Sink starts big pictures with alpha as
 * spans and moves them to a surface once they prove too full. Errors inside libpng come back by
 * long jump, so Reader and Sink belong to DecodePng, which cleans up on every outcome.
 */
#include "engine/render/PngDecode.h"

#include <SDL.h>
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

namespace engine {

namespace {

struct Reader {
    const png_byte* data;
    size_t size;
    size_t at;
    char message[256];
};

// `at` never passes `size`, so the subtraction cannot wrap, while adding `n` to `at` could
// overflow for a huge `n`.
void ReadBytes(png_structp png, png_bytep out, png_size_t n) {
    auto* r = static_cast<Reader*>(png_get_io_ptr(png));
    if (n > r->size - r->at) png_error(png, "the file ends early");
    std::memcpy(out, r->data + r->at, n);
    r->at += n;
}

// libpng requires that an error handler not return. The text is copied, cut to fit, before the
// jump abandons the stack frames it may live in.
void OnError(png_structp png, png_const_charp message) {
    auto* r = static_cast<Reader*>(png_get_error_ptr(png));
    std::snprintf(r->message, sizeof r->message, "%s", message);
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// ANDing the pixels keeps an alpha bit only if every pixel has it: alphas 0xff and 0x80 leave
// 0x80, so the row is not opaque.
bool RowOpaque(const uint32_t* row, int n) {
    uint32_t all = 0xffffffffu;
    for (int x = 0; x < n; ++x)
        all &= row[x];
    return (all >> 24) == 0xff;
}

// Where decoded rows go: straight into a surface, or into spans until they cover more than half of the
// picture, when the rows so far are written out into a surface and the rest follow them there.
struct Sink {
    int width = 0, height = 0;
    size_t total = 0;
    SDL_Surface* surface = nullptr;
    PixelBlock store; // the surface's pixels, for a big picture
    std::unique_ptr<SpanImage> spans;
    std::vector<uint32_t> row; // a span image's row being decoded
    bool opaque = true;

    // Every row of it is written: reused memory shows nothing of an earlier picture.
    bool MakeSurface() {
        surface = static_cast<SDL_Surface*>(NewPictureSurface(width, height, store));
        return surface != nullptr;
    }
    uint32_t* SurfaceRow(int y) const {
        return reinterpret_cast<uint32_t*>(static_cast<Uint8*>(surface->pixels) +
                                           static_cast<size_t>(y) * surface->pitch);
    }
    // Where row `y` is decoded to.
    uint32_t* RowFor(int y) { return spans ? row.data() : SurfaceRow(y); }
    // Row `y` is in its buffer; false when memory ran out.
    bool Done(int y) {
        uint32_t* r = RowFor(y);
        // Once one row fails, later rows are no longer scanned.
        if (opaque) opaque = RowOpaque(r, width);
        if (!spans) return true;
        spans->AddRow(r);
        // With a total of 1000 pixels, 500 covered stay as spans and 501 force the surface.
        if (spans->CoveredPixels() * 2 <= total) return true;
        if (!MakeSurface()) return false;
        // Row `y` is already in the spans, so the replay includes it. Dropping the spans
        // afterwards is what makes RowFor point later rows at the surface.
        for (int k = 0; k <= y; ++k)
            spans->ExpandRow(k, SurfaceRow(k));
        spans.reset();
        row = {};
        return true;
    }
};

// Everything libpng may jump out of lives in `r`, `sink` and the structs; no object with a destructor
// is made between setjmp and the last libpng call.
bool Decode(png_structp png, png_infop info, Reader& r, Sink& sink, size_t spanMinPixels, int maxSize,
            bool& handled) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, &r, ReadBytes);
    png_read_info(png, info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &colour, &interlace, nullptr, nullptr);
    // Interlaced rows arrive over several passes, which the single top-to-bottom loop below cannot
    // assemble.
    if (interlace != PNG_INTERLACE_NONE) {
        handled = false;
        return false;
    }
    if (w == 0 || h == 0 || w > static_cast<png_uint_32>(maxSize) || h > static_cast<png_uint_32>(maxSize)) {
        std::snprintf(r.message, sizeof r.message, "bad size %ux%u", static_cast<unsigned>(w),
                      static_cast<unsigned>(h));
        return false;
    }
    bool alpha = (colour & PNG_COLOR_MASK_ALPHA) != 0;
    if (depth == 16) png_set_strip_16(png);
    if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    // Transparency may sit in a tRNS chunk rather than the colour type. Setting `alpha` here also
    // keeps the opaque filler from being requested.
    if (png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_set_tRNS_to_alpha(png);
        alpha = true;
    }
    if (!(colour & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
    png_set_packing(png);
    png_set_bgr(png);
    if (!alpha) png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    // png_read_row writes this many bytes into a buffer of `w` 32-bit pixels, so any other size
    // must stop here.
    if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * 4) {
        std::snprintf(r.message, sizeof r.message, "unexpected row layout");
        return false;
    }
    sink.width = static_cast<int>(w);
    sink.height = static_cast<int>(h);
    sink.total = static_cast<size_t>(w) * h;
    if (alpha && sink.total >= spanMinPixels) {
        sink.spans = std::make_unique<SpanImage>(sink.width, sink.height);
        sink.row.resize(w);
    } else if (!sink.MakeSurface()) {
        std::snprintf(r.message, sizeof r.message, "out of memory");
        return false;
    }
    for (int y = 0; y < sink.height; ++y) {
        png_read_row(png, reinterpret_cast<png_bytep>(sink.RowFor(y)), nullptr);
        if (!sink.Done(y)) {
            std::snprintf(r.message, sizeof r.message, "out of memory");
            return false;
        }
    }
    // Reads through to the end chunk, so damage after the last row still fails the whole picture.
    png_read_end(png, nullptr);
    return true;
}

} // namespace

// `out` is written only on Decoded and `error` only on Failed.
PngStatus DecodePng(const void* data, size_t size, size_t spanMinPixels, int maxSize, DecodedPicture& out,
                    std::string& error) {
    if (!data || size < 8 || png_sig_cmp(static_cast<png_const_bytep>(data), 0, 8) != 0)
        return PngStatus::NotHandled;
    Reader r{static_cast<const png_byte*>(data), size, 0, {}};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r, OnError, OnWarning);
    if (!png) {
        error = "out of memory";
        return PngStatus::Failed;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "out of memory";
        return PngStatus::Failed;
    }
    Sink sink;
    bool handled = true;
    bool ok = false;
    try {
        ok = Decode(png, info, r, sink, spanMinPixels, maxSize, handled);
    } catch (const std::bad_alloc&) {
        std::snprintf(r.message, sizeof r.message, "out of memory");
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) {
        // The surface goes first because its pixels may belong to `sink.store`, which is released
        // when `sink` leaves scope.
        if (sink.surface) SDL_FreeSurface(sink.surface);
        if (!handled) return PngStatus::NotHandled;
        error = r.message[0] ? r.message : "cannot decode";
        return PngStatus::Failed;
    }
    if (sink.spans) sink.spans->Finish();
    out.surface = sink.surface;
    out.store = std::move(sink.store);
    out.spans = std::move(sink.spans);
    out.width = sink.width;
    out.height = sink.height;
    out.opaque = sink.opaque;
    return PngStatus::Decoded;
}

} // namespace engine
