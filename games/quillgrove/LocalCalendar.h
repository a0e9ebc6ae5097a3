#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Engine;
}

namespace Larkspur::Quillgrove {

// Local calendar time for the daily puzzle: the wall clock's local date and time as a point on a
// local time line, and the "yyyyMMdd" form the save keeps.
class LocalCalendar {
public:
    using LocalTime = std::chrono::local_seconds;

    // The engine's wall clock (the system clock when it has none), in local time.
    static LocalTime Now(const engine::Engine& engine);
    // 0001-01-01 00:00, before any real date.
    static LocalTime Minimum();
    // Midnight at the start of the day after `time`.
    static LocalTime NextMidnight(LocalTime time);
    static std::string FormatDate(LocalTime time);
    // Midnight of an exact "yyyyMMdd" date; nullopt for anything else.
    static std::optional<LocalTime> ParseDate(std::string_view text);
};

} // namespace Larkspur::Quillgrove
