#pragma once

#include <cstdint>

namespace engine {

class Object;

// Process-wide table of object slots (a documented singleton; main thread only). A slot's
// generation moves on when its object goes away, so an old id never resolves to a newcomer that
// reuses the slot.
class HandleTable {
public:
    struct Id {
        std::uint32_t slot = 0;
        std::uint32_t generation = 0; // 0 never resolves: live generations start at 1
        bool operator==(const Id&) const = default;
    };

    static Id Acquire(Object* object);
    static void Release(Id id);
    static Object* Resolve(Id id);
    // Slots in use; for leak checks.
    static std::size_t LiveCount();
};

} // namespace engine
