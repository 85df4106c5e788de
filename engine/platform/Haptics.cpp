/*
 * Stands in for a vibration device by logging each effect and remembering the recent ones. Play
 * appends to a bounded list that History and ClearHistory work on, and one mutex guards both the
 * list and the initialized flag. That flag is just stored and reported; Play does not consult it.
 */
#include "engine/platform/Haptics.h"

#include <mutex>
#include <string>

#include "engine/core/Debug.h"

namespace engine {

namespace {
struct State {
    std::mutex mutex;
    bool initialized = false;
    std::vector<HapticType> played;
};
State& St() {
    static State s;
    return s;
}
constexpr size_t kHistoryMax = 256;
} // namespace

void Haptics::Initialize() {
    std::lock_guard lock(St().mutex);
    St().initialized = true;
}

void Haptics::Release() {
    std::lock_guard lock(St().mutex);
    St().initialized = false;
}

bool Haptics::IsInitialized() {
    std::lock_guard lock(St().mutex);
    return St().initialized;
}

const char* Haptics::TypeName(HapticType type) {
    switch (type) {
    case HapticType::Selection:
        return "Selection";
    case HapticType::Success:
        return "Success";
    case HapticType::Warning:
        return "Warning";
    case HapticType::Failure:
        return "Failure";
    case HapticType::LightImpact:
        return "LightImpact";
    case HapticType::MediumImpact:
        return "MediumImpact";
    case HapticType::HeavyImpact:
        return "HeavyImpact";
    }
    // Reached when the value matches none of the named types, for instance after a cast from an
    // integer.
    return "Unknown";
}

void Haptics::Play(HapticType type) {
    {
        std::lock_guard lock(St().mutex);
        auto& v = St().played;
        v.push_back(type);
        // Drops the oldest entry, so the 257th effect pushes out the first and 256 remain.
        if (v.size() > kHistoryMax) v.erase(v.begin());
    }
    Debug::Log(std::string("Haptics: ") + TypeName(type));
}

// Returns a copy taken under the lock, so the caller can go through it while other threads play
// effects.
std::vector<HapticType> Haptics::History() {
    std::lock_guard lock(St().mutex);
    return St().played;
}

void Haptics::ClearHistory() {
    std::lock_guard lock(St().mutex);
    St().played.clear();
}

} // namespace engine
