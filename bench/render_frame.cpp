// Frame time of the render path headless at 1080x1920: ~300 sprites and 100 particles through cameras,
// sorting and the drawing device, beside a raw SDL_RenderGeometry loop drawing the same quads with the
// same pictures (the baseline: SDL's own software renderer into a screen-sized target, no components).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <random>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

constexpr int kSprites = 300;
constexpr int kParticleSystems = 5;
constexpr int kParticlesEach = 20;

std::vector<uint8_t> IconPixels(int size, uint8_t r, uint8_t g, uint8_t b) {
    // A filled disc with a soft edge, like the item icons: alpha blending matters.
    std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4);
    float c = size / 2.f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float d = std::hypot(x + 0.5f - c, y + 0.5f - c) / c;
            size_t i = (static_cast<size_t>(y) * size + x) * 4;
            px[i] = r;
            px[i + 1] = g;
            px[i + 2] = b;
            px[i + 3] = static_cast<uint8_t>(255 * Mathf::Clamp01((1.f - d) * 6.f));
        }
    return px;
}

constexpr int kIcon = 128;
constexpr int kMap = 2048;

struct Scene {
    std::vector<std::vector<uint8_t>> pixels; // of each icon, for the baseline's own copies
    std::vector<std::shared_ptr<Texture>> textures;
    Camera* camera = nullptr;
    std::shared_ptr<Texture> map;
};

Scene Build(bool withMap) {
    Engine::Instance().Reset();
    EngineOptions o;
    o.headless = true;
    Engine::Instance().Init(o);
    SceneManager::SetActiveScene(SceneManager::CreateScene("Bench"));
    Graphics::Options g;
    g.width = 1080;
    g.height = 1920;
    Graphics::Init(g);
    Scene s;
    auto* camGo = GameObject::Create("Cam");
    camGo->transform()->SetPosition({0, 0, -10});
    s.camera = camGo->AddComponent<Camera>();
    s.camera->orthographicSize = 9.6f; // 100 px per unit
    if (withMap) {
        // A map picture larger than the screen behind everything, as a level has.
        std::vector<uint8_t> px(static_cast<size_t>(kMap) * kMap * 4u, 200);
        s.map = Texture::FromPixels(kMap, kMap, px.data(), "map");
        auto* map = GameObject::Create("Map")->AddComponent<SpriteRenderer>();
        map->sprite = Sprite::Create(s.map, {0, 0, 2048, 2048}, {0.5f, 0.5f}, 100.f);
        map->sortingOrder = -100;
    }
    for (int i = 0; i < 6; ++i) {
        s.pixels.push_back(
            IconPixels(kIcon, static_cast<uint8_t>(40 * i), static_cast<uint8_t>(255 - 30 * i), 120));
        s.textures.push_back(Texture::FromPixels(kIcon, kIcon, s.pixels.back().data(), "icon"));
    }
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> x(-5.4f, 5.4f), y(-9.6f, 9.6f), size(0.6f, 1.4f);
    for (int i = 0; i < kSprites; ++i) {
        auto* go = GameObject::Create("s");
        go->transform()->SetPosition({x(rng), y(rng), 0});
        float k = size(rng);
        go->transform()->SetLocalScale({k, k, 1});
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->sprite = Sprite::Create(s.textures[static_cast<size_t>(i) % s.textures.size()]);
        sr->sortingOrder = static_cast<int>(rng() % 20);
    }
    for (int i = 0; i < kParticleSystems; ++i) {
        auto* go = GameObject::Create("fx");
        go->SetActive(false);
        go->transform()->SetPosition({x(rng), y(rng), 0});
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->burstCount = kParticlesEach;
        ps->startLifetime = 1e6f; // keep them alive for the whole run
        ps->startSize = 0.3f;
        ps->endSize = 0.3f;
        ps->startColor = {1, 0.9f, 0.4f, 0.9f};
        ps->endColor = ps->startColor;
        ps->sprite = Sprite::Create(s.textures[0]);
        ps->randomSeed = static_cast<uint32_t>(i + 1);
        go->SetActive(true);
        ps->Simulate(0.2f);
    }
    return s;
}

void EngineFrame(benchmark::State& state, bool withMap) {
    Scene s = Build(withMap);
    // The scene stands still: every frame redraws the whole screen, so the figure is the drawing's, as
    // the raw loop's is (the pixels are there when the frame returns).
    Graphics::SetFullRedraw(true);
    for (auto _ : state) {
        RenderSystem::RenderFrame();
        Graphics::Present();
        benchmark::ClobberMemory();
    }
    state.counters["draws"] = static_cast<double>(Graphics::DrawCallsThisFrame());
    Graphics::SetFullRedraw(false);
    Engine::Instance().Reset();
    Graphics::Shutdown();
}

