/*
 * Gives each engine object a slot in one process-wide table and turns a slot and generation pair
 * back into a pointer. Construction takes a slot, destruction raises its generation and frees it,
 * and Resolve compares generations. A handle to an earlier holder of a reused slot therefore reads
 * null.
 */
#include "engine/core/Object.h"

#include <vector>

#include "engine/core/Engine.h"

namespace engine {

namespace {
struct Slot {
    Object* ptr = nullptr;
    uint32_t generation = 1;
};
struct SlotTable {
    std::vector<Slot> slots{Slot{}}; // slot 0 stays empty: it is the null handle
    std::vector<uint32_t> free;
    size_t live = 0;
};
SlotTable& Table() {
    static SlotTable* t = new SlotTable(); // outlives static objects that may still hold handles
    return *t;
}
} // namespace

Object::Object() {
    auto& t = Table();
    if (!t.free.empty()) {
        _slot = t.free.back();
        t.free.pop_back();
    } else {
        _slot = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[_slot].ptr = this;
    _generation = t.slots[_slot].generation;
    ++t.live;
}

Object::Object(const Object& other) : Object() { name = other.name; }

Object::~Object() {
    auto& t = Table();
    auto& s = t.slots[_slot];
    s.ptr = nullptr;
    // An object in slot 5 at generation 1 dies and the slot moves to 2; the next object there gets
    // 2, so a handle holding (5, 1) no longer resolves.
    ++s.generation;
    t.free.push_back(_slot);
    --t.live;
}

Object* Object::Resolve(uint32_t slot, uint32_t generation) {
    auto& t = Table();
    if (slot == 0 || slot >= t.slots.size()) return nullptr;
    const auto& s = t.slots[slot];
    return s.generation == generation ? s.ptr : nullptr;
}

size_t Object::LiveCount() { return Table().live; }

void Object::Destroy(Object* obj, float delay) {
    if (!obj || obj->_destroyPending) return;
    Engine::Instance().QueueDestroy(obj, delay);
    // A delayed request leaves the flag clear, so a later Destroy without delay still gets
    // through.
    if (delay <= 0) obj->_destroyPending = true;
}

void Object::DestroyImmediate(Object* obj) {
    if (!obj) return;
    obj->_destroyPending = true;
    obj->DestroyNow();
}

} // namespace engine
