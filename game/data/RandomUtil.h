// One shared pseudo-random generator for the game's uniform picks, seeded from the game clock, or
// from the --seed launch option / SetSeed so tests and scripted runs repeat exactly. Not for
// anything secret.
#pragma once
#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/Debug.h"

class RandomUtil {
public:
    // Re-seeds the shared generator (tests, the harness's --seed).
    static void SetSeed(uint64_t seed);
    // Drops the generator; the next pick creates one seeded as at start-up.
    static void Reset();
    static std::mt19937_64& Generator();

    // [0, max) and [min, max); an empty range gives min.
    static int Next(int max) { return Next(0, max); }
    static int Next(int min, int max);
    // Uniform float in [min, max].
    static float Range(float min, float max);

    template <class T> static int ListRandomIndex(const std::vector<T>& list) {
        if (list.empty()) {
            engine::Debug::LogError("list is null or empty");
            return -1;
        }
        return Next(static_cast<int>(list.size()));
    }

    template <class T> static T ListRandomOne(const std::vector<T>& list) {
        int i = ListRandomIndex(list);
        return i < 0 ? T{} : list[i];
    }

    template <class T> static T ListRandomRemoveOne(std::vector<T>& list) {
        int i = ListRandomIndex(list);
        if (i < 0) return T{};
        T v = std::move(list[i]);
        list.erase(list.begin() + i);
        return v;
    }

    // n picks without replacement, in pick order; n <= 0 gives an empty result without a log.
    // n above the count stops when the list runs out.
    template <class T> static std::vector<T> ListRandomRemove(std::vector<T>& list, int n) {
        std::vector<T> out;
        if (n <= 0) return out;
        if (list.empty()) {
            engine::Debug::LogError("list is null or empty");
            return out;
        }
        for (int k = 0; k < n && !list.empty(); ++k)
            out.push_back(ListRandomRemoveOne(list));
        return out;
    }
};
