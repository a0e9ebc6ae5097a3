#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct LocalDateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    int utcOffsetMinutes = 0;
};

// The wall clock (dates, daily rewards, reminders); injected so tests and headless runs can set it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::chrono::system_clock::time_point NowUtc() const = 0;
    virtual LocalDateTime NowLocal() const = 0;
    // Milliseconds since 1970-01-01T00:00:00Z.
    std::int64_t UnixMillis() const;
};

// Real time in the machine's local time zone.
class SystemClock final : public Clock {
public:
    std::chrono::system_clock::time_point NowUtc() const override;
    LocalDateTime NowLocal() const override;
};

// A clock that stands still where it is told and moves only when the host moves it.
class ManualClock final : public Clock {
public:
    explicit ManualClock(std::chrono::system_clock::time_point start, int utcOffsetMinutes = 0);
    std::chrono::system_clock::time_point NowUtc() const override { return now; }
    LocalDateTime NowLocal() const override;
    void Set(std::chrono::system_clock::time_point when) { now = when; }
    // Moves by `d` (negative goes back); a step that is not finite or would leave the clock's
    // range is ignored and logged.
    void Advance(std::chrono::duration<double> d);

private:
    std::chrono::system_clock::time_point now;
    int utcOffsetMinutes;
};

// The calendar fields of `when` shifted by `utcOffsetMinutes`.
LocalDateTime BreakDown(std::chrono::system_clock::time_point when, int utcOffsetMinutes);

// "2026-12-23", "2026-12-23T08:30:00", with optional fractional seconds and "Z" or "+01:00".
// Without a zone the time is taken as UTC. nullopt when malformed or out of range.
std::optional<std::chrono::system_clock::time_point> ParseIso8601(std::string_view text);
// "2026-12-23T08:30:00Z" (whole seconds).
std::string FormatIso8601Utc(std::chrono::system_clock::time_point when);

} // namespace engine
