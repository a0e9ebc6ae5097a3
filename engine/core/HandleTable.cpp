/*
 * Hands out slots to objects and turns ids back into pointers, giving null once the object is
 * gone. Object acquires a slot in its constructor and releases it in its destructor, while handles
 * only resolve.
 */
#include "engine/core/HandleTable.h"

#include <vector>

namespace engine {

namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

struct Table {
    std::vector<Slot> slots;
    std::vector<std::uint32_t> free;
    std::size_t live = 0;
};

Table& TheTable() {
    static Table table;
    return table;
}

} // namespace

HandleTable::Id HandleTable::Acquire(Object* object) {
    Table& table = TheTable();
    std::uint32_t index;
    // Freed slots are reused, newest first. If slot 3 is released at generation 1, the next object
    // gets {3, 2} and the old {3, 1} still resolves to null.
    if (!table.free.empty()) {
        index = table.free.back();
        table.free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(table.slots.size());
        table.slots.emplace_back();
    }
    Slot& slot = table.slots[index];
    slot.object = object;
    ++table.live;
    return {index, slot.generation};
}

// Stale or unknown ids are ignored, so a second release cannot put a slot on the free list twice.
void HandleTable::Release(Id id) {
    Table& table = TheTable();
    if (id.slot >= table.slots.size()) {
        return;
    }
    Slot& slot = table.slots[id.slot];
    if (slot.generation != id.generation || slot.object == nullptr) {
        return;
    }
    slot.object = nullptr;
    // Skip 0 on wrap-around so a default id stays unresolvable.
    slot.generation = slot.generation == UINT32_MAX ? 1 : slot.generation + 1;
    table.free.push_back(id.slot);
    --table.live;
}

Object* HandleTable::Resolve(Id id) {
    const Table& table = TheTable();
    if (id.slot >= table.slots.size()) {
        return nullptr;
    }
    const Slot& slot = table.slots[id.slot];
    return slot.generation == id.generation ? slot.object : nullptr;
}

std::size_t HandleTable::LiveCount() {
    return TheTable().live;
}

} // namespace engine
