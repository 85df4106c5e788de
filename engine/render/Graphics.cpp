#include "engine/render/Graphics.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/core/AppConfig.h"
#include "engine/core/Debug.h"
#include "engine/render/PixelBlock.h"
#include "engine/render/Rasterizer.h"

namespace engine {

namespace {

constexpr Uint32 kFormat = SDL_PIXELFORMAT_ARGB8888; // the format SDL's software blitters are fastest in
// Largest width or height in pixels. Init and Resize refuse more, while config values and window
// drags are clamped to it.
constexpr int kMaxSize = 16384;

// Each clip is stored already intersected with the one below it, so the last one is the whole
// effective clip. The texture pointer is not owned: the texture must live as long as its entry is
// on the stack.
struct TargetEntry {
    const Texture* texture = nullptr; // null: the screen
    std::vector<SDL_Rect> clips;
};

// One drawing call on the screen as a frame recorded it: a filled rectangle (clears too) or a mesh.
struct Command {
    bool mesh = false;
    BlendMode blend = BlendMode::Alpha;
    SDL_Rect clip{};                  // the clip in effect (the whole screen without one)
    SDL_Rect bounds{};                // every pixel the call can change, inside the clip
    SDL_Rect rect{};                  // a fill's pixels
    SDL_Color color{};                // a fill's colour
    const Texture* texture = nullptr; // a mesh's picture, kept alive by the frame until it is drawn
    uint64_t content = 0;             // what the picture held when the call was made
    uint32_t firstVertex = 0, vertexCount = 0;
    uint32_t firstIndex = 0, indexCount = 0; // no indices: the vertices taken three by three
    bool indexed = false;
    uint64_t hash = 0;
};

struct FrameLog {
    std::vector<Command> commands;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<std::shared_ptr<const Texture>> keep;
    void Reset() {
        commands.clear();
        vertices.clear();
        indices.clear();
        keep.clear();
    }
};

struct State {
    bool ready = false;
    bool headless = true;
    bool accelerated = false;
    // Headless: no SDL renderer; the rasteriser draws into surfaces (the screen's here, a render
    // target's in its texture) straight from the textures' own pixels.
    bool soft = false;
    SDL_Surface* screenSurface = nullptr;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* dummySurface = nullptr; // headless: the software renderer needs a surface to exist
    SDL_Texture* screen = nullptr;
    int width = 0, height = 0;
    float windowScale = 0.5f; // window pixels per screen pixel
    bool videoInited = false;
    uint64_t device = 0;
    std::vector<TargetEntry> targets{TargetEntry{}};
    std::shared_ptr<Texture> white;
    uint64_t drawCalls = 0;
    std::vector<SDL_Vertex> scratch;
    std::vector<int> pending; // triangles between blits (software renderer)
    bool warnedIndices = false;
    // Drawing only what changed (headless): the frame being recorded, the last composed one (compared,
    // never drawn), and whether the screen still holds exactly that one's pixels.
    bool fullRedraw = false;
    bool recording = false;
    FrameLog frame, last;
    bool lastOnScreen = false;
    Graphics::FrameDamage damage;
};

State& S() {
    static State* s = new State(); // outlives static textures released at exit
    return *s;
}

// Clamps, then rounds to nearest: 0.5 becomes 127.5 and so 128, and 1.7 becomes 255.
Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

SDL_BlendMode ToSdl(BlendMode b) {
    switch (b) {
    case BlendMode::Additive:
        return SDL_BLENDMODE_ADD;
    case BlendMode::None:
        return SDL_BLENDMODE_NONE;
    default:
        return SDL_BLENDMODE_BLEND;
    }
}

bool CreateScreen(int w, int h) {
    State& s = S();
    s.recording = false; // a frame recorded for the old size is dropped
    s.frame.Reset();
    s.lastOnScreen = false;
    if (s.soft) {
        if (s.screenSurface) SDL_FreeSurface(s.screenSurface);
        s.screenSurface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kFormat);
        if (!s.screenSurface) {
            Debug::LogError(std::string("Graphics: cannot create the screen: ") + SDL_GetError());
            return false;
        }
        SDL_FillRect(s.screenSurface, nullptr, 0xff000000u);
        s.width = w;
        s.height = h;
        return true;
    }
    if (s.screen) SDL_DestroyTexture(s.screen);
    s.screen = SDL_CreateTexture(s.renderer, kFormat, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!s.screen) {
        Debug::LogError(std::string("Graphics: cannot create the screen target: ") + SDL_GetError());
        return false;
    }
    s.width = w;
    s.height = h;
    SDL_SetRenderTarget(s.renderer, s.screen);
    SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
    SDL_RenderClear(s.renderer);
    return true;
}

SDL_Texture* TargetNative(const TargetEntry& e) {
    if (!e.texture) return S().screen;
    return static_cast<SDL_Texture*>(e.texture->NativeHandle());
}

void ApplyTarget() {
    State& s = S();
    if (s.soft) return; // the rasteriser reads the target and clip from the stack at each draw
    const TargetEntry& top = s.targets.back();
    // The target goes first because switching it in SDL also changes the clip, so a clip set
    // earlier would be lost.
    SDL_SetRenderTarget(s.renderer, TargetNative(top));
    if (top.clips.empty())
        SDL_RenderSetClipRect(s.renderer, nullptr);
    else
        SDL_RenderSetClipRect(s.renderer, &top.clips.back());
}

// Two triangles of `tri` (six vertex indices) that tile an axis-aligned rectangle with one colour and
// an unflipped, unrotated uv mapping, as a source and destination rectangle for a blit.
bool QuadAsBlit(const SDL_Vertex* v, const int* tri, int texW, int texH, SDL_Rect& src, SDL_Rect& dst) {
    int corner[4], n = 0, shared = 0;
    for (int i = 0; i < 6; ++i) {
        bool seen = false;
        for (int j = 0; j < n; ++j)
            if (corner[j] == tri[i]) seen = true;
        if (seen) {
            if (i >= 3) ++shared;
            continue;
        }
        if (n == 4) return false;
        corner[n++] = tri[i];
    }
    if (n != 4 || shared != 2) return false;
    const SDL_Vertex& c0 = v[static_cast<size_t>(corner[0])];
    float x0 = c0.position.x, x1 = x0, y0 = c0.position.y, y1 = y0;
    for (int k : corner) {
        const SDL_Vertex& c = v[static_cast<size_t>(k)];
        if (std::memcmp(&c.color, &c0.color, sizeof c.color) != 0) return false;
        x0 = std::min(x0, c.position.x), x1 = std::max(x1, c.position.x);
        y0 = std::min(y0, c.position.y), y1 = std::max(y1, c.position.y);
    }
    const float eps = 1e-3f;
    if (x1 - x0 < eps || y1 - y0 < eps) return false;
    float u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    bool diagonal[4];
    for (int i = 0; i < 4; ++i) {
        const SDL_Vertex& c = v[static_cast<size_t>(corner[i])];
        bool left = std::abs(c.position.x - x0) < eps, top = std::abs(c.position.y - y0) < eps;
        if (!left && std::abs(c.position.x - x1) >= eps) return false;
        if (!top && std::abs(c.position.y - y1) >= eps) return false;
        (left ? u0 : u1) = c.tex_coord.x;
        (top ? v0 : v1) = c.tex_coord.y;
        diagonal[i] = left == top;
    }
    // Every corner once, each edge's uv agreeing, the shared pair being a diagonal (else the two
    // triangles overlap and leave a gap).
    int corners = 0;
    for (int i = 0; i < 4; ++i) {
        const SDL_Vertex& c = v[static_cast<size_t>(corner[i])];
        bool left = std::abs(c.position.x - x0) < eps, top = std::abs(c.position.y - y0) < eps;
        corners |= 1 << ((left ? 0 : 1) + (top ? 0 : 2));
        if (std::abs(c.tex_coord.x - (left ? u0 : u1)) > 1e-5f) return false;
        if (std::abs(c.tex_coord.y - (top ? v0 : v1)) > 1e-5f) return false;
    }
    if (corners != 0xf || u1 <= u0 || v1 <= v0) return false;
    auto index = [&](int id) {
        for (int i = 0; i < 4; ++i)
            if (corner[i] == id) return i;
        return 0;
    };
    int a = -1, b = -1;
    for (int i = 3; i < 6; ++i)
        for (int j = 0; j < 3; ++j)
            if (tri[i] == tri[j]) (a < 0 ? a : b) = index(tri[i]);
    if (a < 0 || b < 0 || diagonal[a] != diagonal[b]) return false;
    // Pixel centres inside the rectangle, as the triangle rasteriser covers them.
    dst.x = static_cast<int>(std::lround(x0));
    dst.y = static_cast<int>(std::lround(y0));
    dst.w = static_cast<int>(std::lround(x1)) - dst.x;
    dst.h = static_cast<int>(std::lround(y1)) - dst.y;
    src.x = static_cast<int>(std::lround(u0 * texW));
    src.y = static_cast<int>(std::lround(v0 * texH));
    src.w = static_cast<int>(std::lround(u1 * texW)) - src.x;
    src.h = static_cast<int>(std::lround(v1 * texH)) - src.y;
    return src.w > 0 && src.h > 0 && src.x >= 0 && src.y >= 0 && src.x + src.w <= texW &&
           src.y + src.h <= texH;
}

// Walks a mesh's triangles (indexed or not, a trailing partial triangle dropped): each pair that
// QuadAsBlit takes for a rectangle goes to `blit(src, dst, colour, first)`, every other triangle to
// `triangle(a, b, c, first)` with its vertex indices, in the mesh's order; `first` is where the step
// starts in the index list (the vertex list without indices).
template <class Blit, class Triangle>
void WalkQuads(const SDL_Vertex* v, int vertexCount, const int* indices, int indexCount, int texW, int texH,
               Blit&& blit, Triangle&& triangle) {
    const int count = indices ? indexCount - indexCount % 3 : vertexCount - vertexCount % 3;
    auto at = [&](int i) { return indices ? indices[i] : i; };
    for (int i = 0; i < count;) {
        if (i + 6 <= count) {
            int tri[6];
            for (int k = 0; k < 6; ++k)
                tri[k] = at(i + k);
            SDL_Rect src, dst;
            if (QuadAsBlit(v, tri, texW, texH, src, dst)) {
                blit(src, dst, v[static_cast<size_t>(tri[0])].color, i);
                i += 6;
                continue;
            }
        }
        triangle(at(i), at(i + 1), at(i + 2), i);
        i += 3;
    }
}

// The headless device's view of the current target, its clip and a texture's pixels.
Rasterizer::Target SoftTarget() {
    State& s = S();
    const TargetEntry& top = s.targets.back();
    auto* surf = top.texture ? static_cast<SDL_Surface*>(top.texture->PixelSurface()) : s.screenSurface;
    // Without a surface the result has null pixels, which DrawSoft and ReadPixels test before
    // touching memory.
    if (!surf) return {};
    // SDL's pitch is in bytes and the stride in 32-bit pixels, hence the division by 4. It can
    // exceed the width, so rows must be stepped by stride.
    return {static_cast<uint32_t*>(surf->pixels), surf->w, surf->h, surf->pitch / 4};
}

Rasterizer::Box SoftClip(const Rasterizer::Target& t) {
    const TargetEntry& top = S().targets.back();
    if (top.clips.empty()) return {0, 0, t.width, t.height};
    const SDL_Rect& c = top.clips.back();
    return {c.x, c.y, c.w, c.h};
}

bool SoftSource(const Texture* texture, Rasterizer::Source& out) {
    out = {};
    if (const SpanImage* spans = texture->spanImage()) {
        out.width = spans->width();
        out.height = spans->height();
        out.spans = spans;
        return true;
    }
    auto* surf = static_cast<SDL_Surface*>(texture->PixelSurface());
    if (!surf) return false;
    out.pixels = static_cast<const uint32_t*>(surf->pixels);
    out.width = surf->w;
    out.height = surf->h;
    out.stride = surf->pitch / 4;
    out.scaled = texture->scaledRows();
    return true;
}

Rasterizer::Rgba ToRgba(const SDL_Color& c) {
    return {c.r, c.g, c.b, c.a};
}

SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // Rectangles that do not meet give a zero size, not a negative one: 0..10 against 20..30
    // yields x = 20, w = 0.
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

SDL_Rect WholeTarget() {
    return {0, 0, Graphics::TargetWidth(), Graphics::TargetHeight()};
}

SDL_Rect CurrentClip() {
    const TargetEntry& top = S().targets.back();
    return top.clips.empty() ? WholeTarget() : top.clips.back();
}

bool Empty(const SDL_Rect& r) {
    return r.w <= 0 || r.h <= 0;
}

// The headless device's drawing of a mesh's converted vertices, only inside `clip`.
void SoftMesh(const Rasterizer::Target& target, const Rasterizer::Box& clip, const Texture* texture,
              const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount,
              BlendMode blend) {
    Rasterizer::Source picture;
    if (!target.pixels || !SoftSource(texture, picture)) return;
    // Axis-aligned, evenly tinted quads (tiles, sprites, images, glyphs: most of a frame) are copies.
    WalkQuads(
        vertices, vertexCount, indices, indexCount, texture->width(), texture->height(),
        [&](const SDL_Rect& src, const SDL_Rect& dst, const SDL_Color& c, int) {
            Rasterizer::Blit(target, clip, picture, {src.x, src.y, src.w, src.h},
                             {dst.x, dst.y, dst.w, dst.h}, ToRgba(c), blend);
        },
        [&](int a, int b, int c, int) {
            Rasterizer::Corner corners[3];
            const int idx[3] = {a, b, c};
            for (int k = 0; k < 3; ++k) {
                const SDL_Vertex& v = vertices[idx[k]];
                corners[k] = {v.position.x, v.position.y, v.tex_coord.x, v.tex_coord.y, ToRgba(v.color)};
            }
            Rasterizer::Triangle(target, clip, &picture, corners, blend);
        });
}

Rasterizer::Box ToBox(const SDL_Rect& r) {
    return {r.x, r.y, r.w, r.h};
}

// A recorded call drawn onto the screen, only inside `clip`.
void Replay(const FrameLog& log, const Command& c, const SDL_Rect& clip) {
    SDL_Surface* screen = S().screenSurface;
    if (!screen) return;
    Rasterizer::Target t{static_cast<uint32_t*>(screen->pixels), screen->w, screen->h, screen->pitch / 4};
    if (!c.mesh) {
        Rasterizer::Fill(t, ToBox(clip), ToBox(c.rect), ToRgba(c.color), c.blend);
        return;
    }
    SoftMesh(t, ToBox(clip), c.texture, log.vertices.data() + c.firstVertex, static_cast<int>(c.vertexCount),
             c.indexed ? log.indices.data() + c.firstIndex : nullptr, static_cast<int>(c.indexCount),
             c.blend);
}

// The pixels whose centres the vertices at index positions first..first+count can cover, with a pixel
// to spare for rounding, inside `clip`.
SDL_Rect PixelsOf(const SDL_Vertex* v, const int* indices, int first, int count, const SDL_Rect& clip) {
    float x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    for (int i = first; i < first + count; ++i) {
        const SDL_FPoint& p = v[indices ? indices[i] : i].position;
        if (i == first) {
            x0 = x1 = p.x;
            y0 = y1 = p.y;
        }
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    if (count <= 0) return {};
    if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1))
        return clip; // a point off every scale: whatever the rasteriser makes of it
    auto lo = [](float f) { return static_cast<int>(std::clamp(std::floor(f) - 1.f, -1e8f, 1e8f)); };
    auto hi = [](float f) { return static_cast<int>(std::clamp(std::ceil(f) + 1.f, -1e8f, 1e8f)); };
    return Intersect({lo(x0), lo(y0), hi(x1) - lo(x0), hi(y1) - lo(y0)}, clip);
}

uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h * 0xff51afd7ed558ccdull;
}

uint64_t MixBytes(uint64_t h, const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = Mix(h, w);
    }
    uint64_t tail = 0;
    if (size > i) std::memcpy(&tail, p + i, size - i); // an empty list may have no storage at all
    return Mix(h, tail ^ size);
}

uint64_t HashOf(const FrameLog& log, const Command& c) {
    uint64_t h = Mix(c.mesh ? 1 : 2, static_cast<uint64_t>(c.blend));
    h = MixBytes(h, &c.clip, sizeof c.clip);
    h = MixBytes(h, &c.rect, sizeof c.rect);
    h = MixBytes(h, &c.color, sizeof c.color);
    h = Mix(h, c.content);
    h = Mix(h, c.indexed);
    h = MixBytes(h, log.vertices.data() + c.firstVertex, c.vertexCount * sizeof(SDL_Vertex));
    return MixBytes(h, log.indices.data() + c.firstIndex, c.indexCount * sizeof(int));
}

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

bool SameBytes(const void* a, const void* b, size_t size) {
    return size == 0 || std::memcmp(a, b, size) == 0; // an empty list may have no storage at all
}

// Whether two recorded calls change the same pixels the same way.
bool SameCall(const FrameLog& la, const Command& a, const FrameLog& lb, const Command& b) {
    if (a.hash != b.hash || a.mesh != b.mesh || a.blend != b.blend || !SameRect(a.clip, b.clip) ||
        !SameRect(a.bounds, b.bounds))
        return false;
    if (!a.mesh) return SameRect(a.rect, b.rect) && std::memcmp(&a.color, &b.color, sizeof a.color) == 0;
    return a.content == b.content && a.indexed == b.indexed && a.vertexCount == b.vertexCount &&
           a.indexCount == b.indexCount &&
           SameBytes(la.vertices.data() + a.firstVertex, lb.vertices.data() + b.firstVertex,
                     a.vertexCount * sizeof(SDL_Vertex)) &&
           SameBytes(la.indices.data() + a.firstIndex, lb.indices.data() + b.firstIndex,
                     a.indexCount * sizeof(int));
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    if (Empty(a)) return b;
    if (Empty(b)) return a;
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

int64_t Area(const SDL_Rect& r) {
    return Empty(r) ? 0 : static_cast<int64_t>(r.w) * r.h;
}

// Rectangles that cover every pixel in `add`, without overlaps: touching or overlapping rectangles are
// joined, and past a handful the pair that wastes least is joined.
class Damage {
public:
    void Add(SDL_Rect r) {
        if (Empty(r)) return;
        for (size_t i = 0; i < _rects.size();) {
            if (Touch(_rects[i], r)) {
                r = Union(r, _rects[i]);
                _rects.erase(_rects.begin() + static_cast<std::ptrdiff_t>(i));
                i = 0; // the grown rectangle may reach one that was checked already
            } else {
                ++i;
            }
        }
        _rects.push_back(r);
        while (_rects.size() > kMaxRects)
            JoinCheapest();
    }
    const std::vector<SDL_Rect>& Rects() const { return _rects; }
    int64_t Pixels() const {
        int64_t n = 0;
        for (const SDL_Rect& r : _rects)
            n += Area(r);
        return n;
    }

private:
    static constexpr size_t kMaxRects = 12;
    static bool Touch(const SDL_Rect& a, const SDL_Rect& b) {
        return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
    }
    void JoinCheapest() {
        size_t bi = 0, bj = 1;
        int64_t best = -1;
        for (size_t i = 0; i < _rects.size(); ++i)
            for (size_t j = i + 1; j < _rects.size(); ++j) {
                int64_t waste = Area(Union(_rects[i], _rects[j])) - Area(_rects[i]) - Area(_rects[j]);
                if (best < 0 || waste < best) best = waste, bi = i, bj = j;
            }
        SDL_Rect joined = Union(_rects[bi], _rects[bj]);
        _rects.erase(_rects.begin() + static_cast<std::ptrdiff_t>(bj));
        _rects.erase(_rects.begin() + static_cast<std::ptrdiff_t>(bi));
        Add(joined);
    }
    std::vector<SDL_Rect> _rects;
};

// Pairs two sequences in order, as an edit between them: a common head and tail, then each item of
// `a` with the next equal item of `b` (one inserted or dropped item is seen as such; past that, a
// short reach ahead). `change(i, j)` may take an unequal pair as one item changed in place (false:
// refused). What stays unpaired goes to `added(i)` and `dropped(j)`.
template <class Same, class Change, class Added, class Dropped>
void Align(size_t n, size_t m, Same same, Change change, Added added, Dropped dropped) {
    size_t head = 0;
    while (head < n && head < m && same(head, head))
        ++head;
    size_t tail = 0;
    while (tail < n - head && tail < m - head && same(n - 1 - tail, m - 1 - tail))
        ++tail;
    constexpr size_t kReach = 48;
    const size_t aEnd = n - tail, bEnd = m - tail;
    size_t j = head;
    for (size_t i = head; i < aEnd; ++i) {
        if (j < bEnd && same(i, j)) {
            ++j;
            continue;
        }
        if (j < bEnd && i + 1 < aEnd && same(i + 1, j)) {
            added(i);
            continue;
        }
        if (j + 1 < bEnd && same(i, j + 1)) {
            dropped(j);
            j += 2;
            continue;
        }
        if (j < bEnd && change(i, j)) {
            ++j;
            continue;
        }
        size_t k = j;
        while (k < bEnd && k < j + kReach && !same(i, k))
            ++k;
        if (k < bEnd && k < j + kReach) {
            for (; j < k; ++j)
                dropped(j);
            j = k + 1;
        } else {
            added(i);
        }
    }
    for (; j < bEnd; ++j)
        dropped(j);
}

// The steps a recorded mesh is drawn in (WalkQuads'): where each starts in the index list and how
// many index positions it spans.
struct MeshStep {
    int first = 0, count = 0;
};

// WalkQuads over a recorded mesh; `picture` is the call's texture (alive: the current frame's, which
// the last frame's call shares).
template <class Blit, class Triangle>
void WalkRecorded(const FrameLog& log, const Command& c, const Texture* picture, Blit&& blit,
                  Triangle&& triangle) {
    WalkQuads(log.vertices.data() + c.firstVertex, static_cast<int>(c.vertexCount),
              c.indexed ? log.indices.data() + c.firstIndex : nullptr, static_cast<int>(c.indexCount),
              picture->width(), picture->height(), blit, triangle);
}

std::vector<MeshStep> StepsOf(const FrameLog& log, const Command& c, const Texture* picture) {
    std::vector<MeshStep> steps;
    WalkRecorded(
        log, c, picture,
        [&](const SDL_Rect&, const SDL_Rect&, const SDL_Color&, int first) {
            steps.push_back({first, 6});
        },
        [&](int, int, int, int first) {
            steps.push_back({first, 3});
        });
    return steps;
}

// Two meshes alike but for their vertices (the same picture, blend and clip) differ only where their
// drawing steps do: a step's pixels depend on nothing but its own vertices.
bool SameHeader(const Command& a, const Command& b) {
    return a.mesh && b.mesh && a.blend == b.blend && SameRect(a.clip, b.clip) && a.content == b.content &&
           a.indexed == b.indexed;
}

void MeshDifferences(const FrameLog& la, const Command& a, const FrameLog& lb, const Command& b,
                     Damage& out) {
    // The same content is the same texture, and `a`'s is kept alive by this frame.
    const std::vector<MeshStep> sa = StepsOf(la, a, a.texture), sb = StepsOf(lb, b, a.texture);
    const SDL_Vertex* va = la.vertices.data() + a.firstVertex;
    const SDL_Vertex* vb = lb.vertices.data() + b.firstVertex;
    const int* ia = a.indexed ? la.indices.data() + a.firstIndex : nullptr;
    const int* ib = b.indexed ? lb.indices.data() + b.firstIndex : nullptr;
    auto vertexA = [&](int pos) -> const SDL_Vertex& { return va[ia ? ia[pos] : pos]; };
    auto vertexB = [&](int pos) -> const SDL_Vertex& { return vb[ib ? ib[pos] : pos]; };
    Align(
        sa.size(), sb.size(),
        [&](size_t i, size_t j) {
            if (sa[i].count != sb[j].count) return false;
            for (int k = 0; k < sa[i].count; ++k)
                if (std::memcmp(&vertexA(sa[i].first + k), &vertexB(sb[j].first + k), sizeof(SDL_Vertex)) !=
                    0)
                    return false;
            return true;
        },
        [](size_t, size_t) { return false; },
        [&](size_t i) { out.Add(PixelsOf(va, ia, sa[i].first, sa[i].count, a.clip)); },
        [&](size_t j) { out.Add(PixelsOf(vb, ib, sb[j].first, sb[j].count, b.clip)); });
}

// Where the frame's calls differ from the last frame's: the pixels of every call (or step of a mesh)
// of either frame that the other has not in the same order. The calls that pair up draw the same on
// every pixel they cover, so every other pixel keeps the last frame's value.
void Differences(const FrameLog& now, const FrameLog& before, Damage& out) {
    const auto& a = now.commands;
    const auto& b = before.commands;
    Align(
        a.size(), b.size(), [&](size_t i, size_t j) { return SameCall(now, a[i], before, b[j]); },
        [&](size_t i, size_t j) {
            if (!SameHeader(a[i], b[j])) return false;
            MeshDifferences(now, a[i], before, b[j], out);
            return true;
        },
        [&](size_t i) { out.Add(a[i].bounds); }, [&](size_t j) { out.Add(b[j].bounds); });
}

bool EnvFullRedraw() {
    const char* v = std::getenv("VT_FULL_REDRAW");
    return v && *v && std::strcmp(v, "0") != 0;
}

// A rectangle where a recorded call paints over whatever lay beneath it: every pixel takes the call's
// own value, so nothing drawn there before it shows.
struct Cover {
    size_t command = 0;
    SDL_Rect rect{};
};

// The covers of the frame's calls, in their order: fills of an opaque colour, and the copies of a
// mesh's axis-aligned quads of an opaque picture tinted with full alpha, each inside its clip.
// Additive calls, translucent tints and pictures, and turned or skewed triangles cover nothing.
std::vector<Cover> CoversOf(const FrameLog& log) {
    std::vector<Cover> covers;
    for (size_t i = 0; i < log.commands.size(); ++i) {
        const Command& c = log.commands[i];
        if (c.blend == BlendMode::Additive) continue;
        if (!c.mesh) {
            if (c.color.a == 255 && !Empty(c.bounds)) covers.push_back({i, c.bounds});
            continue;
        }
        Rasterizer::Source picture;
        if (!c.texture->isOpaque() || !SoftSource(c.texture, picture)) continue;
        WalkRecorded(
            log, c, c.texture,
            [&](const SDL_Rect&, const SDL_Rect& dst, const SDL_Color& tint, int) {
                SDL_Rect r = Intersect(dst, c.clip);
                if (tint.a == 255 && !Empty(r)) covers.push_back({i, r});
            },
            [](int, int, int, int) {});
    }
    return covers;
}

// `region` less the rectangles of `covers`, as rectangles that do not overlap (a cut leaves at most four:
// the bands above and below the cover and the pieces either side of it). Past a handful of pieces the
// rest is left whole: drawing a hidden pixel changes nothing, it only costs.
void Uncovered(const SDL_Rect& region, const std::vector<SDL_Rect>& covers, std::vector<SDL_Rect>& out) {
    constexpr size_t kMaxPieces = 16;
    out.assign(1, region);
    std::vector<SDL_Rect> next;
    for (const SDL_Rect& cover : covers) {
        next.clear();
        for (const SDL_Rect& p : out) {
            SDL_Rect hit = Intersect(p, cover);
            if (Empty(hit)) {
                next.push_back(p);
                continue;
            }
            const int px1 = p.x + p.w, py1 = p.y + p.h, hx1 = hit.x + hit.w, hy1 = hit.y + hit.h;
            if (hit.y > p.y) next.push_back({p.x, p.y, p.w, hit.y - p.y});
            if (hy1 < py1) next.push_back({p.x, hy1, p.w, py1 - hy1});
            if (hit.x > p.x) next.push_back({p.x, hit.y, hit.x - p.x, hit.h});
            if (hx1 < px1) next.push_back({hx1, hit.y, px1 - hx1, hit.h});
        }
        if (next.size() > kMaxPieces) break;
        out.swap(next);
        if (out.empty()) break;
    }
}

// The frame's calls drawn inside `area`, each only where no later call covers it (`covers`: the
// frame's, none to draw every call whole); returns the pixels of the calls left undrawn.
int64_t DrawArea(const FrameLog& log, const std::vector<Cover>& covers, const SDL_Rect& area) {
    struct Piece {
        size_t command;
        SDL_Rect clip;
    };
    std::vector<Piece> pieces;
    std::vector<SDL_Rect> above, visible;
    int64_t hidden = 0;
    size_t k = covers.size();
    // Back to front, gathering the covers of the calls above; then drawn front to back.
    for (size_t i = log.commands.size(); i-- > 0;) {
        const Command& c = log.commands[i];
        const SDL_Rect drawn = Intersect(c.bounds, area);
        if (!Empty(drawn)) {
            const SDL_Rect clip = Intersect(c.clip, area);
            Uncovered(clip, above, visible);
            int64_t shown = 0;
            for (const SDL_Rect& r : visible) {
                const int64_t n = Area(Intersect(r, drawn));
                if (n == 0) continue;
                shown += n;
                pieces.push_back({i, r});
            }
            hidden += Area(drawn) - shown;
        }
        for (; k > 0 && covers[k - 1].command == i; --k) {
            SDL_Rect r = Intersect(covers[k - 1].rect, area);
            if (!Empty(r)) above.push_back(r);
        }
    }
    for (size_t p = pieces.size(); p-- > 0;)
        Replay(log, log.commands[pieces[p].command], pieces[p].clip);
    return hidden;
}

// The frame stops recording and what it recorded is drawn; the screen then holds this frame's
// pixels for the next one to compare with.
void Compose() {
    State& s = S();
    if (!s.recording) return;
    s.recording = false;
    SDL_Rect whole{0, 0, s.width, s.height};
    Damage damage;
    bool full = s.fullRedraw || !s.lastOnScreen;
    if (!full) {
        Differences(s.frame, s.last, damage);
        // Past half the screen, drawing it all costs about the same and checks no rectangles.
        full = damage.Pixels() * 2 > Area(whole);
    }
    std::vector<SDL_Rect> redraw = full ? std::vector<SDL_Rect>{whole} : damage.Rects();
    // Each call keeps its own clip within the area, so a whole-screen redraw is exactly the calls as
    // they were made, less what later opaque calls paint over. The switch draws every call whole; a
    // frame with nothing to redraw (a level at rest) looks for no covers.
    const std::vector<Cover> covers =
        s.fullRedraw || redraw.empty() ? std::vector<Cover>{} : CoversOf(s.frame);
    int64_t hidden = 0;
    for (const SDL_Rect& area : redraw)
        hidden += DrawArea(s.frame, covers, area);
    s.damage = {true, full, static_cast<int>(redraw.size()), full ? Area(whole) : damage.Pixels(), hidden};
    std::swap(s.frame, s.last);
    s.frame.Reset();
    s.last.keep.clear(); // compared only: its pictures may go
    s.lastOnScreen = true;
}

// The screen was drawn on outside a recorded frame: the next frame cannot build on it.
void ScreenTouched() {
    S().lastOnScreen = false;
}

// Whether the next call on the current target goes into the recorded frame. A call into a render
// target marks its picture as changed; one into a picture the frame already showed first draws the
// frame so far, since the recorded calls must show the picture as it was.
bool Recording() {
    State& s = S();
    const TargetEntry& top = s.targets.back();
    if (!top.texture) {
        if (s.recording) return true;
        ScreenTouched();
        return false;
    }
    if (s.recording)
        for (const Command& c : s.frame.commands)
            if (c.texture == top.texture) {
                Compose();
                ScreenTouched();
                break;
            }
    return false;
}

void RecordFill(const SDL_Rect& rect, const SDL_Color& color, BlendMode blend) {
    State& s = S();
    Command c;
    c.blend = blend;
    c.clip = CurrentClip();
    c.rect = rect;
    c.color = color;
    c.bounds = Intersect(rect, c.clip);
    c.hash = HashOf(s.frame, c);
    s.frame.commands.push_back(c);
}

// A mesh of the converted vertices (State::scratch) joins the frame; false when its picture cannot be
// kept (then it is drawn at once).
bool RecordMesh(const Texture* texture, int vertexCount, const int* indices, int indexCount,
                BlendMode blend) {
    State& s = S();
    std::shared_ptr<const Texture> keep = texture->weak_from_this().lock();
    if (!keep) return false;
    Command c;
    c.mesh = true;
    c.blend = blend;
    c.clip = CurrentClip();
    c.texture = texture;
    c.content = texture->contentId();
    c.firstVertex = static_cast<uint32_t>(s.frame.vertices.size());
    c.vertexCount = static_cast<uint32_t>(vertexCount);
    c.indexed = indices != nullptr;
    c.firstIndex = static_cast<uint32_t>(s.frame.indices.size());
    c.indexCount = indices ? static_cast<uint32_t>(indexCount) : 0;
    s.frame.vertices.insert(s.frame.vertices.end(), s.scratch.begin(), s.scratch.begin() + vertexCount);
    if (indices) s.frame.indices.insert(s.frame.indices.end(), indices, indices + indexCount);
    c.bounds = PixelsOf(s.scratch.data(), indices, 0, indices ? indexCount : vertexCount, c.clip);
    c.hash = HashOf(s.frame, c);
    s.frame.commands.push_back(c);
    s.frame.keep.push_back(std::move(keep));
    return true;
}

} // namespace

