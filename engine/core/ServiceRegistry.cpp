/*
 * Maps a type to a bare pointer; setting null erases the entry, so removed and unknown types both
 * give null.
 */
#include "engine/core/ServiceRegistry.h"

namespace engine {

void ServiceRegistry::Set(std::type_index type, void* service) {
    if (service == nullptr) {
        services.erase(type);
    } else {
        services[type] = service;
    }
}

void* ServiceRegistry::Get(std::type_index type) const {
    const auto found = services.find(type);
    return found != services.end() ? found->second : nullptr;
}

} // namespace engine
