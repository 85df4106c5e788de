/*
 * Owns the shared generator behind the random picks. It is created at the first pick unless
 * SetSeed has already made one.
 */
#include "game/data/RandomUtil.h"

#include <memory>

#include "engine/core/Engine.h"
#include "game/data/TimeUtil.h"

namespace {
std::unique_ptr<std::mt19937_64>& Shared() {
    static std::unique_ptr<std::mt19937_64> g;
    return g;
}
} // namespace

// Replaces the generator object, so a reference obtained earlier from Generator() is no longer
// valid; Reset has the same effect.
void RandomUtil::SetSeed(uint64_t seed) {
    Shared() = std::make_unique<std::mt19937_64>(seed);
}

void RandomUtil::Reset() {
    Shared().reset();
}

std::mt19937_64& RandomUtil::Generator() {
    auto& g = Shared();
    if (!g) {
        const auto& opts = engine::Engine::Instance().options();
        // A seed from the launch options takes precedence over the clock.
        uint64_t seed = opts.hasSeed ? opts.seed : static_cast<uint64_t>(TimeUtil::GetCurrentTimeStamp());
        g = std::make_unique<std::mt19937_64>(seed);
    }
    return *g;
}

int RandomUtil::Next(int min, int max) {
    if (max <= min) return min;
    // The distribution includes both ends, hence max - 1: Next(0, 3) gives 0, 1 or 2. The check
    // above keeps its bounds in order and draws no number.
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(Generator());
}

float RandomUtil::Range(float min, float max) {
    if (max <= min) return min;
    std::uniform_real_distribution<float> d(min, max);
    return d(Generator());
}