Graphics::Options Graphics::OptionsFromConfig(bool headless) {
    Options o;
    o.headless = headless;
    o.width = std::clamp(AppConfig::GetInt("window.width", 1080), 16, kMaxSize);
    o.height = std::clamp(AppConfig::GetInt("window.height", 1920), 16, kMaxSize);
    o.vsync = AppConfig::GetBool("window.vsync", true);
    o.fullRedraw = AppConfig::GetBool("render.fullRedraw", false);
    return o;
}

bool Graphics::Init(const Options& options) {
    State& s = S();
    if (s.ready) Shutdown();
    if (options.width <= 0 || options.height <= 0 || options.width > kMaxSize || options.height > kMaxSize) {
        Debug::LogError("Graphics: bad screen size " + std::to_string(options.width) + "x" +
                        std::to_string(options.height));
        return false;
    }
    const int poolMB =
        AppConfig::GetInt("render.picturePoolMB", static_cast<int>(PixelPool::kDefaultCapBytes >> 20));
    PixelPool::SetCap(static_cast<size_t>(std::clamp(poolMB, 0, 16384)) << 20);
    s.headless = options.headless;
    s.fullRedraw = options.fullRedraw || EnvFullRedraw();
    s.recording = false;
    s.lastOnScreen = false;
    s.frame.Reset();
    s.last.Reset();
    s.damage = {};
    s.accelerated = false;
    s.soft = options.headless;
    if (!options.headless) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Debug::LogError(std::string("Graphics: cannot start video: ") + SDL_GetError());
            return false;
        }
        s.videoInited = true;
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        // Half size, smaller still when the display is short, so the whole phone screen is visible.
        float scale = 0.5f;
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0)
            scale = std::min(scale, usable.h * 0.92f / static_cast<float>(options.height));
        s.windowScale = std::max(scale, 0.1f);
        int ww = std::max(1, static_cast<int>(std::lround(options.width * s.windowScale)));
        int wh = std::max(1, static_cast<int>(std::lround(options.height * s.windowScale)));
        s.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww,
                                    wh, SDL_WINDOW_RESIZABLE);
        if (!s.window) {
            Debug::LogError(std::string("Graphics: cannot open the window: ") + SDL_GetError());
            Shutdown();
            return false;
        }
        Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
        if (options.vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
        s.renderer = SDL_CreateRenderer(s.window, -1, flags);
        if (s.renderer) {
            s.accelerated = true;
        } else {
            Debug::LogWarning(std::string("Graphics: no accelerated renderer (") + SDL_GetError() +
                              "), drawing in software");
            s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        }
    }
    if (!s.soft && !s.renderer) {
        Debug::LogError(std::string("Graphics: cannot create a renderer: ") + SDL_GetError());
        Shutdown();
        return false;
    }
    ++s.device;
    s.ready = true;
    s.targets.assign(1, TargetEntry{});
    if (!CreateScreen(options.width, options.height)) {
        Shutdown();
        return false;
    }
    ApplyTarget();
    return true;
}

