// Frame cost of the engine loop: an empty frame, and a busy frame of 2,000 updating behaviours and
// 500 running tweens, beside a plain loop that makes the same virtual calls and does the same
// work with no engine around it. Goals: a busy frame well inside 10% of a 60 fps budget
// (1.67 ms) and within 2x the plain loop. The arguments are (behaviours, tweens): the first pair
// is the goal's frame, the others split it so a regression shows on its own side.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/EaseFunction.h"

using namespace engine;

namespace {

constexpr int Behaviours = 2000;
constexpr int Tweens = 500;

// A behaviour with the kind of work a game's per-frame step does: a little arithmetic on its state.
class Spinner : public Behaviour {
public:
    float angle = 0;
    float speed = 1;
    float smoothed = 0;
    void Update() override { angle += speed * Time::deltaTime; }
    void LateUpdate() override { smoothed += (angle - smoothed) * 0.5f; }
};

// What a tween does per frame, without the engine: ease, lerp, store.
struct PlainTween {
    virtual ~PlainTween() = default;
    float start = 0, end = 1, duration = 1, elapsed = 0, value = 0;
    virtual void Step(float dt) {
        elapsed += dt;
        if (elapsed > duration) elapsed -= duration;
        value = start + (end - start) * EaseFunction::Evaluate(Ease::InOutSine, elapsed / duration);
    }
};

void StartEngine() {
    Engine::Instance().Reset();
    EngineOptions o;
    o.fixedStep = 1.0 / 60.0;
    Engine::Instance().Init(o);
    SceneManager::SetActiveScene(SceneManager::CreateScene("Bench"));
}

std::vector<Spinner*> MakeBehaviours(int count) {
    std::vector<Spinner*> out;
    out.reserve(static_cast<size_t>(count));
    // Ten behaviours per object under a few parents: a realistic, not flat, hierarchy.
    Transform* root = GameObject::Create("Root")->transform();
    for (int i = 0; i < count / 10; ++i) {
        GameObject* go = GameObject::Create("Object", root);
        for (int k = 0; k < 10; ++k) {
            auto* s = go->AddComponent<Spinner>();
            s->speed = 1.f + static_cast<float>(k);
            out.push_back(s);
        }
    }
    return out;
}

void BM_EmptyFrame(benchmark::State& state) {
    StartEngine();
    for (auto _ : state)
        Engine::Instance().RunFrame();
    Engine::Instance().Reset();
}
BENCHMARK(BM_EmptyFrame);

void BM_BusyFrame(benchmark::State& state) {
    StartEngine();
    MakeBehaviours(static_cast<int>(state.range(0)));
    const int tweens = static_cast<int>(state.range(1));
    std::vector<float> values(static_cast<size_t>(tweens), 0.f);
    for (int i = 0; i < tweens; ++i) {
        float* v = &values[i];
        DOTween::To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1.f, 1.f)
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo);
    }
    for (int i = 0; i < 3; ++i)
        Engine::Instance().RunFrame(); // starts and first updates
    for (auto _ : state)
        Engine::Instance().RunFrame();
    benchmark::DoNotOptimize(values.data());
    state.counters["tweens"] = DOTween::TotalPlayingTweens();
    Engine::Instance().Reset();
}
BENCHMARK(BM_BusyFrame)
    ->Args({Behaviours, Tweens})
    ->Args({Behaviours, 0})
    ->Args({0, Tweens})
    ->Unit(benchmark::kMicrosecond);

void BM_PlainLoopBaseline(benchmark::State& state) {
    StartEngine();
    std::vector<Spinner*> spinners = MakeBehaviours(static_cast<int>(state.range(0)));
    std::vector<Behaviour*> calls(spinners.begin(), spinners.end());
    std::vector<std::unique_ptr<PlainTween>> tweens;
    for (int i = 0; i < state.range(1); ++i)
        tweens.push_back(std::make_unique<PlainTween>());
    Time::deltaTime = 1.f / 60.f;
    for (auto _ : state) {
        for (Behaviour* b : calls)
            b->Update();
        for (auto& t : tweens)
            t->Step(Time::deltaTime);
        for (Behaviour* b : calls)
            b->LateUpdate();
        benchmark::ClobberMemory();
    }
    Engine::Instance().Reset();
}
BENCHMARK(BM_PlainLoopBaseline)
    ->Args({Behaviours, Tweens})
    ->Args({Behaviours, 0})
    ->Args({0, Tweens})
    ->Unit(benchmark::kMicrosecond);

} // namespace
