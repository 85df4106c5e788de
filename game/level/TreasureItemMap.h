// The level screen's cell map: treasure id to its list cell, in the order cells were entered.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "game/level/TreasureItem.h"

class TreasureItemMap {
public:
    using Entry = std::pair<std::string, engine::Ref<TreasureItem>>;
    TreasureItem* Find(const std::string& id) const {
        for (auto& e : _entries)
            if (e.first == id) return e.second.Get();
        return nullptr;
    }
    bool ContainsKey(const std::string& id) const {
        for (auto& e : _entries)
            if (e.first == id) return true;
        return false;
    }
    // An id already present keeps its place and takes the new cell.
    void Set(const std::string& id, TreasureItem* cell) {
        for (auto& e : _entries)
            if (e.first == id) {
                e.second = cell;
                return;
            }
        _entries.emplace_back(id, cell);
    }
    bool Remove(const std::string& id) {
        for (auto it = _entries.begin(); it != _entries.end(); ++it)
            if (it->first == id) {
                _entries.erase(it);
                return true;
            }
        return false;
    }
    void Clear() { _entries.clear(); }
    size_t Count() const { return _entries.size(); }
    const std::vector<Entry>& Entries() const { return _entries; }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }

private:
    std::vector<Entry> _entries;
};
