// Frame time of a busy game screen at 1080x1920: a 4096x4096-pixel map in 256-pixel tiles seen through
// an orthographic camera, 200 sprites over it and a UI of 300 widgets (sliced panels, icons and labels)
// on an overlay canvas. Beside it, the baseline: a raw SDL loop drawing the same textures into the same
// rectangles with SDL_RenderCopy (labels pre-rendered once), so the figure shows what the engine's
// scene walk, sorting, layout and vertex path cost on top of the pixels themselves.
// Software renderer always; the window renderer only where a display exists (else skipped).
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

using namespace engine;

namespace {

// Measures one identical picture drawn two ways, through the engine's scene and UI and through
// direct SDL calls. Layout, Pixels and LabelText supply rectangles, pictures and strings to both
// sides, so a change there alters both figures alike, while a change inside one scene breaks the
// comparison. EngineScene and RawScene do the setup in their constructors, report success through
// ok, and release the device in their destructors. The two drivers, EngineFrame and RawFrame,
// check ok, rely on one untimed warm-up frame, and then time nothing but Frame.
constexpr int ScreenW = 1080;
constexpr int ScreenH = 1920;
constexpr int MapPixels = 4096;
constexpr int TilePixels = 256;
// 4096 / 256 gives 16 per side, so the map holds 256 tiles.
constexpr int TilesPerSide = MapPixels / TilePixels;
constexpr int SpriteCount = 200;
constexpr int PanelCount = 100; // sliced
constexpr int IconCount = 100;  // simple
constexpr int LabelCount = 100; // 300 widgets in all
constexpr float Ppu = 100.f;    // with orthographic size 9.6: one texel per screen pixel

// Builds tightly packed RGBA rows from a colour pattern in which the seed shifts all three
// channels, so the same arguments give the same picture in both scenes. The mask keeps the low
// byte: x = 10 with seed 2 gives red 30 + 74 = 104.
std::vector<uint8_t> Pixels(int w, int h, uint32_t seed, bool round) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = static_cast<uint8_t>((x * 3 + seed * 37) & 0xff);
            p[1] = static_cast<uint8_t>((y * 2 + seed * 11) & 0xff);
            p[2] = static_cast<uint8_t>(((x ^ y) + seed) & 0xff);
            // Distances are taken from pixel centres in units of the picture's size, so 0.25 is
            // the squared radius of a disc touching the edges. In a 128-pixel picture the corner
            // gives about 0.49 and is transparent, while the middle of the left edge gives about
            // 0.246 and is opaque.
            float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
            p[3] = round ? (dx * dx + dy * dy < 0.25f ? 255 : 0) : 255;
        }
    return px;
}

// Where things go, shared by both loops so they draw the same rectangles.
struct Layout {
    // Top left corner and size in screen pixels, y down, unlike the camera position below.
    struct Box {
        int x, y, w, h;
    };
    std::vector<Box> sprites, panels, icons, labels;
    // The middle of the map: the view covers 1508 to 2588 across and 1088 to 3008 up, so no map
    // edge comes into sight.
    float cameraX = 2048, cameraY = 2048; // map pixels, y up
    Layout() {
        // The remainders keep each 128-pixel sprite wholly on the screen. Sprite 10 lands at x =
        // 970 % 952 = 18, y = 530.
        for (int i = 0; i < SpriteCount; ++i)
            sprites.push_back({(i * 97) % (ScreenW - 128), (i * 53) % (ScreenH - 128), 128, 128});
        // Five columns by twenty rows. The last panel starts at 860, 1788 and ends at 1060, 1872,
        // still inside the screen.
        for (int i = 0; i < PanelCount; ++i)
            panels.push_back({20 + (i % 5) * 210, 40 + (i / 5) * 92, 200, 84});
        // Icons and labels repeat the panels' column and row steps, so each pair stays on its own
        // panel. In the first one the icon spans x 30 to 94 and the label 100 to 210, within the
        // panel's 20 to 220.
        for (int i = 0; i < IconCount; ++i)
            icons.push_back({30 + (i % 5) * 210, 50 + (i / 5) * 92, 64, 64});
        for (int i = 0; i < LabelCount; ++i)
            labels.push_back({100 + (i % 5) * 210, 56 + (i / 5) * 92, 110, 52});
    }
};

// Since 37 and 1000 share no factor, the hundred labels all differ. Label 28 is 1036 % 1000, which
// reads "36".
std::string LabelText(int i) {
    return std::to_string(i * 37 % 1000);
}

// Looks only at the environment and counts an empty variable as unset. Opening the device can
// still fail afterwards, which is why the scenes carry ok as well.
bool HasDisplay() {
    const char* d = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (d && *d) || (w && *w);
}

// ---- the engine's frame ----