void Graphics::Shutdown() {
    State& s = S();
    s.ready = false;
    ++s.device; // every texture handle of this device is now stale
    // The renderer frees the textures made on it.
    if (s.renderer) SDL_DestroyRenderer(s.renderer);
    s.renderer = nullptr;
    s.screen = nullptr;
    if (s.window) SDL_DestroyWindow(s.window);
    s.window = nullptr;
    if (s.dummySurface) SDL_FreeSurface(s.dummySurface);
    s.dummySurface = nullptr;
    if (s.screenSurface) SDL_FreeSurface(s.screenSurface);
    s.screenSurface = nullptr;
    s.soft = false;
    s.recording = false;
    s.lastOnScreen = false;
    s.frame.Reset();
    s.last.Reset();
    if (s.videoInited) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    s.videoInited = false;
    s.targets.assign(1, TargetEntry{});
    s.width = s.height = 0;
    PixelPool::Clear(); // what pictures freed later still goes to the pool, up to its cap
}

bool Graphics::IsReady() {
    return S().ready;
}
bool Graphics::IsHeadless() {
    return S().headless;
}
int Graphics::ScreenWidth() {
    return S().width;
}
int Graphics::ScreenHeight() {
    return S().height;
}
uint64_t Graphics::DeviceGeneration() {
    return S().device;
}
void* Graphics::NativeRenderer() {
    // Null when headless as well, since that path has no SDL renderer.
    return S().ready ? S().renderer : nullptr;
}
uint64_t Graphics::DrawCallsThisFrame() {
    return S().drawCalls;
}

