/*
 * Logs a custom event with its parameters as JSON, then queues it as the newest.
 */
#include "engine/platform/AnalyticsService.h"

#include "engine/core/Log.h"
#include "engine/json/JsonWriter.h"

namespace engine {

void LocalAnalyticsService::CustomEvent(std::string_view name, const JSONNode& parameters) {
    Log::Info("AnalyticsService", std::string(name) + " " + ConvertToJsonString(parameters, false));
    // Evicting before the push keeps a 65th event out.
    if (recent.size() == RecentCapacity) {
        recent.pop_front();
    }
    recent.push_back({std::string(name), parameters});
}

} // namespace engine