struct EngineScene {
    bool ok = false;
    explicit EngineScene(bool headless) {
        setenv("SDL_VIDEODRIVER", headless ? "dummy" : "", 0);
        Debug::SetConsoleEnabled(false);
        Graphics::Options o;
        o.headless = headless;
        o.width = ScreenW;
        o.height = ScreenH;
        o.vsync = false;
        // The screen stands still: every frame redraws all of it, as the baseline does.
        o.fullRedraw = true;
        // Leaves ok false, which the caller must check before it asks for a frame.
        if (!Graphics::Init(o)) return;
        Layout lay;
        auto* camGo = GameObject::Create("MapCamera");
        camGo->transform()->SetLocalPosition({lay.cameraX / Ppu, lay.cameraY / Ppu, -10});
        auto* cam = camGo->AddComponent<Camera>();
        // Half the view's height in world units: 1920 / 2 / 100 = 9.6.
        cam->orthographicSize = ScreenH / 2.f / Ppu;
        cam->cullingMask = 1;

        std::vector<std::shared_ptr<Sprite>> tiles;
        // Seeds 0 to 3 here, and 9, 5 and 7 further down, must match those in RawScene, or the two
        // sides draw different pictures.
        for (int i = 0; i < 4; ++i) {
            auto px = Pixels(TilePixels, TilePixels, static_cast<uint32_t>(i), false);
            tiles.push_back(Sprite::Create(Texture::FromPixels(TilePixels, TilePixels, px.data(), "tile"),
                                           {0, 0, TilePixels, TilePixels}, {0, 0}, Ppu));
        }
        GameObject* map = GameObject::Create("Map");
        for (int ty = 0; ty < TilesPerSide; ++ty)
            for (int tx = 0; tx < TilesPerSide; ++tx) {
                auto* go = GameObject::Create("tile", map->transform());
                // Ppu is a float, so the division keeps its fraction: tile 3 sits at 768 / 100 =
                // 7.68 units.
                go->transform()->SetLocalPosition({tx * TilePixels / Ppu, ty * TilePixels / Ppu, 0});
                go->AddComponent<SpriteRenderer>()->sprite = tiles[(tx + ty) % tiles.size()];
            }
        auto propPx = Pixels(128, 128, 9, true);
        auto prop = Sprite::Create(Texture::FromPixels(128, 128, propPx.data(), "prop"), {0, 0, 128, 128},
                                   {0, 0}, Ppu);
        // The view's top left corner in map pixels: 1508 and 3008.
        float left = lay.cameraX - ScreenW / 2.f, top = lay.cameraY + ScreenH / 2.f;
        for (int i = 0; i < SpriteCount; ++i) {
            const auto& b = lay.sprites[static_cast<size_t>(i)];
            auto* go = GameObject::Create("prop", map->transform());
            // Turns a y-down screen box into the lower left corner of a y-up sprite, hence the
            // subtraction of the height too. Sprite 1, at 97, 53, goes to (1508 + 97) / 100 =
            // 16.05 and (3008 - 53 - 128) / 100 = 28.27.
            go->transform()->SetLocalPosition({(left + b.x) / Ppu, (top - b.y - b.h) / Ppu, 0});
            auto* r = go->AddComponent<SpriteRenderer>();
            r->sprite = prop;
            // Props and tiles share the plane z = 0, so the order has to put the props on top.
            r->sortingOrder = 10;
        }

        auto panelPx = Pixels(96, 96, 5, false);
        // The 24-pixel borders must agree with the cuts in RawScene::Sliced.
        auto panel = Sprite::Create(Texture::FromPixels(96, 96, panelPx.data(), "panel"), {0, 0, 96, 96},
                                    {0.5f, 0.5f}, Ppu, {24, 24, 24, 24});
        auto iconPx = Pixels(64, 64, 7, true);
        auto icon = Sprite::Create(Texture::FromPixels(64, 64, iconPx.data(), "icon"));
        GameObject* canvas = GameObject::Create("Canvas", nullptr, std::make_unique<RectTransform>());
        canvas->AddComponent<Canvas>();
        // Anchors and pivot all sit at the canvas's top left corner, so a box needs only its y
        // negated: 20, 40 becomes position 20, -40.
        auto place = [&](const char* name, const Layout::Box& b) {
            GameObject* go = GameObject::Create(name, canvas->transform(), std::make_unique<RectTransform>());
            static_cast<RectTransform*>(go->transform())
                ->SetLayout({0, 1}, {0, 1}, {0, 1}, {static_cast<float>(b.x), static_cast<float>(-b.y)},
                            {static_cast<float>(b.w), static_cast<float>(b.h)});
            return go;
        };
        // Panels, icons and labels are created in the order in which the baseline draws them, with
        // the panels first because the other two lie on them.
        for (const auto& b : lay.panels) {
            auto* img = place("panel", b)->AddComponent<Image>();
            img->SetSprite(panel);
            img->SetType(Image::Type::Sliced);
        }
        for (const auto& b : lay.icons)
            place("icon", b)->AddComponent<Image>()->SetSprite(icon);
        for (size_t i = 0; i < lay.labels.size(); ++i) {
            auto* t = place("label", lay.labels[i])->AddComponent<Text>();
            t->SetFontSize(32);
            t->SetText(LabelText(static_cast<int>(i)));
        }
        ok = true;
        Frame(); // glyph atlas and layout warm
    }
    // The scene goes before the device, as its renderers hold sprites whose textures were made on
    // it. This also runs when Init failed, because the constructor still returned normally.
    ~EngineScene() {
        SceneManager::Reset();
        Graphics::Shutdown();
    }
    // The UI pass comes before drawing so that changed widgets are laid out for this same frame.
    // It is static because all the state it works on is held by the engine, not by this struct.
    static void Frame() {
        UISystem::PreRender();
        RenderSystem::RenderFrame();
        Graphics::Present();
    }
};

