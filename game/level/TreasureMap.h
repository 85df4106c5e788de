// The treasure map and the can-find map: treasure id to the list of its instances, kept in the order
// ids were added (the display modes and the hint walk it in that order). Lists are shared objects, so
// the can-find map can hold the very lists of the controller's treasure map and a removal from one is
// seen in the other. Instances are weak handles; an instance whose object is gone reads null.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "game/level/InteractionItem.h"

using TreasureList = std::vector<engine::Ref<Map::InteractionItem>>;
using TreasureListPtr = std::shared_ptr<TreasureList>;

class TreasureMap {
public:
    using Entry = std::pair<std::string, TreasureListPtr>;

    bool ContainsKey(const std::string& id) const { return Find(id) != nullptr; }
    // The id's list, or null.
    TreasureListPtr Find(const std::string& id) const;
    // Adds the id at the end; an id already present keeps its place and takes the new list.
    void Add(const std::string& id, TreasureListPtr list);
    bool Remove(const std::string& id);
    void Clear() { _entries.clear(); }
    size_t Count() const { return _entries.size(); }
    bool Empty() const { return _entries.empty(); }
    std::vector<std::string> Keys() const;
    const std::vector<Entry>& Entries() const { return _entries; }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }
    // Sum of the list sizes.
    int InstanceCount() const;

private:
    std::vector<Entry> _entries;
};
