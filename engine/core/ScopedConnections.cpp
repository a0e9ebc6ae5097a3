/*
 * Holds a group of connections and disconnects them together, on request, on destruction or when
 * another group is moved in.
 */
#include "engine/core/ScopedConnections.h"

#include <algorithm>

namespace engine {

ScopedConnections::~ScopedConnections() {
    DisconnectAll();
}

ScopedConnections::ScopedConnections(ScopedConnections&& other) noexcept
    : connections(std::move(other.connections)) {
    // Leaves the source empty, so its destructor does not disconnect what now belongs here.
    other.connections.clear();
}

ScopedConnections& ScopedConnections::operator=(ScopedConnections&& other) noexcept {
    if (this != &other) {
        // The connections held so far are ended before the incoming ones replace them; the
        // self-check above keeps a self-move from ending its own.
        DisconnectAll();
        connections = std::move(other.connections);
        other.connections.clear();
    }
    return *this;
}

void ScopedConnections::Add(Connection connection) {
    // Drop tokens that ended elsewhere so a long-lived set does not grow without bound.
    std::erase_if(connections, [](const Connection& c) { return !c.Connected(); });
    connections.push_back(std::move(connection));
}

ScopedConnections& ScopedConnections::operator+=(Connection connection) {
    Add(std::move(connection));
    return *this;
}

void ScopedConnections::DisconnectAll() {
    for (Connection& connection : connections) {
        connection.Disconnect();
    }
    connections.clear();
}

} // namespace engine