void Graphics::SetFullRedraw(bool on) {
    S().fullRedraw = on;
}

bool Graphics::FullRedraw() {
    return S().fullRedraw;
}

Graphics::FrameDamage Graphics::LastFrameDamage() {
    return S().damage;
}

void Graphics::MarkTargetChanged() {
    const Texture* t = S().targets.back().texture;
    if (t) t->_content = Texture::NewContentId();
}

// Sends the stack's top target and clip to SDL again, for use after something else has changed
// them on the renderer.
void Graphics::RestoreTarget() {
    if (S().ready) ApplyTarget();
}

// Takes screen pixels; the window gets that size times windowScale. A real change empties the
// target stack and starts a fresh black screen, while an equal size returns early and keeps the
// picture.
void Graphics::Resize(int width, int height) {
    State& s = S();
    if (!s.ready) return;
    if (width <= 0 || height <= 0 || width > kMaxSize || height > kMaxSize) {
        Debug::LogError("Graphics: bad screen size " + std::to_string(width) + "x" + std::to_string(height));
        return;
    }
    if (width == s.width && height == s.height) return;
    if (s.window) {
        SDL_SetWindowSize(s.window, std::max(1, static_cast<int>(std::lround(width * s.windowScale))),
                          std::max(1, static_cast<int>(std::lround(height * s.windowScale))));
    }
    s.targets.assign(1, TargetEntry{});
    CreateScreen(width, height);
    ApplyTarget();
}

