/*
 * Keeps an id-to-list table in a plain vector, so a lookup compares ids from the front and stops
 * at the first match.
 */
#include "game/level/TreasureMap.h"

TreasureListPtr TreasureMap::Find(const std::string& id) const {
    for (auto& e : _entries)
        if (e.first == id) return e.second;
    return nullptr;
}

// Replacing a match in place keeps ids unique, which is why Find may stop at its first hit and
// Remove after a single erase.
void TreasureMap::Add(const std::string& id, TreasureListPtr list) {
    for (auto& e : _entries)
        if (e.first == id) {
            e.second = std::move(list);
            return;
        }
    _entries.emplace_back(id, std::move(list));
}

bool TreasureMap::Remove(const std::string& id) {
    for (auto it = _entries.begin(); it != _entries.end(); ++it)
        if (it->first == id) {
            _entries.erase(it);
            return true;
        }
    return false;
}

std::vector<std::string> TreasureMap::Keys() const {
    std::vector<std::string> out;
    out.reserve(_entries.size());
    for (auto& e : _entries)
        out.push_back(e.first);
    return out;
}

int TreasureMap::InstanceCount() const {
    int n = 0;
    for (auto& e : _entries)
        if (e.second) n += static_cast<int>(e.second->size());
    return n;
}
