// Frame time of the level screen at 1080x1920 (the first packaged level's three map layers and its
// treasures under the bars, the treasure list and the hint button): at rest, while found items fly into
// their cells (a new one every 20 frames: the collect flight with its trail and the explosion at the
// tap), during a pan (the camera moves every frame) and during a pinch (its size changes every frame).
// The software renderer draws only what changed; BM_LevelWindow* draws the same in a window on
// $DISPLAY (scripts/bench-frame starts a virtual one), skipped without one.
//
// Each figure also stands against two floors measured in the same run, so it reads the same on a
// busy machine:
//   copies   the frame against one full-screen 32-bit copy at 1080x1920 (a full redraw's floor)
//   vs_sdl   the frame against a raw SDL loop drawing the same level sprites with the same pictures
//            (SDL's software renderer on a screen-sized surface, no components), moved the same way
//   frame_ms the frame alone (wall time, one thread)
// redrawn_px is the area redrawn per frame, hidden_px the pixels of calls in it left undrawn because a
// later opaque call covers them (the clear under the map, what lies under the opaque bars).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "bench/support/LevelBenchGame.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

enum class Motion { Rest, Flight, Pan, Pinch };

// One full-screen copy of 32-bit pixels at 1080x1920, the best of a few.
double CopyMs() {
    static const double ms = [] {
        const size_t n = size_t{1080} * 1920;
        std::vector<uint32_t> a(n, 0x80402010u), b(n);
        double best = 1e9;
        for (int i = 0; i < 40; ++i) {
            auto t0 = Clock::now();
            std::memcpy(b.data(), a.data(), n * 4);
            benchmark::DoNotOptimize(b.data());
            benchmark::ClobberMemory();
            best = std::min(best, Ms(Clock::now() - t0));
            a[static_cast<size_t>(i)] ^= 1u; // not the same copy twice
        }
        return best;
    }();
    return ms;
}

// Moves the level camera as a pan or a pinch does, frame by frame, around where it started.
class CameraMotion {
public:
    CameraMotion(engine::Camera* cam, Motion m)
        : _cam(cam), _motion(m), _pos(cam->transform()->position()), _size(cam->orthographicSize) {}
    ~CameraMotion() {
        _cam->transform()->SetPosition(_pos);
        _cam->orthographicSize = _size;
    }
    void Step() {
        float t = static_cast<float>(_frame++) * 0.05f;
        if (_motion == Motion::Pan)
            _cam->transform()->SetPosition(_pos +
                                           engine::Vec3{std::sin(t), 0.5f * std::cos(t), 0} * (_size * 0.1f));
        else if (_motion == Motion::Pinch)
            _cam->orthographicSize = _size * (1.f + 0.1f * std::sin(t));
    }

private:
    engine::Camera* _cam;
    Motion _motion;
    engine::Vec3 _pos;
    float _size;
    int _frame = 0;
};

// The level camera's sprites drawn straight through SDL's software renderer into a screen-sized
// surface, with its own copies of the same pictures: the quads are recomputed from the camera every
// frame, as a pan or pinch needs.
class RawSdlLevel {
public:
    explicit RawSdlLevel(engine::Camera* cam) : _cam(cam) {
        _surface = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
        _renderer = _surface ? SDL_CreateSoftwareRenderer(_surface) : nullptr;
        if (!_renderer) return;
        for (engine::Renderer* r : engine::RenderSystem::VisibleRenderers(*cam)) {
            auto* sr = dynamic_cast<engine::SpriteRenderer*>(r);
            if (!sr || !sr->sprite || !sr->sprite->texture()) continue;
            const engine::Texture* tex = sr->sprite->texture().get();
            SDL_Texture*& native = _textures[tex];
            if (!native) {
                // The engine's own decoded pixels (ARGB8888), uploaded once like a level load would.
                native =
                    SDL_CreateTextureFromSurface(_renderer, static_cast<SDL_Surface*>(tex->PixelSurface()));
                if (native) SDL_SetTextureBlendMode(native, SDL_BLENDMODE_BLEND);
            }
            engine::Rect b = sr->WorldBounds();
            engine::Rect uv = sr->sprite->uv();
            Quad q{native,
                   {{b.x, b.yMax(), 0}, {b.xMax(), b.yMax(), 0}, {b.xMax(), b.y, 0}, {b.x, b.y, 0}},
                   {{uv.x, uv.y},
                    {uv.x + uv.width, uv.y},
                    {uv.x + uv.width, uv.y + uv.height},
                    {uv.x, uv.y + uv.height}}};
            if (native) _quads.push_back(q);
        }
    }
    ~RawSdlLevel() {
        if (_renderer) SDL_DestroyRenderer(_renderer); // frees its textures
        if (_surface) SDL_FreeSurface(_surface);
    }
    bool Ok() const { return _renderer && !_quads.empty(); }
    size_t Sprites() const { return _quads.size(); }
    void Frame() {
        engine::Mat4 m = _cam->WorldToTargetPixels();
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
        SDL_RenderClear(_renderer);
        static const int idx[6] = {0, 1, 2, 0, 2, 3};
        for (const Quad& q : _quads) {
            SDL_Vertex v[4];
            for (int i = 0; i < 4; ++i) {
                engine::Vec3 p = m.MultiplyPoint(q.corners[i]);
                v[i] = {{p.x, p.y}, {255, 255, 255, 255}, q.uv[i]};
            }
            SDL_RenderGeometry(_renderer, q.texture, v, 4, idx, 6);
        }
        SDL_RenderFlush(_renderer);
    }

private:
    struct Quad {
        SDL_Texture* texture;
        engine::Vec3 corners[4];
        SDL_FPoint uv[4];
    };
    engine::Camera* _cam;
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::map<const engine::Texture*, SDL_Texture*> _textures;
    std::vector<Quad> _quads;
};

