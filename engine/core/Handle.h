#pragma once

#include "engine/core/HandleTable.h"
#include "engine/core/Object.h"

#include <concepts>
#include <cstddef>

namespace engine {

// A weak reference to an Object (or to an interface one implements) that reads as null once the
// object is gone. Keep these, not raw pointers, wherever the target may die first.
template <class T> class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}

    template <class U>
    requires std::derived_from<U, Object> && std::convertible_to<U*, T*> Handle(U* target)
        : id(target != nullptr ? target->HandleId() : HandleTable::Id{}), ptr(target) {}

    template <class U>
    requires std::convertible_to<U*, T*> Handle(const Handle<U>& other)
        : id(other.Id()), ptr(other.Get()) {}

    T* Get() const { return HandleTable::Resolve(id) != nullptr ? ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    // Same target: compares ids, so it holds even after the target is gone.
    bool operator==(const Handle& other) const { return id == other.id; }

    HandleTable::Id Id() const { return id; }

private:
    HandleTable::Id id;
    T* ptr = nullptr;
};

} // namespace engine
