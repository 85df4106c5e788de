/*
 * Simulates and draws bursts of short-lived square particles. Enabling the component can start a
 * burst, which fills the particle list; each update then ages and moves the particles, drops the
 * expired ones and, while emitting, adds further bursts on a timer. Drawing turns the visible
 * particles of that same list into quads and submits them as one batch. Positions are kept in
 * world space, so particles already out do not follow the object when it moves.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

VT_REGISTER_COMPONENT(ParticleSystem, [](FieldReader& r, ParticleSystem& c) {
    r.Read("playOnAwake", c.playOnAwake);
    r.Read("loop", c.loop);
    r.Read("duration", c.duration);
    r.Read("burstCount", c.burstCount);
    r.Read("startLifetime", c.startLifetime);
    r.Read("startSpeed", c.startSpeed);
    r.Read("speedVariation", c.speedVariation);
    r.Read("direction", c.direction);
    r.Read("spreadAngle", c.spreadAngle);
    r.Read("gravity", c.gravity);
    r.Read("startSize", c.startSize);
    r.Read("endSize", c.endSize);
    r.Read("startColor", c.startColor);
    r.Read("endColor", c.endColor);
    r.ReadSprite("sprite", c.sprite);
    r.Read("additive", c.additive);
    r.Read("useUnscaledTime", c.useUnscaledTime);
    int seed = 0;
    // A negative seed becomes 0, which asks for a fresh seed, instead of wrapping to a large
    // unsigned value: -5 reads as 0.
    if (r.Read("randomSeed", seed)) c.randomSeed = static_cast<uint32_t>(std::max(seed, 0));
    std::string layer;
    if (r.Read("sortingLayerName", layer)) c.SetSortingLayerName(layer);
    r.Read("sortingOrder", c.sortingOrder);
})

namespace {
uint32_t NextSeed() {
    // Starts from a constant, so systems that ask for seeds in the same order get the same ones on
    // each run.
    static uint32_t counter = 0x9e3779b9u;
    counter = counter * 1664525u + 1013904223u;
    return counter;
}
} // namespace

// Copies the settings but not the live state: a copy starts without particles, not emitting and
// unseeded, so with randomSeed 0 it draws a seed of its own. A new setting has to be listed here
// too, or copies fall back to its default.
ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : Renderer(o), playOnAwake(o.playOnAwake), loop(o.loop), duration(o.duration), burstCount(o.burstCount),
      startLifetime(o.startLifetime), startSpeed(o.startSpeed), speedVariation(o.speedVariation),
      direction(o.direction), spreadAngle(o.spreadAngle), gravity(o.gravity), startSize(o.startSize),
      endSize(o.endSize), startColor(o.startColor), endColor(o.endColor), sprite(o.sprite),
      additive(o.additive), useUnscaledTime(o.useUnscaledTime), randomSeed(o.randomSeed) {}

void ParticleSystem::Seed() {
    // Seeding happens once, so a replay continues the random sequence, and changing randomSeed
    // after the first emission has no effect.
    if (_seeded) return;
    _rng.seed(randomSeed ? randomSeed : NextSeed());
    _seeded = true;
}

void ParticleSystem::Play() {
    Clear();
    _sinceBurst = 0;
    Emit(burstCount);
    _emitting = loop; // a single burst is all out at once
}

void ParticleSystem::Stop() {
    _emitting = false;
}

void ParticleSystem::Clear() {
    _particles.clear();
}

void ParticleSystem::Emit(int count) {
    if (count <= 0 || !transform()) return;
    Seed();
    count = std::min(count, 10000);
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    Vec3 origin = transform()->position();
    for (int i = 0; i < count; ++i) {
        Particle p;
        p.position = origin;
        // The random offset is centred on the direction: 90 degrees with a spread of 60 gives
        // angles from 60 to 120.
        float angle = (direction + (unit(_rng) - 0.5f) * spreadAngle) * Mathf::Deg2Rad;
        float speed = startSpeed * (1.f - Mathf::Clamp01(speedVariation) * unit(_rng));
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        // Draw divides age by lifetime, so it must stay above zero.
        p.lifetime = std::max(startLifetime, 1e-3f);
        _particles.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    for (Particle& p : _particles) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += Vec3(p.velocity * dt);
    }
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    // A duration of zero or less must stop here, because the loop below would never run down.
    if (!_emitting || duration <= 0) return;
    _sinceBurst += dt;
    while (_sinceBurst >= duration) {
        // The remainder carries over: with duration 1 and 2.5 seconds gathered, two bursts go out
        // and 0.5 stays.
        _sinceBurst -= duration;
        Emit(burstCount);
    }
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Clear();
    _emitting = false;
}

void ParticleSystem::Update() {
    Simulate(useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
}

Rect ParticleSystem::WorldBounds() const {
    if (_particles.empty()) return {};
    // Sizes run between start and end, so half the larger one covers a particle at any age.
    float half = std::max(startSize, endSize) / 2;
    float x0 = _particles[0].position.x, x1 = x0, y0 = _particles[0].position.y, y1 = y0;
    for (const Particle& p : _particles) {
        x0 = std::min(x0, p.position.x);
        x1 = std::max(x1, p.position.x);
        y0 = std::min(y0, p.position.y);
        y1 = std::max(y1, p.position.y);
    }
    return {x0 - half, y0 - half, x1 - x0 + 2 * half, y1 - y0 + 2 * half};
}

void ParticleSystem::Draw(const RenderContext& ctx) {
    if (_particles.empty()) return;
    const Texture* tex = sprite && sprite->texture() ? sprite->texture().get() : nullptr;
    Rect uv = sprite && sprite->texture() ? sprite->uv() : Rect{0, 0, 1, 1};
    _vertices.clear();
    _indices.clear();
    for (const Particle& p : _particles) {
        float t = Mathf::Clamp01(p.age / p.lifetime);
        float half = Mathf::LerpUnclamped(startSize, endSize, t) / 2;
        Color c = Color::Lerp(startColor, endColor, t);
        c.a *= ctx.alpha;
        if (half <= 0 || c.a <= 0 || !ctx.InDepthRange(p.position)) continue;
        const Vec3 corners[4] = {p.position + Vec3{-half, half, 0}, p.position + Vec3{half, half, 0},
                                 p.position + Vec3{half, -half, 0}, p.position + Vec3{-half, -half, 0}};
        const Vec2 uvs[4] = {{uv.x, uv.y}, {uv.xMax(), uv.y}, {uv.xMax(), uv.yMax()}, {uv.x, uv.yMax()}};
        // Skipped particles add no vertices, so the base comes from the vertex count: the second
        // quad drawn uses 4,5,6 and 4,6,7.
        int base = static_cast<int>(_vertices.size());
        for (int i = 0; i < 4; ++i) {
            Vec3 s = ctx.ToScreen(corners[i]);
            _vertices.push_back({{s.x, s.y}, c, uvs[i]});
        }
        for (int i : {0, 1, 2, 0, 2, 3})
            _indices.push_back(base + i);
    }
    if (_vertices.empty()) return;
    Graphics::DrawGeometry(tex, _vertices.data(), static_cast<int>(_vertices.size()), _indices.data(),
                           static_cast<int>(_indices.size()),
                           additive ? BlendMode::Additive : BlendMode::Alpha);
}

} // namespace engine
