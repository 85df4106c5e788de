// Load time of the largest shipped level, bundle to playable (unscramble, open the bundle, load the
// scene additively, decode its sprites, frame the camera, gather and thin the treasures, build the
// model), beside reading and decoding the same bundle's images alone on one thread. Goal: at most
// 1.2x the images, and well below. Also, back to back in one run: the first load with the picture pool
// empty (every picture's memory fresh from the system) against a load right after leaving the level,
// when its pictures' memory is taken from the pool, as ratios.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "bench/support/LevelBenchGame.h"
#include "delivery/XOREncryptionStream.h"
#include "engine/bundle/BundleFile.h"
#include "engine/bundle/MemoryByteSource.h"
#include "engine/bundle/XorCipher.h"
#include "engine/core/Engine.h"
#include "engine/render/PixelBlock.h"
#include "engine/render/Texture.h"
#include "game/data/MainLevelDBJsonConfig.h"
#include "game/level/RadaVevLevelController.h"

namespace fs = std::filesystem;

namespace {

struct Largest {
    std::string id, path;
    bool packaged = false;
};

// The level bundles the build made, packaged or on the CDN tree, biggest first.
std::vector<Largest> FindLevels() {
    std::vector<std::pair<uintmax_t, Largest>> found;
    const std::string bin = VT_BINARY_DIR;
    for (const auto& [dir, packaged] :
         {std::pair{bin + "/data/Android", true}, std::pair{bin + "/cdn/level-assets/Android", false}}) {
        if (!fs::exists(dir)) continue;
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().extension() == ".bundle")
                found.push_back(
                    {e.file_size(),
                     {e.path().stem().string(),
                      packaged ? "Android/" + e.path().filename().string() : e.path().string(), packaged}});
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<Largest> out;
    for (auto& f : found)
        out.push_back(std::move(f.second));
    return out;
}

Largest FindLargest() {
    auto levels = FindLevels();
    return levels.empty() ? Largest{} : levels.front();
}

std::string ReadText(const std::string& path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

std::shared_ptr<MainDBItemConfig> RecordOf(const std::string& id) {
    auto table = MainLevelDBJsonConfig::ParseTable(
        ReadText(std::string(VT_SOURCE_DIR) + "/content/cdn/level-configs/main_level_db_release.json"));
    for (auto& r : table->datas)
        if (r->id == id) return r;
    return nullptr;
}

void UnloadLevel() {
    auto unload = RadaVevLevelController::Instance().UnloadLevel(true);
    while (!unload.IsCompleted())
        engine::Engine::Instance().RunFrame();
}

void BM_LevelLoadBundleToPlayable(benchmark::State& state) {
    Largest level = FindLargest();
    if (level.id.empty()) return state.SkipWithError("no level bundle built (build vt_content)");
    LevelBenchGame game(LevelBenchGame::Options{});
    auto record = RecordOf(level.id);
    if (!record) return state.SkipWithError("the largest level is not in the catalogue");
    for (auto _ : state) {
        auto load = RadaVevLevelController::Instance().LoadTinyLevel(record, level.path, level.packaged,
                                                                     false, false);
        if (!LevelBenchGame::Run(load)) return state.SkipWithError("the level did not load");
        state.PauseTiming();
        UnloadLevel();
        state.ResumeTiming();
    }
    state.SetLabel(level.id);
}
BENCHMARK(BM_LevelLoadBundleToPlayable)->Unit(benchmark::kMillisecond);

// The bundle read and unscrambled, and every PNG in it decoded one after the other on this thread: the
// floor any load must pay. The number of pixels decoded.
size_t ReadAndDecodeImages(const Largest& level) {
    std::string file = level.packaged ? std::string(VT_BINARY_DIR) + "/data/" + level.path : level.path;
    std::ifstream f(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), {});
    engine::XorCipher::Apply(bytes.data(), bytes.size(), XOREncryptionStream::KEY());
    auto bundle = engine::BundleFile::Open(std::make_shared<engine::MemoryByteSource>(std::move(bytes)));
    size_t pixels = 0;
    for (const auto& name : bundle->GetAllAssetNames()) {
        if (name.size() < 4 || name.compare(name.size() - 4, 4, ".png") != 0) continue;
        std::vector<uint8_t> png;
        bundle->Read(name, png);
        auto tex = engine::Texture::LoadFromMemory(png.data(), png.size(), name);
        pixels += tex ? static_cast<size_t>(tex->width()) * tex->height() : 0;
    }
    return pixels;
}

void BM_LevelImagesReadAndDecodeOnly(benchmark::State& state) {
    Largest level = FindLargest();
    if (level.id.empty()) return state.SkipWithError("no level bundle built (build vt_content)");
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadAndDecodeImages(level));
    state.SetLabel(level.id);
}
BENCHMARK(BM_LevelImagesReadAndDecodeOnly)->Unit(benchmark::kMillisecond);

