/*
 * Clears a flag in the shared link, so copies of a token disconnect together.
 */
#include "engine/core/Connection.h"

namespace engine {

void Connection::Disconnect() {
    if (auto live = link.lock()) {
        live->connected = false;
    }
    link.reset();
}

bool Connection::Connected() const {
    auto live = link.lock();
    return live && live->connected;
}

} // namespace engine
