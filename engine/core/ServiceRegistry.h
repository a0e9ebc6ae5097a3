#pragma once

#include <type_traits>
#include <typeindex>
#include <unordered_map>

namespace engine {

// Platform services by type (preferences, file system, clock, ...). It does not own them: whoever
// provides a service keeps it alive for as long as it is registered.
class ServiceRegistry {
public:
    // nullptr removes the service.
    template <class T> void Provide(T* service) {
        Set(std::type_index(typeid(T)), const_cast<std::remove_const_t<T>*>(service));
    }
    template <class T> T* Find() const { return static_cast<T*>(Get(std::type_index(typeid(T)))); }

private:
    void Set(std::type_index type, void* service);
    void* Get(std::type_index type) const;

    std::unordered_map<std::type_index, void*> services;
};

} // namespace engine
