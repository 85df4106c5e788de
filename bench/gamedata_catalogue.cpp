// Game data hot paths: reading the level catalogue (against parsing the same JSON alone), a cached
// typed remote configuration lookup, and translating a term.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/data/GameValueConfig.h"
#include "game/data/ILUtil.h"
#include "game/data/LocalizationManager.h"
#include "game/data/MainLevelDBJsonConfig.h"
#include "game/data/RemoteConfig.h"

namespace {
// Reads the whole file into memory. A file that cannot be opened gives an empty string, which the
// JSON parser then rejects with an exception.
std::string CatalogueText() {
    std::ifstream in(std::string(VT_SOURCE_DIR) + "/content/cdn/level-configs/main_level_db_release.json");
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
} // namespace

// The floor for the table parse below: the text is loaded before the loop, and each pass builds
// and frees a complete JSON tree.
static void BM_JsonParseOnly(benchmark::State& state) {
    const std::string text = CatalogueText();
    for (auto _ : state)
        benchmark::DoNotOptimize(nlohmann::json::parse(text));
}
BENCHMARK(BM_JsonParseOnly);

static void BM_CatalogueParseTable(benchmark::State& state) {
    const std::string text = CatalogueText();
    for (auto _ : state)
        benchmark::DoNotOptimize(MainLevelDBJsonConfig::ParseTable(text));
}
BENCHMARK(BM_CatalogueParseTable);

// The call ahead of the loop takes the first-use work, leaving the repeated lookup to be timed.
static void BM_GetConfigCached(benchmark::State& state) {
    RemoteConfig::GetConfig<GameValueConfig>();
    for (auto _ : state)
        benchmark::DoNotOptimize(RemoteConfig::GetConfig<GameValueConfig>()->hint_cost_coin);
}
BENCHMARK(BM_GetConfigCached);

// Loading the terms and switching language happen once, outside the timing; the loop looks up one
// fixed term.
static void BM_Translate(benchmark::State& state) {
    LocalizationManager::LoadDirectory(std::string(VT_SOURCE_DIR) + "/content/VantorelleGame/Localization");
    ILUtil::ChangeLanguage(ILLanguage::Hindi);
    for (auto _ : state)
        benchmark::DoNotOptimize(ILUtil::Translate("tip/download_fail"));
}
BENCHMARK(BM_Translate);