// SDL's software renderer drawing into a screen-sized target, with its own copies of the pictures.
struct RawDevice {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    SDL_Texture* screen =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 1080, 1920);
    ~RawDevice() {
        SDL_DestroyRenderer(renderer); // frees its textures
        SDL_FreeSurface(surface);
    }
    // Straight RGBA bytes, in the device's format.
    SDL_Texture* Upload(int w, int h, std::vector<uint8_t> px) {
        for (size_t i = 0; i < px.size(); i += 4)
            std::swap(px[i], px[i + 2]); // RGBA bytes to ARGB8888 words
        SDL_Texture* t =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        SDL_UpdateTexture(t, nullptr, px.data(), w * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        return t;
    }
};

// The same quads, computed once, drawn straight with SDL_RenderGeometry into the screen target.
void RawFrame(benchmark::State& state, bool withMap) {
    Scene s = Build(withMap);
    RawDevice raw;
    std::vector<SDL_Texture*> icons;
    for (const auto& px : s.pixels)
        icons.push_back(raw.Upload(kIcon, kIcon, px));
    SDL_Texture* map =
        withMap ? raw.Upload(kMap, kMap, std::vector<uint8_t>(static_cast<size_t>(kMap) * kMap * 4u, 200))
                : nullptr;
    auto native = [&](const Texture* t) {
        if (t == s.map.get()) return map;
        for (size_t i = 0; i < s.textures.size(); ++i)
            if (s.textures[i].get() == t) return icons[i];
        return static_cast<SDL_Texture*>(nullptr);
    };
    struct Batch {
        SDL_Texture* texture;
        std::vector<SDL_Vertex> v;
        std::vector<int> idx;
    };
    std::vector<Batch> batches;
    Mat4 m = s.camera->WorldToTargetPixels();
    for (const Ref<Renderer>& ref : Renderer::All()) {
        Renderer* r = ref.Get();
        const Texture* tex = nullptr;
        std::vector<Vec3> quads; // corners, 4 per quad, world space
        float half = 0;
        if (auto* sr = dynamic_cast<SpriteRenderer*>(r)) {
            Rect b = sr->WorldBounds();
            quads = {{b.x, b.yMax()}, {b.xMax(), b.yMax()}, {b.xMax(), b.y}, {b.x, b.y}};
            tex = sr->sprite->texture().get();
        } else if (auto* ps = dynamic_cast<ParticleSystem*>(r)) {
            half = ps->startSize / 2;
            for (const auto& p : ps->particles()) {
                quads.push_back(p.position + Vec3{-half, half, 0});
                quads.push_back(p.position + Vec3{half, half, 0});
                quads.push_back(p.position + Vec3{half, -half, 0});
                quads.push_back(p.position + Vec3{-half, -half, 0});
            }
            tex = ps->sprite->texture().get();
        }
        Batch b{native(tex), {}, {}};
        const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (size_t q = 0; q < quads.size(); q += 4) {
            int base = static_cast<int>(b.v.size());
            for (int i = 0; i < 4; ++i) {
                Vec3 p = m.MultiplyPoint(quads[q + static_cast<size_t>(i)]);
                b.v.push_back({{p.x, p.y}, {255, 255, 255, 255}, uv[i]});
            }
            for (int i : {0, 1, 2, 0, 2, 3})
                b.idx.push_back(base + i);
        }
        batches.push_back(std::move(b));
    }
    SDL_Renderer* renderer = raw.renderer;
    for (auto _ : state) {
        SDL_SetRenderTarget(renderer, raw.screen);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (auto& b : batches)
            SDL_RenderGeometry(renderer, b.texture, b.v.data(), static_cast<int>(b.v.size()), b.idx.data(),
                               static_cast<int>(b.idx.size()));
        // Rendering is queued until something reads or presents; read one pixel to flush like a frame.
        Uint32 px = 0;
        SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &px, 4);
        benchmark::DoNotOptimize(px);
    }
    Engine::Instance().Reset();
    Graphics::Shutdown();
}

void BM_EngineFrame(benchmark::State& state) {
    EngineFrame(state, false);
}
void BM_RawSdlFrame(benchmark::State& state) {
    RawFrame(state, false);
}
void BM_EngineFrameWithMap(benchmark::State& state) {
    EngineFrame(state, true);
}
void BM_RawSdlFrameWithMap(benchmark::State& state) {
    RawFrame(state, true);
}

} // namespace

BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawSdlFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineFrameWithMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawSdlFrameWithMap)->Unit(benchmark::kMillisecond);
