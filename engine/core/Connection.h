#pragma once

#include <memory>

namespace engine {

namespace detail {
// The part of a subscription that a Connection can reach without knowing the event's signature.
struct ConnectionLink {
    bool connected = true;
    const void* owner = nullptr; // the event state the handler belongs to
};
} // namespace detail

// A token for one subscription to an Event. It only weakly refers to the event, so it is safe to
// keep, copy and disconnect after the event itself is gone.
class Connection {
public:
    Connection() = default;

    void Disconnect();
    bool Connected() const;

private:
    template <class... Args> friend class Event;
    explicit Connection(std::weak_ptr<detail::ConnectionLink> link) : link(std::move(link)) {}

    std::weak_ptr<detail::ConnectionLink> link;
};

} // namespace engine
