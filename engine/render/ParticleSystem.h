// Simple particle bursts for pooled effects that come and go (a found item's sparkle, a coin's
// flash): on Play, `burstCount` particles start at the object's position, fly out within a spread
// angle at `startSpeed`, fall with `gravity`, and fade and resize from start to end over their
// lifetime. Playing when enabled (`playOnAwake`) makes a pooled copy burst each time it is switched on.
// No emission shapes, curves, collisions or sub-emitters.
#pragma once
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class ParticleSystem : public Renderer {
    VT_COMPONENT(ParticleSystem)
public:
    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem& o);

    bool playOnAwake = true;
    bool loop = false;    // burst again every `duration` seconds while playing
    float duration = 1.f; // seconds between bursts when looping
    int burstCount = 20;
    float startLifetime = 1.f;
    float startSpeed = 3.f;      // world units per second
    float speedVariation = 0.5f; // each particle's speed is startSpeed * (1 - variation .. 1)
    float direction = 90.f;      // degrees, 90 = up
    float spreadAngle = 360.f;   // degrees around `direction`
    Vec2 gravity{0, 0};          // world units per second squared
    float startSize = 0.2f;      // world units
    float endSize = 0.f;
    Color startColor = Color::White();
    Color endColor = Color::Clear();
    std::shared_ptr<Sprite> sprite; // null: plain squares
    bool additive = false;
    bool useUnscaledTime = false;
    uint32_t randomSeed = 0; // 0: a fresh seed per system, still the same from run to run

    void Play();
    // Stops emitting; particles already out live their lives.
    void Stop();
    void Clear();
    void Emit(int count);
    // True while looping bursts go on or while particles are alive.
    bool isPlaying() const { return _emitting || !_particles.empty(); }
    bool isEmitting() const { return _emitting; }
    int particleCount() const { return static_cast<int>(_particles.size()); }
    // Advances the simulation by `dt` seconds (Update calls it with the frame time).
    void Simulate(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    Rect WorldBounds() const override;
    void Draw(const RenderContext& ctx) override;

    struct Particle {
        Vec3 position;
        Vec2 velocity;
        float age = 0;
        float lifetime = 1;
    };
    const std::vector<Particle>& particles() const { return _particles; }

private:
    void Seed();
    std::vector<Particle> _particles;
    std::vector<Vertex> _vertices;
    std::vector<int> _indices;
    std::mt19937 _rng;
    bool _seeded = false;
    bool _emitting = false;
    float _sinceBurst = 0;
};

} // namespace engine
