/*
 * Hands out the running host's event bus and storage, and keeps 64-bit stamps there. GetStamp
 * tries the decimal text that SetStamp writes, then falls back to an int read.
 */
#include "game/data/GameStore.h"

#include <charconv>

#include "framework/core/App.h"

EventKit* GameStore::Events() {
    return App::Event();
}
LocalStorageKit* GameStore::Storage() {
    return App::LocalStorage();
}

int64_t GameStore::GetStamp(const std::string& key, int64_t defaultValue) {
    auto* s = Storage();
    if (!s) return defaultValue;
    std::string text = s->GetData(key, std::string());
    if (!text.empty()) {
        int64_t v = 0;
        auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        // The whole text must be used up: "12x" stops at the x and goes on to the int read, as
        // does a number too large for 64 bits.
        if (ec == std::errc() && p == text.data() + text.size()) return v;
    }
    // Written as an int by an older build (or never written).
    return s->GetData(key, static_cast<int>(defaultValue));
}

void GameStore::SetStamp(const std::string& key, int64_t value) {
    if (auto* s = Storage()) s->SetData(key, std::to_string(value));
}

bool GameStore::Save() {
    auto* s = Storage();
    return s && s->Save();
}
