#pragma once

#include "engine/json/JSONNode.h"

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace engine {

// Named custom events with a few parameters, for an analytics backend. Register one with the
// engine's services; the app's analytics feed sends its custom events here.
class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    // `parameters` is an object of names to numbers or texts.
    virtual void CustomEvent(std::string_view name, const JSONNode& parameters) = 0;
};

// The local backend: writes every event to the log at information level and keeps the most
// recent ones for tools to read.
class LocalAnalyticsService final : public AnalyticsService {
public:
    struct Event {
        std::string name;
        JSONNode parameters;
    };
    static constexpr std::size_t RecentCapacity = 64;

    void CustomEvent(std::string_view name, const JSONNode& parameters) override;

    // Oldest first; at most RecentCapacity.
    const std::deque<Event>& Recent() const { return recent; }

private:
    std::deque<Event> recent;
};

} // namespace engine
