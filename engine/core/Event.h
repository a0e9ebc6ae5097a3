#pragma once

#include "engine/core/Connection.h"
#include "engine/core/ScopedConnections.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// A multicast callback list. Invoke is safe while handlers add or remove themselves or others:
// handlers added during an Invoke first run on the next one, and handlers removed during it are
// not called afterwards. A handler may even destroy the event that is calling it.
template <class... Args> class Event {
public:
    Event() = default;
    ~Event() { Clear(); }
    Event(Event&&) noexcept = default;
    Event& operator=(Event&& other) noexcept {
        if (this != &other) {
            Clear();
            state = std::move(other.state);
        }
        return *this;
    }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    Connection Add(std::function<void(Args...)> handler) {
        if (!handler) {
            return {};
        }
        if (!state) {
            state = std::make_shared<State>();
        }
        state->Compact();
        auto entry = std::make_shared<Handler>();
        entry->owner = state.get();
        entry->function = std::move(handler);
        state->handlers.push_back(entry);
        return Connection(std::weak_ptr<detail::ConnectionLink>(entry));
    }

    void Remove(const Connection& connection) {
        auto link = connection.link.lock();
        if (!state || !link || link->owner != state.get()) {
            return;
        }
        link->connected = false;
        state->Compact();
    }

    void Invoke(Args... args) {
        if (!state) {
            return;
        }
        // Held locally so the handler list outlives this event if a handler destroys it.
        const std::shared_ptr<State> keep = state;
        ++keep->depth;
        const std::size_t count = keep->handlers.size();
        for (std::size_t i = 0; i < count; ++i) {
            Handler& handler = *keep->handlers[i];
            if (handler.connected) {
                handler.function(args...);
            }
        }
        --keep->depth;
        keep->Compact();
    }

    bool HasSubscribers() const {
        return state && std::any_of(state->handlers.begin(), state->handlers.end(),
                                    [](const auto& h) { return h->connected; });
    }

    void Clear() {
        if (!state) {
            return;
        }
        for (auto& handler : state->handlers) {
            handler->connected = false;
        }
        state->Compact();
    }

private:
    struct Handler : detail::ConnectionLink {
        std::function<void(Args...)> function;
    };
    struct State {
        std::vector<std::shared_ptr<Handler>> handlers;
        int depth = 0; // nested Invoke calls; the list is only compacted outside them

        void Compact() {
            if (depth == 0) {
                std::erase_if(handlers, [](const auto& h) { return !h->connected; });
            }
        }
    };

    std::shared_ptr<State> state; // made on first Add, so idle events cost one pointer
};

} // namespace engine
