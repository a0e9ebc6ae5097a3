/*
 * Checks how ISO 8601 text turns into a UTC instant and back, and how the two clocks report time.
 * Parsing and formatting are tested against instants built by a chrono helper, so an error shared
 * by parser and formatter can't hide. The manual clock is driven by hand from a fixed start, which
 * allows exact expectations. The system clock can only be compared with itself, by undoing its
 * local offset.
 */
#include "engine/platform/Clock.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

using namespace std::chrono;

// Seconds since 1970 for a UTC date and time.
system_clock::time_point Utc(int y, unsigned mo, unsigned d, int h = 0, int mi = 0, int s = 0) {
    // The sys_days conversion doesn't reject impossible dates, so a day past the month's end rolls
    // into the next month; pass real dates only.
    return sys_days(year(y) / mo / d) + hours(h) + minutes(mi) + seconds(s);
}

TEST(Iso8601, ParsesTheAcceptedForms) {
    // An offset is subtracted to reach UTC: 08:30 at +01:00 is 07:30, and 00:30 at -05:30 is
    // 06:00. Fraction digits after the ninth are dropped, so .123456789123 becomes 123456789 ns.
    // That entry needs a system_clock with nanosecond ticks, as in libstdc++.
    const std::pair<const char*, system_clock::time_point> cases[] = {
        {"2026-12-23", Utc(2026, 12, 23)},
        {"2026-12-23T08:30:00", Utc(2026, 12, 23, 8, 30)},
        {"2026-12-23T08:30:00Z", Utc(2026, 12, 23, 8, 30)},
        {"2026-12-23T08:30:00+01:00", Utc(2026, 12, 23, 7, 30)},
        {"2026-12-23T00:30:00-05:30", Utc(2026, 12, 23, 6, 0)},
        {"2026-12-31T23:59:59+00:00", Utc(2026, 12, 31, 23, 59, 59)},
        {"2028-02-29T12:00:00Z", Utc(2028, 2, 29, 12)},
        {"1969-12-31T23:59:59Z", Utc(1969, 12, 31, 23, 59, 59)},
        {"2026-12-23T08:30:00.5Z", Utc(2026, 12, 23, 8, 30) + milliseconds(500)},
        {"2026-12-23T08:30:00.123456789123Z", Utc(2026, 12, 23, 8, 30) + nanoseconds(123456789)},
        {"2026-12-23T08:30:00.25+02:00", Utc(2026, 12, 23, 6, 30) + milliseconds(250)},
    };
    for (const auto& [text, expected] : cases) {
        const auto parsed = engine::ParseIso8601(text);
        // Must stop the test on failure, because the next line dereferences the result.
        ASSERT_TRUE(parsed) << text;
        EXPECT_EQ(*parsed, expected) << text;
    }
}

TEST(Iso8601, RejectsMalformedAndOutOfRangeText) {
    // 2026 is no leap year, so its 29 February fails while the one in 2028 parses. A time needs
    // its seconds, and an offset its minutes. The last two dates are well formed but lie outside
    // what 64-bit nanoseconds around 1970 can hold, roughly 1677 to 2262.
    for (const char* text : {"",
                             "2026",
                             "2026-12",
                             "2026-12-23T",
                             "2026-12-23T08:30",
                             "2026-13-01",
                             "2026-00-10",
                             "2026-02-29",
                             "2026-04-31",
                             "2026-12-23T24:00:00",
                             "2026-12-23T08:60:00",
                             "2026-12-23T08:30:60",
                             "2026-12-23T08:30:00.",
                             "2026-12-23T08:30:00+01",
                             "2026-12-23T08:30:00+24:00",
                             "2026-12-23T08:30:00Zjunk",
                             "2026-12-23 08:30:00",
                             " 2026-12-23",
                             "2026-12-23x",
                             "26-12-23",
                             "2026/12/23",
                             "+2026-12-23",
                             "0001-01-01",
                             "9999-12-31"}) {
        EXPECT_FALSE(engine::ParseIso8601(text)) << text;
    }
}

TEST(Iso8601, FormatsUtcAndRoundTrips) {
    EXPECT_EQ(engine::FormatIso8601Utc(Utc(2026, 12, 23, 8, 30) + milliseconds(999)),
              "2026-12-23T08:30:00Z");
    // This instant is half a second before 1970, or -0.5 s. Rounding down gives -1 s and 23:59:59;
    // cutting toward zero would give 1970-01-01T00:00:00Z.
    EXPECT_EQ(engine::FormatIso8601Utc(Utc(1969, 12, 31, 23, 59, 59) + milliseconds(500)),
              "1969-12-31T23:59:59Z");
    for (const char* text :
         {"2026-12-23T08:30:00Z", "2000-02-29T23:59:59Z", "1970-01-01T00:00:00Z"}) {
        EXPECT_EQ(engine::FormatIso8601Utc(*engine::ParseIso8601(text)), text);
    }
}

TEST(ManualClock, StandsStillAndMovesOnlyWhenTold) {
    engine::ManualClock clock(Utc(2026, 12, 23, 23, 30), 90);
    EXPECT_EQ(clock.NowUtc(), Utc(2026, 12, 23, 23, 30));
    EXPECT_EQ(clock.UnixMillis(), 1'798'068'600'000);
    const auto local = clock.NowLocal(); // 90 minutes ahead crosses midnight
    // The arrays compare five fields at once, and the outer parentheses keep their commas from
    // splitting the macro's arguments.
    EXPECT_EQ((std::array{local.year, local.month, local.day, local.hour, local.minute}),
              (std::array{2026, 12, 24, 1, 0}));
    EXPECT_EQ(local.utcOffsetMinutes, 90);

    clock.Advance(duration<double>(1.5));
    EXPECT_EQ(clock.NowUtc(), Utc(2026, 12, 23, 23, 30, 1) + milliseconds(500));
    clock.Advance(duration<double>(-0.5));
    EXPECT_EQ(clock.NowUtc(), Utc(2026, 12, 23, 23, 30, 1));
    // An unusable step leaves the clock where it was. 1e12 s is 1e21 ns, far above the 64-bit
    // limit of about 9.2e18, so converting it would overflow.
    for (const double bad : {std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(), 1e12, -1e12}) {
        clock.Advance(duration<double>(bad));
        EXPECT_EQ(clock.NowUtc(), Utc(2026, 12, 23, 23, 30, 1)) << bad;
    }
    clock.Set(Utc(2027, 1, 1));
    EXPECT_EQ(engine::FormatIso8601Utc(clock.NowUtc()), "2027-01-01T00:00:00Z");
}

TEST(SystemClock, LocalTimeMatchesUtcShiftedByItsOffset) {
    const engine::SystemClock clock;
    const auto local = clock.NowLocal();
    const auto utc = clock.NowUtc();
    // A loose sanity bound of 1080 minutes; civil time zones reach +14:00 at most.
    EXPECT_LE(std::abs(local.utcOffsetMinutes), 18 * 60);
    // The local fields are the UTC instant moved by the reported offset (to within a minute of
    // the two readings).
    const auto fromLocal = sys_days(year(local.year) / local.month / local.day) +
                           hours(local.hour) + minutes(local.minute) + seconds(local.second) -
                           minutes(local.utcOffsetMinutes);
    EXPECT_LE(std::abs(duration_cast<seconds>(utc - fromLocal).count()), 60);
}

} // namespace
