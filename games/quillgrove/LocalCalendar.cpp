/*
 * Converts between the wall clock, points on a local time line and eight-digit date text. The
 * points carry no time zone, so adding a day is plain calendar arithmetic. Formatting drops the
 * time of day, so parsing the text again gives that day's midnight.
 */
#include "games/quillgrove/LocalCalendar.h"

#include "engine/core/Engine.h"
#include "engine/platform/Clock.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

namespace Larkspur::Quillgrove {

LocalCalendar::LocalTime LocalCalendar::Minimum() {
    return LocalTime(std::chrono::local_days(std::chrono::year{1} / 1 / 1));
}

LocalCalendar::LocalTime LocalCalendar::Now(const engine::Engine& engine) {
    const engine::Clock* clock = engine.Services().Find<engine::Clock>();
    const engine::LocalDateTime local =
        clock != nullptr ? clock->NowLocal() : engine::SystemClock().NowLocal();
    using namespace std::chrono;
    const local_days day{year{local.year} / month{static_cast<unsigned>(local.month)} /
                         static_cast<unsigned>(local.day)};
    return LocalTime(day) + hours{local.hour} + minutes{local.minute} + seconds{local.second};
}

// Rounding down to the day comes first, so 10 March 23:59:59 and 10 March 00:00 both give 11 March
// 00:00. Month ends and leap days need no special case, because the sum is made on a day count.
LocalCalendar::LocalTime LocalCalendar::NextMidnight(LocalTime time) {
    return LocalTime(std::chrono::floor<std::chrono::days>(time)) + std::chrono::days{1};
}

std::string LocalCalendar::FormatDate(LocalTime time) {
    const std::chrono::year_month_day date{std::chrono::floor<std::chrono::days>(time)};
    char text[16];
    // Zero padding keeps the fields at fixed positions, which ParseDate relies on: 5 March 2024
    // becomes "20240305".
    std::snprintf(text, sizeof text, "%04d%02u%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

std::optional<LocalCalendar::LocalTime> LocalCalendar::ParseDate(std::string_view text) {
    // Checking length and digits first means the number reads below can't meet a sign, a space or
    // a short field.
    if (text.size() != 8 ||
        !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); })) {
        return std::nullopt;
    }
    const auto number = [&](std::size_t at, std::size_t length) {
        int value = 0;
        std::from_chars(text.data() + at, text.data() + at + length, value);
        return value;
    };
    const std::chrono::year_month_day date{std::chrono::year{number(0, 4)},
                                           std::chrono::month{static_cast<unsigned>(number(4, 2))},
                                           std::chrono::day{static_cast<unsigned>(number(6, 2))}};
    // Digits alone can still name an impossible day: "20230229" splits into 2023, 2 and 29 and is
    // rejected here, while "20240229" passes.
    if (!date.ok()) {
        return std::nullopt;
    }
    return LocalTime(std::chrono::local_days(date));
}

} // namespace Larkspur::Quillgrove