// Dragging the window changes the screen's resolution, not its stretch: at scale 0.5 a 600 pixel
// wide window gives a 1200 pixel wide screen.
void Graphics::OnWindowResized() {
    State& s = S();
    if (!s.ready || !s.window) return;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(s.window, &ww, &wh);
    if (ww <= 0 || wh <= 0) return;
    int w = std::clamp(static_cast<int>(std::lround(ww / s.windowScale)), 16, kMaxSize);
    int h = std::clamp(static_cast<int>(std::lround(wh / s.windowScale)), 16, kMaxSize);
    // At scale 0.5, Resize to 1080 makes a 540 pixel window, which reads back as 1080 here, so its
    // own change does not wipe the screen again.
    if (w == s.width && h == s.height) return;
    s.targets.assign(1, TargetEntry{});
    CreateScreen(w, h);
    ApplyTarget();
}

Vec2 Graphics::WindowToScreen(float x, float y) {
    State& s = S();
    if (!s.window) return {x, y};
    int ww = 0, wh = 0;
    SDL_GetWindowSize(s.window, &ww, &wh);
    if (ww <= 0 || wh <= 0) return {x, y};
    // Uses the actual size ratio instead of windowScale, so it holds when rounding or clamping
    // made the two differ. With a 540 wide window on a 1080 wide screen, x = 100 becomes 200.
    return {x * s.width / ww, y * s.height / wh};
}

