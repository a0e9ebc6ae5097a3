#pragma once

#include "engine/core/Connection.h"

#include <vector>

namespace engine {

// Connections that end together: a component keeps its subscriptions here so that none of them
// outlives it.
class ScopedConnections {
public:
    ScopedConnections() = default;
    ~ScopedConnections();
    ScopedConnections(ScopedConnections&& other) noexcept;
    ScopedConnections& operator=(ScopedConnections&& other) noexcept;
    ScopedConnections(const ScopedConnections&) = delete;
    ScopedConnections& operator=(const ScopedConnections&) = delete;

    void Add(Connection connection);
    ScopedConnections& operator+=(Connection connection);
    void DisconnectAll();
    std::size_t Count() const { return connections.size(); }

private:
    std::vector<Connection> connections;
};

} // namespace engine