// Back to back in each round: the images decoded on one thread; the level loaded with the picture pool
// emptied first, left, and loaded again with what it left in the pool; and loaded once more after
// leaving the next biggest level instead (the way a player goes on to the next level). Times in
// milliseconds (means over the rounds) and their ratios; also the share of picture blocks the loads
// after leaving a level took from the pool.
void BM_LevelLoadFirstAndAfterLeaving(benchmark::State& state) {
    auto levels = FindLevels();
    if (levels.size() < 2) return state.SkipWithError("no level bundles built (build vt_content)");
    const Largest& level = levels[0];
    const Largest& other = levels[1];
    LevelBenchGame game(LevelBenchGame::Options{});
    auto record = RecordOf(level.id), otherRecord = RecordOf(other.id);
    if (!record || !otherRecord) return state.SkipWithError("the levels are not in the catalogue");
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    auto load = [&](const Largest& which, const std::shared_ptr<MainDBItemConfig>& r) {
        const auto start = Clock::now();
        auto task =
            RadaVevLevelController::Instance().LoadTinyLevel(r, which.path, which.packaged, false, false);
        const bool ok = LevelBenchGame::Run(task);
        return ok ? ms(Clock::now() - start) : -1.0;
    };
    // The pool emptied, `left` loaded and left, then the largest level loaded: both times, and the share
    // of the second load's picture blocks that came from the pool.
    struct Pair {
        double left = -1, next = -1, share = 0;
    };
    auto afterLeaving = [&](const Largest& left, const std::shared_ptr<MainDBItemConfig>& leftRecord) {
        Pair p;
        engine::PixelPool::Clear();
        p.left = load(left, leftRecord);
        UnloadLevel();
        engine::PixelPool::ResetStats();
        p.next = load(level, record);
        const auto c = engine::PixelPool::Stats();
        p.share =
            static_cast<double>(c.taken) / static_cast<double>(std::max<uint64_t>(1, c.taken + c.fresh));
        UnloadLevel();
        return p;
    };
    double decode = 0, first = 0, again = 0, afterOther = 0, shareAgain = 0, shareOther = 0;
    int rounds = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        benchmark::DoNotOptimize(ReadAndDecodeImages(level));
        decode += ms(Clock::now() - start);
        const Pair same = afterLeaving(level, record), next = afterLeaving(other, otherRecord);
        if (same.left < 0 || same.next < 0 || next.left < 0 || next.next < 0)
            return state.SkipWithError("a level did not load");
        first += same.left;
        again += same.next;
        afterOther += next.next;
        shareAgain += same.share;
        shareOther += next.share;
        ++rounds;
    }
    state.counters["decode_one_thread_ms"] = decode / rounds;
    state.counters["first_load_ms"] = first / rounds;
    state.counters["load_after_leaving_ms"] = again / rounds;
    state.counters["load_after_another_ms"] = afterOther / rounds;
    state.counters["first_vs_decode"] = first / decode;
    state.counters["after_leaving_vs_decode"] = again / decode;
    state.counters["after_leaving_vs_first"] = again / first;
    state.counters["after_another_vs_first"] = afterOther / first;
    state.counters["blocks_from_pool"] = shareAgain / rounds;
    state.counters["blocks_from_pool_after_another"] = shareOther / rounds;
    state.SetLabel(level.id + " (and " + other.id + ")");
}
BENCHMARK(BM_LevelLoadFirstAndAfterLeaving)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
