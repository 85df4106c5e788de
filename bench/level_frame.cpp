// A level frame in the software renderer at 1080x1920: the first packaged level loaded through the
// level controller and drawn by its camera (three map layers and every shown treasure sprite), beside
// a frame that clears the same surface with nothing in view.
#include <benchmark/benchmark.h>

#include "bench/support/LevelBenchGame.h"
#include "engine/core/Engine.h"

namespace {

struct Stage {
    LevelBenchGame game;
    bool loaded = false;
    explicit Stage(bool withLevel) : game({.dirTemplate = "/tmp/vt_bench_frame_XXXXXX", .graphics = true}) {
        if (withLevel) loaded = LevelBenchGame::LoadFirstPackagedLevel();
    }
};

void BM_LevelFrame1080x1920(benchmark::State& state) {
    if (!LevelBenchGame::FirstPackagedLevelBuilt())
        return state.SkipWithError("no level bundle built (build vt_content)");
    Stage stage(true);
    if (!stage.loaded) return state.SkipWithError("the level did not load");
    for (auto _ : state)
        engine::Engine::Instance().RunFrame();
}
BENCHMARK(BM_LevelFrame1080x1920)->Unit(benchmark::kMillisecond);

void BM_ClearOnlyFrame1080x1920(benchmark::State& state) {
    Stage stage(false);
    for (auto _ : state)
        engine::Engine::Instance().RunFrame();
}
BENCHMARK(BM_ClearOnlyFrame1080x1920)->Unit(benchmark::kMillisecond);

} // namespace