void LevelFrame(benchmark::State& state, Motion motion, bool window) {
    if (!LevelBenchGame::FirstPackagedLevelBuilt())
        return state.SkipWithError("no level bundle built (build vt_content)");
    if (window && !SDL_getenv("DISPLAY"))
        return state.SkipWithError("no display (scripts/bench-frame starts one)");
    LevelBenchGame game({.dirTemplate = "/tmp/vt_bench_frame_XXXXXX",
                         .graphics = true,
                         .window = window,
                         .levelScreen = true});
    if (!game.graphicsReady) return state.SkipWithError("no drawing device");
    if (!LevelBenchGame::LoadFirstPackagedLevel() || !LevelBenchGame::EnterLevelScreen())
        return state.SkipWithError("the level screen did not open");
    engine::Camera* cam = RadaVevLevelController::Instance().MainCamera();
    if (!cam) return state.SkipWithError("no level camera");
    engine::Engine& engine = engine::Engine::Instance();
    for (int i = 0; i < 30; ++i) // settle the entrance's last tweens
        engine.RunFrame();

    double frameMs = 0;
    int frames = 0, flights = 0;
    int64_t redrawn = 0, hidden = 0;
    {
        CameraMotion move(cam, motion);
        for (auto _ : state) {
            if (motion == Motion::Flight && frames % 20 == 0) {
                state.PauseTiming();
                LevelBenchGame::StartFlight(flights++);
                state.ResumeTiming();
            }
            auto t0 = Clock::now();
            move.Step();
            engine.RunFrame();
            frameMs += Ms(Clock::now() - t0);
            ++frames;
            redrawn += engine::Graphics::LastFrameDamage().pixels;
            hidden += engine::Graphics::LastFrameDamage().hidden;
        }
    }
    frameMs /= std::max(frames, 1);

    // The raw SDL loop over the same sprites, moved the same way (a flight moves no level sprite).
    double sdlMs = 0;
    {
        RawSdlLevel raw(cam);
        if (raw.Ok()) {
            CameraMotion move(cam, motion == Motion::Flight ? Motion::Rest : motion);
            raw.Frame();
            const int n = 30;
            auto t0 = Clock::now();
            for (int i = 0; i < n; ++i) {
                move.Step();
                raw.Frame();
            }
            sdlMs = Ms(Clock::now() - t0) / n;
            state.counters["sprites"] = static_cast<double>(raw.Sprites());
        }
    }
    const double copy = CopyMs();
    state.counters["frame_ms"] = frameMs;
    state.counters["copy_ms"] = copy;
    state.counters["copies"] = frameMs / copy;
    if (sdlMs > 0) {
        state.counters["sdl_ms"] = sdlMs;
        state.counters["vs_sdl"] = frameMs / sdlMs;
    }
    if (!window) {
        state.counters["redrawn_px"] = static_cast<double>(redrawn) / std::max(frames, 1);
        state.counters["hidden_px"] = static_cast<double>(hidden) / std::max(frames, 1);
    }
    if (motion == Motion::Flight) state.counters["flights"] = flights;
}

void BM_LevelAtRest(benchmark::State& s) {
    LevelFrame(s, Motion::Rest, false);
}
void BM_LevelCollectFlight(benchmark::State& s) {
    LevelFrame(s, Motion::Flight, false);
}
void BM_LevelPan(benchmark::State& s) {
    LevelFrame(s, Motion::Pan, false);
}
void BM_LevelPinch(benchmark::State& s) {
    LevelFrame(s, Motion::Pinch, false);
}
void BM_LevelWindowAtRest(benchmark::State& s) {
    LevelFrame(s, Motion::Rest, true);
}
void BM_LevelWindowCollectFlight(benchmark::State& s) {
    LevelFrame(s, Motion::Flight, true);
}
void BM_LevelWindowPan(benchmark::State& s) {
    LevelFrame(s, Motion::Pan, true);
}
void BM_LevelWindowPinch(benchmark::State& s) {
    LevelFrame(s, Motion::Pinch, true);
}

} // namespace

BENCHMARK(BM_LevelAtRest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelCollectFlight)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelPan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelPinch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelWindowAtRest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelWindowCollectFlight)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelWindowPan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelWindowPinch)->Unit(benchmark::kMillisecond);