void EngineFrame(benchmark::State& state, bool headless) {
    if (!headless && !HasDisplay()) {
        state.SkipWithError("no display: the window renderer cannot be measured here");
        return;
    }
    EngineScene s(headless);
    if (!s.ok) {
        state.SkipWithError("cannot open the drawing device");
        return;
    }
    for (auto _ : state)
        EngineScene::Frame();
    // Read once after the loop, so it is the engine's figure at the last frame and not a sum built
    // up here.
    state.counters["drawCalls"] = static_cast<double>(Graphics::DrawCallsThisFrame());
}

void BM_EngineFrame_Software(benchmark::State& state) {
    EngineFrame(state, true);
}
// Two seconds of measuring at least, so that the mean covers many frames even when one takes long.
BENCHMARK(BM_EngineFrame_Software)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_EngineFrame_Window(benchmark::State& state) {
    EngineFrame(state, false);
}
BENCHMARK(BM_EngineFrame_Window)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// ---- the raw SDL baseline ----

struct RawScene {
    // Either window or surface is set, never both: the window path fills the first, the software
    // path the second. Frame uses window to tell which path it is on.
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* screen = nullptr;
    std::vector<SDL_Texture*> tiles;
    SDL_Texture* prop = nullptr;
    SDL_Texture* panel = nullptr;
    SDL_Texture* icon = nullptr;
    // Holds one entry per label, null where no text could be rendered, so that indices keep
    // matching lay.labels.
    std::vector<SDL_Texture*> labels;
    Layout lay;
    bool ok = false;

    // In the device's format (no conversion per blit); opaque pictures are copied without blending,
    // as a hand-written loop would.
    SDL_Texture* Make(int w, int h, std::vector<uint8_t> px, bool opaque) {
        // An ARGB8888 word lies in memory as B, G, R, A on a little-endian machine, so red and
        // blue trade places. The vector came by value, and the caller's pixels stay as they were.
        for (size_t i = 0; i < px.size(); i += 4)
            std::swap(px[i], px[i + 2]); // RGBA bytes to ARGB8888 words
        SDL_Texture* t =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        SDL_UpdateTexture(t, nullptr, px.data(), w * 4);
        SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        return t;
    }

