/*
 * Supplies the current time and converts time points to and from calendar fields and ISO 8601
 * text. UnixMillis and the system's local time both start from NowUtc, while ManualClock holds an
 * instant that Advance moves. BreakDown does the calendar arithmetic for the manual clock, the
 * formatter and the system clock's fallback. ParseIso8601 reads left to right through one shared
 * position, and checks fields and range before it builds the result.
 */
#include "engine/platform/Clock.h"

#include "engine/core/Log.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

namespace engine {

namespace {

using namespace std::chrono;
using TimePoint = system_clock::time_point;

// Reads exactly `count` digits at `at`, moving past them.
std::optional<int> Digits(std::string_view text, std::size_t& at, std::size_t count) {
    if (at + count > text.size()) {
        return std::nullopt;
    }
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = text[at + i];
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    at += count;
    return value;
}

// The position moves only on a match, so the parser can probe for optional parts such as a
// fraction or a 'Z'.
bool Take(std::string_view text, std::size_t& at, char expected) {
    if (at < text.size() && text[at] == expected) {
        ++at;
        return true;
    }
    return false;
}

} // namespace

std::int64_t Clock::UnixMillis() const {
    return duration_cast<milliseconds>(NowUtc().time_since_epoch()).count();
}

TimePoint SystemClock::NowUtc() const {
    return system_clock::now();
}

LocalDateTime SystemClock::NowLocal() const {
    const std::time_t now = system_clock::to_time_t(NowUtc());
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) {
        // Without a usable local time, the result is UTC with offset 0.
        return BreakDown(NowUtc(), 0);
    }
    // tm counts years from 1900 and months from 0, and gives the offset in seconds: 19800 becomes
    // 330 minutes.
    return {local.tm_year + 1900,
            local.tm_mon + 1,
            local.tm_mday,
            local.tm_hour,
            local.tm_min,
            local.tm_sec,
            static_cast<int>(local.tm_gmtoff / 60)};
}

ManualClock::ManualClock(TimePoint start, int utcOffsetMinutes)
    : now(start), utcOffsetMinutes(utcOffsetMinutes) {}

LocalDateTime ManualClock::NowLocal() const {
    return BreakDown(now, utcOffsetMinutes);
}

void ManualClock::Advance(duration<double> d) {
    // Checked in floating point, where an out-of-range step can't overflow.
    const double step = duration_cast<duration<double, system_clock::period>>(d).count();
    const double target = static_cast<double>(now.time_since_epoch().count()) + step;
    // The largest 64-bit tick count rounds up to 2^63 as a double, one more than fits, hence >= in
    // the checks below.
    constexpr auto limit = static_cast<double>(std::numeric_limits<system_clock::rep>::max());
    if (!std::isfinite(step) || std::fabs(step) >= limit || std::fabs(target) >= limit) {
        Log::Warning("Clock", "Ignored a clock step of " + std::to_string(d.count()) + " s.");
        return;
    }
    now += system_clock::duration(static_cast<system_clock::rep>(std::llround(step)));
}

LocalDateTime BreakDown(TimePoint when, int utcOffsetMinutes) {
    // Rounds down rather than toward zero, so half a second before 1970 is 1969-12-31 23:59:59.
    // The offset is added before the day is split off: 23:30 UTC at +60 minutes becomes 00:30 on
    // the next day.
    const auto shifted = floor<seconds>(when) + minutes(utcOffsetMinutes);
    const auto day = floor<days>(shifted);
    const year_month_day date(day);
    const hh_mm_ss time(shifted - day);
    return {static_cast<int>(date.year()),
            static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day())),
            static_cast<int>(time.hours().count()),
            static_cast<int>(time.minutes().count()),
            static_cast<int>(time.seconds().count()),
            utcOffsetMinutes};
}

std::optional<TimePoint> ParseIso8601(std::string_view text) {
    std::size_t at = 0;
    const auto y = Digits(text, at, 4);
    const bool dateDashes = y && Take(text, at, '-');
    const auto mo = dateDashes ? Digits(text, at, 2) : std::nullopt;
    const auto d = mo && Take(text, at, '-') ? Digits(text, at, 2) : std::nullopt;
    // Each step above runs only if the one before it matched, so a value in d means y and mo hold
    // values too.
    if (!d) {
        return std::nullopt;
    }
    const year_month_day date{year(*y), month(static_cast<unsigned>(*mo)),
                              day(static_cast<unsigned>(*d))};
    // Digits checks only the form; this rejects month 13 or 2023-02-29.
    if (!date.ok()) {
        return std::nullopt;
    }
    int h = 0, mi = 0, s = 0;
    nanoseconds fraction{0};
    int offsetMinutes = 0;
    // A date alone means midnight UTC, and a time without a zone is also read as UTC.
    if (at < text.size()) {
        if (!Take(text, at, 'T')) {
            return std::nullopt;
        }
        const auto hh = Digits(text, at, 2);
        const auto mm = hh && Take(text, at, ':') ? Digits(text, at, 2) : std::nullopt;
        const auto ss = mm && Take(text, at, ':') ? Digits(text, at, 2) : std::nullopt;
        if (!ss || *hh > 23 || *mm > 59 || *ss > 59) {
            return std::nullopt;
        }
        h = *hh, mi = *mm, s = *ss;
        if (Take(text, at, '.')) {
            const std::size_t first = at;
            std::int64_t scale = 100'000'000; // digits past nanoseconds are read but dropped
            while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
                // ".25" adds 2 * 100,000,000 and 5 * 10,000,000, giving 250,000,000 ns. After nine
                // digits scale is 0, so further ones add nothing.
                fraction += nanoseconds((text[at] - '0') * scale);
                scale /= 10;
                ++at;
            }
            if (at == first) {
                return std::nullopt;
            }
        }
        if (Take(text, at, 'Z')) {
            // UTC
        } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            const int sign = text[at++] == '-' ? -1 : 1;
            const auto oh = Digits(text, at, 2);
            const auto om = oh && Take(text, at, ':') ? Digits(text, at, 2) : std::nullopt;
            if (!om || *oh > 23 || *om > 59) {
                return std::nullopt;
            }
            // Subtracted below to reach UTC: 12:00+02:00 gives 120 minutes and so 10:00Z.
            offsetMinutes = sign * (*oh * 60 + *om);
        }
        if (at != text.size()) {
            return std::nullopt;
        }
    }
    // The clock's range is a few centuries around 1970 (nanosecond ticks in 64 bits).
    const sys_seconds whole =
        sys_days(date) + hours(h) + minutes(mi) + seconds(s) - minutes(offsetMinutes);
    // The comparison is made in whole seconds, where a year like 9999 still fits, before the
    // conversion to finer ticks could overflow. The one-second margin leaves room for the fraction
    // added at the end.
    const auto earliest = ceil<seconds>(TimePoint::min()) + seconds(1);
    const auto latest = floor<seconds>(TimePoint::max()) - seconds(1);
    if (whole < earliest || whole > latest) {
        return std::nullopt;
    }
    return time_point_cast<system_clock::duration>(whole) +
           duration_cast<system_clock::duration>(fraction);
}

std::string FormatIso8601Utc(TimePoint when) {
    // BreakDown drops any fraction, so text parsed with one comes back without it.
    const LocalDateTime t = BreakDown(when, 0);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02dZ", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    return buffer;
}

} // namespace engine