void Graphics::BeginFrame(Color clear) {
    State& s = S();
    if (!s.ready) return;
    if (s.targets.size() != 1 || !s.targets[0].clips.empty())
        Debug::LogWarning("Graphics: a render target or clip rect was left pushed last frame");
    Compose(); // a frame begun and never ended
    s.targets.assign(1, TargetEntry{});
    s.drawCalls = 0;
    ApplyTarget();
    s.recording = s.soft;
    if (!s.recording) s.damage = {};
    Clear(clear);
}

void Graphics::EndFrame() {
    if (S().ready) Compose();
}

void Graphics::Present() {
    State& s = S();
    if (!s.ready) return;
    Compose();
    if (s.window) {
        SDL_SetRenderTarget(s.renderer, nullptr);
        SDL_RenderSetClipRect(s.renderer, nullptr);
        SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
        SDL_RenderClear(s.renderer);
        SDL_SetTextureBlendMode(s.screen, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(s.renderer, s.screen, nullptr, nullptr);
        SDL_RenderPresent(s.renderer);
    }
    s.targets.assign(1, TargetEntry{});
    ApplyTarget();
}

void Graphics::PushRenderTarget(Texture* target) {
    State& s = S();
    if (!s.ready) return;
    if (target && !target->isRenderTarget()) {
        Debug::LogError("Graphics: '" + target->name() + "' is not a render target");
        // A texture that cannot be drawn into is replaced by the screen, and an entry is still
        // pushed, so the caller's matching PopRenderTarget stays balanced. Passing null pushes the
        // screen on purpose.
        target = nullptr;
    }
    s.targets.push_back(TargetEntry{target, {}});
    ApplyTarget();
}

void Graphics::PopRenderTarget() {
    State& s = S();
    if (!s.ready) return;
    if (s.targets.size() <= 1) {
        Debug::LogError("Graphics: PopRenderTarget without a pushed target");
        return;
    }
    s.targets.pop_back();
    ApplyTarget();
}

int Graphics::TargetWidth() {
    const TargetEntry& top = S().targets.back();
    return top.texture ? top.texture->width() : S().width;
}

int Graphics::TargetHeight() {
    const TargetEntry& top = S().targets.back();
    return top.texture ? top.texture->height() : S().height;
}

void Graphics::Clear(Color c) {
    State& s = S();
    if (!s.ready) return;
    if (s.soft) {
        const SDL_Color color{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
        if (Recording()) return RecordFill(WholeTarget(), color, BlendMode::None);
        MarkTargetChanged();
        Rasterizer::Target t = SoftTarget();
        Rasterizer::Fill(t, SoftClip(t), {0, 0, t.width, t.height}, ToRgba(color), BlendMode::None);
        return;
    }
    // A clear respects the clip rect: a camera with a viewport clears only its own rectangle.
    SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(s.renderer, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    const TargetEntry& top = s.targets.back();
    if (top.clips.empty()) {
        SDL_RenderClear(s.renderer);
    } else {
        SDL_Rect r = top.clips.back();
        SDL_RenderFillRect(s.renderer, &r);
    }
}

void Graphics::PushClipRect(const Rect& r) {
    State& s = S();
    if (!s.ready) return;
    TargetEntry& top = s.targets.back();
    // Rounds outwards so partly covered pixels stay visible: 10.4 to 20.2 becomes 10 to 21, width
    // 11.
    int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
    int x1 = static_cast<int>(std::ceil(r.xMax())), y1 = static_cast<int>(std::ceil(r.yMax()));
    SDL_Rect rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    SDL_Rect whole{0, 0, TargetWidth(), TargetHeight()};
    // Nested clips can only narrow: the new one is cut to the current clip, or to the whole target
    // when there is none.
    rect = Intersect(rect, top.clips.empty() ? whole : top.clips.back());
    top.clips.push_back(rect);
    if (!s.soft) SDL_RenderSetClipRect(s.renderer, &top.clips.back());
}

void Graphics::PopClipRect() {
    State& s = S();
    if (!s.ready) return;
    TargetEntry& top = s.targets.back();
    if (top.clips.empty()) {
        Debug::LogError("Graphics: PopClipRect without a pushed clip rect");
        return;
    }
    // The clip underneath was stored already cut to its parents, so it can be set again as it is.
    top.clips.pop_back();
    if (s.soft) return;
    if (top.clips.empty())
        SDL_RenderSetClipRect(s.renderer, nullptr);
    else
        SDL_RenderSetClipRect(s.renderer, &top.clips.back());
}

void Graphics::DrawGeometry(const Texture* texture, const Vertex* vertices, int vertexCount,
                            const int* indices, int indexCount, BlendMode blend) {
    State& s = S();
    if (!s.ready || !vertices || vertexCount <= 0) return;
    if (!texture) texture = WhiteTexture();
    if (texture->isReleased()) return;
    if (s.targets.back().texture == texture) {
        Debug::LogError("Graphics: cannot draw '" + texture->name() + "' into itself");
        return;
    }
    auto* native = s.soft ? nullptr : static_cast<SDL_Texture*>(texture->NativeHandle());
    if (!s.soft && !native) return;
    if (indices) {
        for (int i = 0; i < indexCount; ++i)
            if (indices[i] < 0 || indices[i] >= vertexCount) {
                if (!s.warnedIndices) Debug::LogError("Graphics: DrawGeometry index out of range");
                s.warnedIndices = true;
                return;
            }
    }
    s.scratch.resize(static_cast<size_t>(vertexCount));
    bool opaqueTint = true;
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        SDL_Vertex& o = s.scratch[static_cast<size_t>(i)];
        o.position = {v.position.x, v.position.y};
        o.color = {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)};
        // SDL refuses a whole call for one coordinate outside 0..1, and meshes computed in floating
        // point land a hair outside at their edges.
        o.tex_coord = {std::clamp(v.uv.x, 0.f, 1.f), std::clamp(v.uv.y, 0.f, 1.f)};
        opaqueTint = opaqueTint && o.color.a == 255;
    }
    // Blending an opaque picture changes nothing but costs a read of every covered pixel.
    if (blend == BlendMode::Alpha && opaqueTint && texture->isOpaque()) blend = BlendMode::None;
    if (s.soft) {
        ++s.drawCalls;
        if (Recording() && RecordMesh(texture, vertexCount, indices, indexCount, blend)) return;
        MarkTargetChanged();
        Rasterizer::Target t = SoftTarget();
        SoftMesh(t, SoftClip(t), texture, s.scratch.data(), vertexCount, indices, indexCount, blend);
        return;
    }
    SDL_SetTextureBlendMode(native, ToSdl(blend));
    if (s.accelerated) {
        if (SDL_RenderGeometry(s.renderer, native, s.scratch.data(), vertexCount, indices,
                               indices ? indexCount : 0) == 0)
            ++s.drawCalls;
        return;
    }
    // The software renderer fills textured triangles texel by texel unless a quad lies on whole
    // pixels untinted. Axis-aligned quads are most of a frame (map tiles, sprites, UI images, glyphs),
    // so each becomes a colour-modulated blit; the other triangles keep their order around them.
    s.pending.clear();
    bool ok = true;
    auto flush = [&] {
        if (s.pending.empty()) return;
        ok = SDL_RenderGeometry(s.renderer, native, s.scratch.data(), vertexCount, s.pending.data(),
                                static_cast<int>(s.pending.size())) == 0 &&
             ok;
        s.pending.clear();
    };
    WalkQuads(
        s.scratch.data(), vertexCount, indices, indexCount, texture->width(), texture->height(),
        [&](const SDL_Rect& src, const SDL_Rect& dst, const SDL_Color& c, int) {
            flush();
            SDL_SetTextureColorMod(native, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(native, c.a);
            if (dst.w > 0 && dst.h > 0) ok = SDL_RenderCopy(s.renderer, native, &src, &dst) == 0 && ok;
            SDL_SetTextureColorMod(native, 255, 255, 255);
            SDL_SetTextureAlphaMod(native, 255);
        },
        [&](int a, int b, int c, int) {
            s.pending.insert(s.pending.end(), {a, b, c});
        });
    flush();
    if (ok) ++s.drawCalls;
}

// The corners go round the quad, starting at the one that gets (uv.x, uv.y). The two triangles
// share the diagonal from corner 0 to corner 2, the layout QuadAsBlit recognises, so an upright,
// unflipped quad can become a blit while a rotated one stays two triangles.
void Graphics::DrawQuad(const Texture* texture, const Vec2 corners[4], const Rect& uv, Color tint,
                        BlendMode blend) {
    Vertex v[4] = {{corners[0], tint, {uv.x, uv.y}},
                   {corners[1], tint, {uv.x + uv.width, uv.y}},
                   {corners[2], tint, {uv.x + uv.width, uv.y + uv.height}},
                   {corners[3], tint, {uv.x, uv.y + uv.height}}};
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    DrawGeometry(texture, v, 4, idx, 6, blend);
}

void Graphics::FillRect(const Rect& r, Color c) {
    State& s = S();
    if (!s.ready || r.width <= 0 || r.height <= 0) return;
    if (s.soft) {
        Rasterizer::Target t = SoftTarget();
        // The pixels whose centres the rectangle covers.
        int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
        int x1 = static_cast<int>(std::lround(r.xMax())), y1 = static_cast<int>(std::lround(r.yMax()));
        const SDL_Color color{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
        const BlendMode blend = c.a >= 1.f ? BlendMode::None : BlendMode::Alpha;
        ++s.drawCalls;
        if (Recording()) return RecordFill({x0, y0, x1 - x0, y1 - y0}, color, blend);
        MarkTargetChanged();
        Rasterizer::Fill(t, SoftClip(t), {x0, y0, x1 - x0, y1 - y0}, ToRgba(color), blend);
        return;
    }
    SDL_SetRenderDrawBlendMode(s.renderer, c.a >= 1.f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(s.renderer, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    SDL_FRect fr{r.x, r.y, r.width, r.height};
    if (SDL_RenderFillRectF(s.renderer, &fr) == 0) ++s.drawCalls;
}

bool Graphics::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    State& s = S();
    if (!s.ready) {
        Debug::LogError("Graphics: ReadPixels before Init");
        return false;
    }
    const TargetEntry& top = s.targets.back();
    if (!top.texture) Compose(); // the screen as drawn so far
    int w = TargetWidth(), h = TargetHeight();
    if (s.soft) {
        Rasterizer::Target t = SoftTarget();
        if (!t.pixels || t.width != w || t.height != h) return false;
        rgba.resize(static_cast<size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y) {
            const uint32_t* row = t.pixels + static_cast<size_t>(y) * t.stride;
            uint8_t* out = rgba.data() + static_cast<size_t>(y) * w * 4;
            for (int x = 0; x < w; ++x) {
                Rasterizer::Rgba c = Rasterizer::Unpack(row[x]);
                out[4 * x] = c.r;
                out[4 * x + 1] = c.g;
                out[4 * x + 2] = c.b;
                out[4 * x + 3] = c.a;
            }
        }
        width = w;
        height = h;
        return true;
    }
    SDL_Texture* native = TargetNative(top);
    if (!native || w <= 0 || h <= 0) return false;
    SDL_SetRenderTarget(s.renderer, native);
    rgba.resize(static_cast<size_t>(w) * h * 4);
    int rc = SDL_RenderReadPixels(s.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4);
    ApplyTarget();
    if (rc != 0) {
        Debug::LogError(std::string("Graphics: cannot read pixels: ") + SDL_GetError());
        return false;
    }
    width = w;
    height = h;
    return true;
}

// Captures whichever target is current, so with a render target pushed it saves that one and not
// the screen.
bool Graphics::SaveScreenshot(const std::string& pngPath) {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    if (!ReadPixels(px, w, h)) return false;
    return WritePng(pngPath, w, h, px.data());
}

const Texture* Graphics::WhiteTexture() {
    State& s = S();
    // Made at first use and held by State from then on. One white pixel is enough: multiplied by a
    // vertex colour it gives that colour at each uv.
    if (!s.white) {
        const uint8_t px[4] = {255, 255, 255, 255};
        s.white = Texture::FromPixels(1, 1, px, "white");
    }
    return s.white.get();
}

bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba) {
    if (!rgba || width <= 0 || height <= 0) {
        Debug::LogError("WritePng: no pixels for " + path);
        return false;
    }
    // The surface borrows the caller's pixels, which must be width * height * 4 bytes without row
    // padding and stay alive until the save is done. Freeing the surface leaves them alone, and
    // the const_cast only satisfies SDL's signature, since saving just reads.
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height, 32,
                                                           width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surf) {
        Debug::LogError(std::string("WritePng: ") + SDL_GetError());
        return false;
    }
    int rc = IMG_SavePNG(surf, path.c_str());
    SDL_FreeSurface(surf);
    if (rc != 0) {
        Debug::LogError("WritePng: cannot write " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

} // namespace engine