    explicit RawScene(bool headless) {
        if (headless) {
            // One pixel is enough, because the surface only gives the software renderer something
            // to attach to; the frame goes into the screen texture.
            surface = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
            renderer = SDL_CreateSoftwareRenderer(surface);
        } else {
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
            // The window is half size, but the frame is still drawn at 1080x1920 and scaled down
            // only when it is shown.
            window = SDL_CreateWindow("baseline", 0, 0, ScreenW / 2, ScreenH / 2, 0);
            renderer =
                window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE)
                       : nullptr;
        }
        if (!renderer) return;
        screen =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, ScreenW, ScreenH);
        for (int i = 0; i < 4; ++i)
            tiles.push_back(Make(TilePixels, TilePixels,
                                 Pixels(TilePixels, TilePixels, static_cast<uint32_t>(i), false), true));
        prop = Make(128, 128, Pixels(128, 128, 9, true), false);
        panel = Make(96, 96, Pixels(96, 96, 5, false), false);
        icon = Make(64, 64, Pixels(64, 64, 7, true), false);
        if (TTF_WasInit() == 0) TTF_Init();
        TTF_Font* font = nullptr;
        // The first font that opens is used, at the size the engine's labels have. With neither
        // present the labels stay null and Frame passes over them.
        for (const char* path : {"/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
                                 "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})
            if (!font) font = TTF_OpenFont(path, 32);
        for (int i = 0; i < LabelCount; ++i) {
            SDL_Surface* s =
                font ? TTF_RenderUTF8_Blended(font, LabelText(i).c_str(), {0, 0, 0, 255}) : nullptr;
            labels.push_back(s ? SDL_CreateTextureFromSurface(renderer, s) : nullptr);
            if (s) SDL_FreeSurface(s);
        }
        if (font) TTF_CloseFont(font);
        // Only the target texture decides; a scene without a font still counts as ready.
        ok = screen != nullptr;
    }
    // Destroying the renderer frees its textures, so none is released singly. It must go before
    // the window or surface it draws to.
    ~RawScene() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (surface) SDL_FreeSurface(surface);
        if (window) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Draws the panel as nine copies: corners keep their size, edges stretch one way and the
    // centre both ways. For the box 20, 40, 200, 84 the cuts fall at x 20, 44, 196, 220 and y 40,
    // 64, 100, 124, so the 48x48 centre fills 152x36. The box must be at least 48 pixels each way,
    // or the middle sizes turn negative.
    void Sliced(const SDL_Rect& d) {
        const int b = 24, s = 96;
        const int sx[4] = {0, b, s - b, s}, dx[4] = {d.x, d.x + b, d.x + d.w - b, d.x + d.w};
        const int sy[4] = {0, b, s - b, s}, dy[4] = {d.y, d.y + b, d.y + d.h - b, d.y + d.h};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                SDL_Rect src{sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]};
                SDL_Rect dst{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
                SDL_RenderCopy(renderer, panel, &src, &dst);
            }
    }

    void Frame() {
        // Set again for each frame, since the window path leaves the window itself as the target.
        SDL_SetRenderTarget(renderer, screen);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        // The tiles the camera sees (map y up, screen y down).
        float left = lay.cameraX - ScreenW / 2.f, top = lay.cameraY + ScreenH / 2.f;
        for (int ty = 0; ty < TilesPerSide; ++ty)
            for (int tx = 0; tx < TilesPerSide; ++tx) {
                // A tile's upper edge is at (ty + 1) * 256 in the y-up map. Tile 6, 11 lands at x
                // = 1536 - 1508 = 28, y = 3008 - 3072 = -64.
                SDL_Rect d{static_cast<int>(tx * TilePixels - left),
                           static_cast<int>(top - (ty + 1) * TilePixels), TilePixels, TilePixels};
                // Leaves columns 5 to 10 and rows 4 to 11, which is 48 of the 256 tiles.
                if (d.x + d.w <= 0 || d.y + d.h <= 0 || d.x >= ScreenW || d.y >= ScreenH) continue;
                SDL_RenderCopy(renderer, tiles[static_cast<size_t>(tx + ty) % tiles.size()], nullptr, &d);
            }
        for (const auto& b : lay.sprites) {
            SDL_Rect d{b.x, b.y, b.w, b.h};
            SDL_RenderCopy(renderer, prop, nullptr, &d);
        }
        for (const auto& b : lay.panels)
            Sliced({b.x, b.y, b.w, b.h});
        for (const auto& b : lay.icons) {
            SDL_Rect d{b.x, b.y, b.w, b.h};
            SDL_RenderCopy(renderer, icon, nullptr, &d);
        }
        for (size_t i = 0; i < labels.size(); ++i) {
            if (!labels[i]) continue;
            int w = 0, h = 0;
            SDL_QueryTexture(labels[i], nullptr, nullptr, &w, &h);
            const auto& b = lay.labels[i];
            // Centres the text at its natural size, without stretching: a 54x44 picture in the
            // 110x52 box moves in by 28 and 4.
            SDL_Rect d{b.x + (b.w - w) / 2, b.y + (b.h - h) / 2, w, h};
            SDL_RenderCopy(renderer, labels[i], nullptr, &d);
        }
        if (window) {
            SDL_SetRenderTarget(renderer, nullptr);
            SDL_RenderCopy(renderer, screen, nullptr, nullptr);
            SDL_RenderPresent(renderer);
        } else {
            // SDL queues draw commands; flushing makes the pixels get drawn inside the timed
            // frame.
            SDL_RenderFlush(renderer);
        }
    }
};

void RawFrame(benchmark::State& state, bool headless) {
    if (!headless && !HasDisplay()) {
        state.SkipWithError("no display: the window renderer cannot be measured here");
        return;
    }
    RawScene s(headless);
    if (!s.ok) {
        state.SkipWithError("cannot open the drawing device");
        return;
    }
    // One untimed frame first, matching the one at the end of EngineScene's constructor.
    s.Frame();
    for (auto _ : state)
        s.Frame();
}

void BM_RawSdlFrame_Software(benchmark::State& state) {
    RawFrame(state, true);
}
BENCHMARK(BM_RawSdlFrame_Software)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_RawSdlFrame_Window(benchmark::State& state) {
    RawFrame(state, false);
}
BENCHMARK(BM_RawSdlFrame_Window)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
