#pragma once

#include "engine/core/HandleTable.h"

namespace engine {

// The polymorphic base of everything a Handle can point at. Holding a table slot for its whole
// life is what lets a Handle notice that its target is gone.
class Object {
public:
    Object() : id(HandleTable::Acquire(this)) {}
    virtual ~Object() { HandleTable::Release(id); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    HandleTable::Id HandleId() const { return id; }

private:
    HandleTable::Id id;
};

} // namespace engine
